// Owned references to the sound device's interfaces, given up on scope exit.
#pragma once

#include "dsound.h"

#include <memory>

namespace testsupport {

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};

template <typename Interface>
using ComRef = std::unique_ptr<Interface, ComRelease>;

} // namespace testsupport
