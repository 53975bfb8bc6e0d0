// The real program run in-process for a GoogleTest program: one
// QApplication lives from the first test to the last, and each run goes
// through testkit's runner (testkit/program/corvale_program.h, which also
// gives the helpers for the running program).
#pragma once

#include "testkit/program/corvale_program.h"

namespace testsupport {

// testkit::RunCorvale in the test program's QApplication.
testkit::ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario);
testkit::ProgramRun RunCorvale(const std::vector<std::string>& arguments, IDirectSound* documentsDevice,
                               const std::function<void()>& scenario);

} // namespace testsupport
