// CWaitCursor: the busy cursor over every window of the program while the
// object lives, for work that holds the user-interface thread (reading a
// large file). It shows at once, without running the message loop, so no
// input is handled early; input that arrives meanwhile is handled, once,
// when the work is over.
#pragma once

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
