// Little-endian fields of a wave file, read from raw bytes.
#pragma once

#include "wintypes/wintypes.h"

inline WORD LittleEndianWord(const BYTE* bytes)
{
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

inline DWORD LittleEndianDword(const BYTE* bytes)
{
    return static_cast<DWORD>(LittleEndianWord(bytes)) | static_cast<DWORD>(LittleEndianWord(bytes + 2)) << 16;
}
