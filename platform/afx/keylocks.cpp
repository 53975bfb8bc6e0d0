#include "keylocks.h"

#include <QGuiApplication>
#include <utility>

#include <X11/XKBlib.h>

namespace {

afx::KeyLockSource& Source()
{
    static afx::KeyLockSource source;
    return source;
}

// Indicator bits of the core keyboard: 0 Caps, 1 Num, 2 Scroll Lock.
bool XServerLockOn(afx::KeyLock lock)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return false;
    unsigned int state = 0;
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &state) != Success)
        return false;
    return (state >> static_cast<int>(lock)) & 1U;
}

} // namespace

bool afx::IsKeyLockOn(KeyLock lock)
{
    return Source() ? Source()(lock) : XServerLockOn(lock);
}

afx::KeyLockSource afx::SetKeyLockSource(KeyLockSource source)
{
    return std::exchange(Source(), std::move(source));
}
