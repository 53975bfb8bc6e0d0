// Whether a modal loop runs: a message box, a modal dialog or the Open
// dialog is up. Work that must not run inside one (a shell request that
// would open a document behind the box) waits until it ends.
#pragma once

namespace afx {

// Marks a modal loop for as long as it lives, for loops that show no Qt
// modal widget (a message box replaced in tests).
class ModalLoopScope {
public:
    ModalLoopScope();
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

bool InModalLoop();

// Closes every modal widget that is up, innermost first, as if each were
// cancelled: their loops end and the code that opened them goes on.
void CloseModalWidgets();

} // namespace afx
