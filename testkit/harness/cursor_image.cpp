/*
 * Opens its own connection to the server for each call, asks XFixes for the cursor and copies the
 * answer into a CursorImage that outlives the connection. A step that fails throws, and the smart
 * pointers release what was opened before it.
 */
#include "testkit/harness/cursor_image.h"

#include <memory>
#include <stdexcept>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

CursorImage CurrentCursor(const XServer& server)
{
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(server.Display().c_str()), XCloseDisplay);
    if (!display)
        throw std::runtime_error("cannot open display " + server.Display());
    int eventBase = 0;
    int errorBase = 0;
    // The two bases are required by the call but not needed here, as no XFixes events are read.
    if (!XFixesQueryExtension(display.get(), &eventBase, &errorBase))
        throw std::runtime_error("no XFixes on " + server.Display());
    // Declared after the display, so it is freed before the connection closes.
    const std::unique_ptr<XFixesCursorImage, int (*)(void*)> image(XFixesGetCursorImage(display.get()), XFree);
    if (!image)
        throw std::runtime_error("no cursor image on " + server.Display());
    CursorImage cursor{image->width, image->height, image->xhot, image->yhot, {}};
    const std::size_t count = static_cast<std::size_t>(image->width) * image->height;
    // XFixes gives each pixel as an unsigned long, 64 bits wide on 64-bit Linux with the colour in
    // the low 32, so the pixels are narrowed one by one instead of copied as a block.
    for (std::size_t i = 0; i < count; ++i)
        cursor.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    return cursor;
}

} // namespace e2e
