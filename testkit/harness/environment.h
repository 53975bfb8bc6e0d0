// The harness that runs the real program in a real environment, for the
// end-to-end tests, the benchmarks and the headless demo: a private X server
// (Xvfb) and a private PulseAudio with a null sink, the program run against
// them, real input events, screenshots, and recordings of what the sink
// plays, measured by level, pitch and onset. Everything started here is
// stopped by its owner's destructor, and only that: each child runs in its
// own process group and also ends with the process that started it.
#pragma once

#include "testkit/harness/accessibility_bus.h"
#include "testkit/harness/build_outputs.h"
#include "testkit/harness/child_process.h"
#include "testkit/harness/cursor_image.h"
#include "testkit/harness/input.h"
#include "testkit/harness/program_process.h"
#include "testkit/harness/recorder.h"
#include "testkit/harness/recording_measures.h"
#include "testkit/harness/screenshot.h"
#include "testkit/harness/sound_server.h"
#include "testkit/harness/wave_recording.h"
#include "testkit/harness/x_server.h"
#include "testkit/harness/x_windows.h"
