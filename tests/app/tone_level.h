// The level of one tone in a mix of several, for telling which documents
// play.
#pragma once

#include "testkit/sound/signal_analysis.h"

namespace apptest {

// The level of the tone at `frequency` in a signal, in dB full scale (a
// full-scale sine is 0 dB): a Hann-windowed single-frequency transform.
double ToneLevelDb(const testkit::Signal& signal, double frequency);

} // namespace apptest
