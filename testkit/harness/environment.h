// The harness that runs the real program in a real environment, for the
// end-to-end tests, the benchmarks and the headless demo: a private X server
// (Xvfb) and a private PulseAudio with a null sink, the program run against
// them, real input events, screenshots, and recordings of what the sink
// plays, measured by level, pitch and onset. Everything started here is
// stopped by its owner's destructor, and only that: each child runs in its
// own process group and also ends with the process that started it.
#pragma once

#include "accessibility_bus.h"
#include "build_outputs.h"
#include "child_process.h"
#include "cursor_image.h"
#include "input.h"
#include "program_process.h"
#include "recorder.h"
#include "recording_measures.h"
#include "screenshot.h"
#include "sound_server.h"
#include "wave_recording.h"
#include "x_server.h"
#include "x_windows.h"
