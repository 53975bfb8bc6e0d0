// Five hundred documents opened and closed in one run of the program, valid
// and malformed files mixed, a third of them still looping and another
// third playing once when they close: every open ends as its file says, the
// ones playing are heard, nothing is heard once all are closed, and the
// memory the process holds after the run is within a small margin of what
// it held after the first fifty.
#include "tests/reliability/memory_in_use.h"
#include "tests/reliability/message_log.h"
#include "tests/reliability/open_outcome.h"
#include "tests/reliability/sample_files.h"
#include "tests/support/program_run.h"

#include "docview/corvale_doc.h"
#include "docview/corvale_view.h"

#include "testkit/sound/offline_device.h"

#include <gtest/gtest.h>

#include <deque>

namespace reliability {
namespace {

constexpr int kDocuments = 500;
constexpr int kWarmUp = 50;
constexpr std::size_t kOpenAtOnce = 4;
// What a run may grow by after the warm-up without it being a leak: a few
// allocator pages here and there, well under a kilobyte per document.
constexpr std::size_t kMarginBytes = 1u << 20;
// Each open is followed by this much mixing.
constexpr double kMixSeconds = 0.04;
constexpr double kHeardDb = -30;
constexpr double kSilenceDb = -70;

void CloseAll(std::deque<CCorvaleDoc*>& open, std::size_t keep)
{
    while (open.size() > keep) {
        open.front()->OnCloseDocument();
        open.pop_front();
        testkit::PumpEvents();
    }
}

TEST(Soak, FiveHundredDocumentsLeaveMemoryWhereFiftyDid)
{
    const std::vector<SampleFile> files = WriteSampleFiles(TestFolder("soak"));
    const testkit::OfflineDevice device;
    MessageLog messages;
    std::vector<std::string> faults;
    std::size_t afterWarmUp = 0;
    std::size_t afterRun = 0;
    double levelAfterClosing = 0;
    bool ran = false;

    testsupport::RunCorvale({}, device.Device(), [&] {
        ran = true;
        std::deque<CCorvaleDoc*> open;
        for (int i = 0; i < kDocuments; ++i) {
            const SampleFile& file = files[static_cast<std::size_t>(i) % files.size()];
            messages.Clear();
            CCorvaleDoc* document = testkit::OpenDocument(file.path.string());
            const std::string fault = CheckOpenOutcome(file.outcome, document, messages.Texts());
            if (!fault.empty())
                faults.push_back("open " + std::to_string(i) + " (" + file.name + "): " + fault);

            const bool playing = file.outcome == Outcome::Plays && i % 3 != 2;
            if (playing && i % 3 == 0)
                document->m_pSound->Play(DSBPLAY_LOOPING);
            else if (playing)
                testkit::FirstView(document)->OnPlay();
            const double level = testkit::TotalRmsDb(device.RenderSeconds(kMixSeconds));
            if (playing && level < kHeardDb)
                faults.push_back("open " + std::to_string(i) + " (" + file.name +
                                 ") is not heard: " + std::to_string(level) + " dB");

            if (document)
                open.push_back(document);
            CloseAll(open, kOpenAtOnce);
            testkit::PumpEvents();
            if (i + 1 == kWarmUp) {
                CloseAll(open, 0);
                afterWarmUp = MemoryInUse();
            }
        }
        CloseAll(open, 0);
        afterRun = MemoryInUse();
        levelAfterClosing = testkit::TotalRmsDb(device.RenderSeconds(0.1).Slice(0.02, 0.08));
        EXPECT_TRUE(testkit::OpenDocuments().empty());
    });

    ASSERT_TRUE(ran) << "the program did not start";
    EXPECT_TRUE(faults.empty()) << faults.size() << " opens went wrong, the first: " << faults.front();
    EXPECT_LT(levelAfterClosing, kSilenceDb) << "sound is still heard after every document closed";
    EXPECT_LE(afterRun, afterWarmUp + kMarginBytes)
        << MemoryMeasureName() << " grew from " << afterWarmUp << " bytes after " << kWarmUp << " documents to "
        << afterRun << " after " << kDocuments;
    RecordProperty("memory_after_warm_up", std::to_string(afterWarmUp));
    RecordProperty("memory_after_run", std::to_string(afterRun));
    std::printf("%s after %d documents: %zu bytes; after %d: %zu bytes\n", MemoryMeasureName().c_str(), kWarmUp,
                afterWarmUp, kDocuments, afterRun);
}

} // namespace
} // namespace reliability
