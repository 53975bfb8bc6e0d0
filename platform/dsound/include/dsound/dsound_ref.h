// An owned reference to one of the device's interfaces: it holds the
// reference it is given and gives it up with Release when it goes.
//
//   ComRef<IDirectSoundBuffer> buffer(made);   // takes over `made`
//   buffer.reset();                            // Release, now
#pragma once

#include "dsound/dsound.h"

#include <memory>

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};

template <typename Interface>
using ComRef = std::unique_ptr<Interface, ComRelease>;
