// CArchive: the stream a document's Serialize reads from or writes to,
// here a binary file the framework opened.
#pragma once

#include "wintypes/wintypes.h"

#include <cstddef>
#include <cstdio>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(std::FILE* file, Mode mode) : m_pFile(file), m_nMode(mode) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return m_nMode == load; }
    BOOL IsStoring() const { return m_nMode == store; }

    // Reads up to nMax bytes; returns how many were read.
    std::size_t Read(void* lpBuf, std::size_t nMax) { return std::fread(lpBuf, 1, nMax, m_pFile); }
    void Write(const void* lpBuf, std::size_t nMax) { std::fwrite(lpBuf, 1, nMax, m_pFile); }

private:
    std::FILE* m_pFile;
    Mode m_nMode;
};
