/*
 * Hands out the engine in use, checking its connection at each request.
 */
#include "output_connection.h"

namespace dsound {

OutputConnection::OutputConnection(std::shared_ptr<AlEngine> engine, bool reopensDefault)
    : m_engine(std::move(engine))
    , m_bReopensDefault(reopensDefault)
{
}

std::shared_ptr<AlEngine> OutputConnection::Current()
{
    if (m_engine->IsConnected())
        return m_engine;
    if (!m_bReopensDefault)
        return nullptr;
    auto reopened = AlEngine::OpenDefault();
    if (!reopened)
        return nullptr;
    // Replaced only after a successful open: on failure the lost engine stays, Engine() remains
    // valid and the next call tries again.
    m_engine = std::move(reopened);
    return m_engine;
}

} // namespace dsound
