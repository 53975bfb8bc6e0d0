#include "keylocks.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include <X11/XKBlib.h>

namespace {

afx::KeyLockSource& Source()
{
    static afx::KeyLockSource source;
    return source;
}

// The leading fields of an XKB IndicatorStateNotify event on the wire: the
// extension's event code, the XKB event type, then, at byte 12, the state
// of every indicator (bit 0 Caps, 1 Num, 2 Scroll Lock).
constexpr std::size_t kXkbTypeOffset = 1;
constexpr std::size_t kIndicatorStateOffset = 12;
constexpr std::uint8_t kSentEventBit = 0x80;

// The core keyboard's indicators, asked for once and then kept up to date
// from the server's notifications, which arrive as native events on Qt's
// own connection.
class IndicatorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    IndicatorWatch()
    {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        Display* display = x11 ? x11->display() : nullptr;
        if (!display)
            return;
        int opcode = 0;
        int errorBase = 0;
        int major = XkbMajorVersion;
        int minor = XkbMinorVersion;
        if (!XkbQueryExtension(display, &opcode, &m_nEventBase, &errorBase, &major, &minor))
            return;
        XkbGetIndicatorState(display, XkbUseCoreKbd, &m_nState);
        XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                              XkbAllIndicatorsMask);
        XFlush(display);
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
        m_bWatching = true;
    }

    ~IndicatorWatch() override
    {
        if (m_bWatching)
            if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
                dispatcher->removeNativeEventFilter(this);
    }

    bool IsOn(afx::KeyLock lock) const { return (m_nState >> static_cast<int>(lock)) & 1U; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* bytes = static_cast<const std::uint8_t*>(message);
        if ((bytes[0] & ~kSentEventBit) != m_nEventBase || bytes[kXkbTypeOffset] != XkbIndicatorStateNotify)
            return false;
        std::uint32_t state = 0;
        std::memcpy(&state, bytes + kIndicatorStateOffset, sizeof state);
        if (state != m_nState) {
            m_nState = state;
            emit changed();
        }
        return false;
    }

signals:
    void changed();

private:
    int m_nEventBase = -1;
    unsigned int m_nState = 0;
    bool m_bWatching = false;
};

// One watch for the application, made with its first use and ending with
// the application.
IndicatorWatch* Watch()
{
    static QPointer<IndicatorWatch> watch;
    if (!qGuiApp)
        return nullptr;
    if (!watch) {
        watch = new IndicatorWatch;
        watch->setParent(qGuiApp);
    }
    return watch;
}

} // namespace

bool afx::IsKeyLockOn(KeyLock lock)
{
    if (Source())
        return Source()(lock);
    const IndicatorWatch* watch = Watch();
    return watch && watch->IsOn(lock);
}

void afx::OnKeyLocksChanged(QObject* context, std::function<void()> onChange)
{
    if (IndicatorWatch* watch = Watch())
        QObject::connect(watch, &IndicatorWatch::changed, context, std::move(onChange));
}

afx::KeyLockSource afx::SetKeyLockSource(KeyLockSource source)
{
    return std::exchange(Source(), std::move(source));
}

#include "keylocks.moc"
