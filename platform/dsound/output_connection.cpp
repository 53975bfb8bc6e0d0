#include "output_connection.h"

#include <cstdlib>

namespace dsound {

namespace {

// How often the watch looks whether the output is still there, and then
// whether a sound server is back: a sound comes back well within a second.
constexpr std::chrono::milliseconds kLossCheck(100);
constexpr std::chrono::milliseconds kReopenTry(250);

// The connections whose watch runs, so that the watches still running as
// the process ends stop before the engines are closed: its handler is
// registered with the first connection, after the first engine was made,
// so it runs before the engines' own clean-up. Never destroyed, so that a
// connection may still leave it later.
class Watches {
public:
    static Watches& Running()
    {
        static Watches* const watches = [] {
            auto* made = new Watches;
            std::atexit([] { Running().StopAll(); });
            return made;
        }();
        return *watches;
    }

    void Add(OutputConnection* connection)
    {
        const std::lock_guard lock(m_mutex);
        m_connections.insert(connection);
    }
    void Remove(OutputConnection* connection)
    {
        const std::lock_guard lock(m_mutex);
        m_connections.erase(connection);
    }

private:
    void StopAll()
    {
        const std::lock_guard lock(m_mutex);
        for (OutputConnection* connection : m_connections)
            connection->StopWatch();
    }

    std::mutex m_mutex;
    std::set<OutputConnection*> m_connections;
};

} // namespace

OutputConnection::OutputConnection(std::shared_ptr<AlEngine> engine, bool reopensDefault)
    : m_engine(std::move(engine))
    , m_bReopensDefault(reopensDefault)
{
    if (!m_bReopensDefault)
        return;
    Watches::Running().Add(this);
    m_watch = std::thread([this] { WatchForLoss(); });
}

OutputConnection::~OutputConnection()
{
    if (!m_bReopensDefault)
        return;
    Watches::Running().Remove(this);
    StopWatch();
}

void OutputConnection::StopWatch()
{
    {
        const std::lock_guard lock(m_watchMutex);
        m_bStopping = true;
    }
    m_watchStop.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

std::shared_ptr<AlEngine> OutputConnection::Current()
{
    if (m_engine->IsConnected())
        return m_engine;
    if (!m_lostAt)
        m_lostAt = std::chrono::steady_clock::now();
    if (!m_bReopensDefault)
        return nullptr;
    auto reopened = AlEngine::OpenDefault();
    if (!reopened)
        return nullptr;
    // The users are moved before the lost engine goes: each gives up its
    // sources and samples in the lost engine's context.
    for (EngineUser* user : m_users)
        user->MoveAfterLoss(reopened, *m_lostAt);
    m_engine = std::move(reopened);
    m_lostAt.reset();
    return m_engine;
}

void OutputConnection::WatchForLoss()
{
    for (;;) {
        bool lost = false;
        {
            const std::lock_guard lock(m_mutex);
            lost = !Current();
        }
        std::unique_lock watchLock(m_watchMutex);
        if (m_watchStop.wait_for(watchLock, lost ? kReopenTry : kLossCheck, [this] { return m_bStopping; }))
            break;
    }
    // Moving buffers made an engine's context this thread's own.
    const std::lock_guard lock(m_mutex);
    if (const auto release = m_engine->Extensions().setThreadContext)
        release(nullptr);
}

} // namespace dsound
