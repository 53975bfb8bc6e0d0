// The default sound device, opened on a thread of its own while the main
// window is built: the sound server's handshake overlaps the window's
// creation instead of following it. The result is taken on the
// user-interface thread, before any window shows, so a failure still shows
// only its own message.
#pragma once

#include "dsound/dsound.h"

#include <future>

class CDeviceOpening {
public:
    // Starts creating the default device.
    void Begin();
    // The created device (or the failure), waiting for it; creates it here
    // when Begin was not called.
    HRESULT Take(IDirectSound** ppDirectSound);

private:
    struct Created {
        HRESULT result;
        IDirectSound* pDirectSound;
    };
    std::future<Created> m_created;
};
