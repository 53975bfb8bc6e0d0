/*
 * Opens a tone, plays it through the view, renders what the device puts out and judges level and
 * pitch. The first check that fails decides the returned text.
 */
#include "tests/reliability/usable_check.h"

#include "testkit/program/corvale_program.h"

#include "docview/corvale_doc.h"
#include "docview/corvale_view.h"

#include <cmath>

namespace reliability {

namespace {

constexpr double kHeardDb = -30;
constexpr double kPitchToleranceHz = 3;

} // namespace

std::string CheckStillUsable(const testkit::OfflineDevice& device, const std::filesystem::path& tone)
{
    CCorvaleDoc* document = testkit::OpenDocument(tone.string());
    if (!document)
        return "a valid tone did not open";
    CCorvaleView* view = testkit::FirstView(document);
    if (!view || !document->m_pSound || !document->m_pSound->m_pBuffer)
        return "a valid tone opened without a view or a buffer";
    view->OnPlay();
    const testkit::StereoSignal heard = device.RenderSeconds(0.3);
    // Closed before the sound is judged, so the level and pitch failures below leave no document
    // open.
    document->OnCloseDocument();
    testkit::PumpEvents();

    const double level = testkit::TotalRmsDb(heard);
    // Level comes before pitch, because the pitch of near silence means nothing.
    if (level < kHeardDb)
        return "a valid tone is not heard: " + std::to_string(level) + " dB";
    const double pitch = testkit::DominantFrequency(heard.left);
    // With a 440 Hz tone, 437 to 443 Hz passes.
    if (std::abs(pitch - kCheckToneHz) > kPitchToleranceHz)
        return "a valid tone is heard at " + std::to_string(pitch) + " Hz";
    return {};
}

} // namespace reliability
