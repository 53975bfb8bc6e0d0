// Collects every message box the program shows while it lives, answering
// each with OK instead of waiting for a user.
#pragma once

#include "afx/messagebox.h"

#include <string>
#include <vector>

namespace reliability {

class MessageLog {
public:
    MessageLog()
        : m_previous(afx::SetMessageBoxHandler([this](const std::string& text, UINT) {
            m_texts.push_back(text);
            return IDOK;
        }))
    {
    }
    ~MessageLog() { afx::SetMessageBoxHandler(std::move(m_previous)); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    const std::vector<std::string>& Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }

private:
    std::vector<std::string> m_texts;
    afx::MessageBoxHandler m_previous;
};

} // namespace reliability
