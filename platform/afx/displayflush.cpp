/*
 * Takes the X11 connection from Qt and flushes Xlib's output buffer without waiting for the
 * server.
 */
#include "displayflush.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace afx {

void FlushDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* display = x11 ? x11->display() : nullptr)
        XFlush(display);
}

} // namespace afx
