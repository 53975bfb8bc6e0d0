// Shared pieces of the device tests: the tone they play, what counts as
// silence, and the buffer's status as a value.
#pragma once

#include "testkit/sound/offline_device.h"
#include "testkit/sound/signal_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dsoundtest {

using namespace testkit;

// A level that a table marks as silence rather than a number of dB.
constexpr double kSilent = -std::numeric_limits<double>::infinity();
// Far below any level a test plays, well above the engine's dither.
constexpr double kSilenceDb = -70.0;
// The engine glides to new gains over one mixing block: up to 2048 frames,
// 43 ms at 48 kHz, in one long render.
constexpr double kGlideSeconds = 0.045;
// The level of the test tone: a sine of amplitude 0.5 at unity gain.
const double kToneDb = AmplitudeToDb(0.5) - 10 * std::log10(2.0);

inline bool IsSilent(const Signal& signal)
{
    return RmsDb(signal) < kSilenceDb;
}

// Expects `signal` at `expectedDb` (or silent, for kSilent) within
// `toleranceDb`.
inline void ExpectLevel(const Signal& signal, double expectedDb, double toleranceDb, const char* channel)
{
    SCOPED_TRACE(channel);
    if (expectedDb == kSilent)
        EXPECT_LT(RmsDb(signal), kSilenceDb);
    else
        EXPECT_NEAR(RmsDb(signal), expectedDb, toleranceDb);
}

inline DWORD Status(IDirectSoundBuffer* buffer)
{
    DWORD status = 0xFFFFFFFF;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
}

} // namespace dsoundtest
