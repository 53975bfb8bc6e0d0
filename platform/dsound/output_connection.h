// The output a device and its buffers play through: the engine in use, and
// for the system's default output a new engine once the old one was lost
// (the sound server ended) and a default output can be opened again (it is
// back). OpenAL Soft 1.19.1 cannot reconnect a lost device, so the buffers
// made on the lost engine move to the new one, samples and settings, and
// the ones that were playing play on from where they were.
//
// A watching thread looks for the loss and, once the server is back, opens
// the new engine and moves every buffer, without waiting for a call from
// the program: a sound that was playing comes back on its own. The
// connection's lock serializes that with every call into a device or
// buffer of this connection.
#pragma once

#include "al_engine.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace dsound {

// A buffer that moves to a new engine after a loss.
class EngineUser {
public:
    // Moves to `engine`; `lostAt` is when the old engine was found lost, the
    // point a playing sound plays on from.
    virtual void MoveAfterLoss(std::shared_ptr<AlEngine> engine, std::chrono::steady_clock::time_point lostAt) = 0;

protected:
    ~EngineUser() = default;
};

class OutputConnection {
public:
    // `reopensDefault`: open the default output again when `engine` is
    // lost; otherwise the engine is the only one.
    OutputConnection(std::shared_ptr<AlEngine> engine, bool reopensDefault);
    ~OutputConnection();
    OutputConnection(const OutputConnection&) = delete;
    OutputConnection& operator=(const OutputConnection&) = delete;

    // Held by every call that uses the connection's engine or its users.
    std::recursive_mutex& Lock() { return m_mutex; }

    // The engine to play through now: the current one while it is
    // connected, a newly opened default output (every user moved to it)
    // after it was lost, or null while none can be had. With Lock() held.
    std::shared_ptr<AlEngine> Current();
    // The engine last in use, connected or not.
    AlEngine& Engine() const { return *m_engine; }

    // With Lock() held.
    void Add(EngineUser* user) { m_users.insert(user); }
    void Remove(EngineUser* user) { m_users.erase(user); }

    // Ends the watch; done by the destructor, or as the process ends.
    void StopWatch();

private:
    void WatchForLoss();

    std::recursive_mutex m_mutex;
    std::shared_ptr<AlEngine> m_engine;
    bool m_bReopensDefault;
    std::set<EngineUser*> m_users;
    // When the engine in use was found lost; unset while it is connected.
    std::optional<std::chrono::steady_clock::time_point> m_lostAt;

    std::mutex m_watchMutex;
    std::condition_variable m_watchStop;
    bool m_bStopping = false;
    std::thread m_watch;
};

} // namespace dsound
