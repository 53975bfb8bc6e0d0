#include "tests/support/program_run.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

namespace {

// Qt cannot be taken down from a static destructor: the application lives
// from the first test to the last.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_application = std::make_unique<QApplication>(m_argc, m_argv); }
    void TearDown() override { m_application.reset(); }

private:
    int m_argc = 1;
    char m_name[8] = "corvale";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

[[maybe_unused]] ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

testkit::ProgramRun RunCorvale(const std::vector<std::string>& arguments, const std::function<void()>& scenario)
{
    return testkit::RunCorvale(arguments, scenario);
}

testkit::ProgramRun RunCorvale(const std::vector<std::string>& arguments, IDirectSound* documentsDevice,
                               const std::function<void()>& scenario)
{
    return testkit::RunCorvale(arguments, documentsDevice, scenario);
}

} // namespace testsupport
