// Interface identifiers every object of this layer answers to besides the
// ones the public header names: IUnknown, and each object's own interface.
#pragma once

#include "wintypes/wintypes.h"

namespace dsound {

// {00000000-0000-0000-C000-000000000046}
constexpr IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {279AFA83-4981-11CE-A521-0020AF0BE560}
constexpr IID kIidDirectSound = {0x279AFA83, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// {279AFA85-4981-11CE-A521-0020AF0BE560}
constexpr IID kIidDirectSoundBuffer = {0x279AFA85, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

} // namespace dsound
