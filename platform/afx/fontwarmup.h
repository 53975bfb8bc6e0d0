// The font configuration loaded on a thread of its own while the display
// connection and the main window are made: fontconfig's first call parses
// its configuration (about 9 ms here), which the first text measured in a
// window would otherwise wait for. Joined when the object goes.
#pragma once

#include <thread>

namespace afx {

class CFontWarmUp {
public:
    CFontWarmUp();

private:
    std::jthread m_thread;
};

} // namespace afx
