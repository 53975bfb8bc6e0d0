// The output a device and its buffers play through: the engine in use, and
// for the system's default output a new engine once the old one was lost
// (the sound server ended) and a default output can be opened again (it is
// back). OpenAL Soft 1.19.1 cannot reconnect a lost device, so buffers made
// on the lost engine move to the new one, samples and settings, on their
// next call that reaches the device.
#pragma once

#include "al_engine.h"

#include <memory>

namespace dsound {

class OutputConnection {
public:
    // `reopensDefault`: open the default output again when `engine` is
    // lost; otherwise the engine is the only one.
    OutputConnection(std::shared_ptr<AlEngine> engine, bool reopensDefault);

    // The engine to play through now: the current one while it is
    // connected, a newly opened default output after it was lost, or null
    // while none can be had.
    std::shared_ptr<AlEngine> Current();
    // The engine last in use, connected or not.
    AlEngine& Engine() const { return *m_engine; }

private:
    std::shared_ptr<AlEngine> m_engine;
    bool m_bReopensDefault;
};

} // namespace dsound
