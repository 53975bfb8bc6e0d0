/*
 * Turns the end signals into ordinary event-loop work through a pipe: the handler sets a flag and
 * writes a byte, and the notifier made by Watch reads it and runs the closing steps outside the
 * signal handler. The constructor installs the handlers and the destructor puts the former ones
 * back. Flag and descriptor are shared by the whole process, so the code relies on one watch at a
 * time.
 */
#include "sessionend.h"

#include "modalloop.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// A signal handler may do little more than set a flag and write a byte to
// the watch's pipe, which the event loop then reads.
volatile std::sig_atomic_t g_wakeDescriptor = -1;
volatile std::sig_atomic_t g_sessionEnding = 0;

void OnEndSignal(int)
{
    g_sessionEnding = 1;
    const int descriptor = g_wakeDescriptor;
    if (descriptor < 0)
        return;
    const char byte = 1;
    // The pipe does not block; if it is full this byte is lost, but those already waiting wake the
    // loop.
    [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
}

} // namespace

struct afx::CSessionEndWatch::Impl {
    std::function<void()> onEnd;
    int readEnd = -1;
    int writeEnd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::array<struct sigaction, kEndSignals.size()> previous{};

    void Drain() const
    {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
    }

    void EndSession() const
    {
        if (onEnd)
            onEnd();
        CloseModalWidgets();
        QCoreApplication::exit(0);
    }
};

bool afx::IsSessionEnding()
{
    return g_sessionEnding != 0;
}

afx::CSessionEndWatch::CSessionEndWatch() : m_pImpl(std::make_unique<Impl>())
{
    g_sessionEnding = 0;
    int ends[2];
    // Without a pipe no handlers are installed, and the signals keep their former effect.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pImpl->readEnd = ends[0];
    m_pImpl->writeEnd = ends[1];
    g_wakeDescriptor = m_pImpl->writeEnd;

    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kEndSignals.size(); ++i)
        ::sigaction(kEndSignals[i], &action, &m_pImpl->previous[i]);
}

void afx::CSessionEndWatch::Watch(std::function<void()> onEnd)
{
    m_pImpl->onEnd = std::move(onEnd);
    if (m_pImpl->readEnd < 0)
        return;
    // A signal that came before this left its byte in the pipe, so the notifier still fires once
    // events run.
    m_pImpl->notifier = std::make_unique<QSocketNotifier>(m_pImpl->readEnd, QSocketNotifier::Read);
    QObject::connect(m_pImpl->notifier.get(), &QSocketNotifier::activated, m_pImpl->notifier.get(),
                     [impl = m_pImpl.get()] {
                         impl->Drain();
                         impl->EndSession();
                     });
}

afx::CSessionEndWatch::~CSessionEndWatch()
{
    if (m_pImpl->writeEnd >= 0) {
        // The handlers go back first, so that a later signal can't write to the closed pipe; the
        // notifier goes before its descriptor is closed.
        for (std::size_t i = 0; i < kEndSignals.size(); ++i)
            ::sigaction(kEndSignals[i], &m_pImpl->previous[i], nullptr);
        g_wakeDescriptor = -1;
        m_pImpl->notifier.reset();
        ::close(m_pImpl->readEnd);
        ::close(m_pImpl->writeEnd);
    }
    g_sessionEnding = 0;
}
