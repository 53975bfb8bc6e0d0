// Running as an ordinary user. Permission bits do not stop root, and tests
// run as root here: a test of what a user may not read must first become a
// user whom they do stop.
#pragma once

#include <string>

namespace reliability {

// As root: hands the test's scratch folder (its home, configuration and
// runtime folders) to the user "nobody" and becomes that user for good.
// Otherwise does nothing. Empty on success, else why it failed.
std::string BecomeUnprivileged();

} // namespace reliability
