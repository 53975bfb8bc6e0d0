// Records every message box instead of showing it, for as long as it lives.
#pragma once

#include "afx/messagebox.h"

#include <string>
#include <vector>

namespace soundtest {

// While an instance lives, message boxes go to a lambda that stores text and type at matching
// indexes and answers IDOK. The destructor reinstalls the previous handler, so nested recorders
// must end in reverse order. The lambda captures this, hence no copying.
class MessageRecorder {
public:
    MessageRecorder()
        : m_previous(afx::SetMessageBoxHandler([this](const std::string& text, UINT type) {
            m_texts.push_back(text);
            m_types.push_back(type);
            return IDOK;
        }))
    {
    }
    ~MessageRecorder() { afx::SetMessageBoxHandler(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    const std::vector<std::string>& Texts() const { return m_texts; }
    const std::vector<UINT>& Types() const { return m_types; }
    void Clear()
    {
        m_texts.clear();
        m_types.clear();
    }

private:
    std::vector<std::string> m_texts;
    std::vector<UINT> m_types;
    // Declared last, so both vectors exist before its initializer installs the handler.
    afx::MessageBoxHandler m_previous;
};

} // namespace soundtest
