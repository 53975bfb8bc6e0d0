// Whether a message box of the program says what it should. Its text
// cannot be read from outside the program, so the box is compared pixel
// for pixel with a reference box drawn on the same X server with the same
// caption, the expected text, the exclamation icon and one OK button: the
// two are alike only if the program's box is exactly that.
#pragma once

#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace e2e {

// Compares the program's box `box` (given the keyboard focus, as the
// reference is) with the reference for `caption` and `text`. On a
// difference both pictures are saved into `artifacts`.
::testing::AssertionResult IsMessageBox(const XServer& server, WindowId box, const std::string& caption,
                                        const std::string& text, const std::filesystem::path& artifacts);

} // namespace e2e
