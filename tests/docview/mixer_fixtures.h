// What the document and form tests open and touch in the running program:
// fixture tones at one frequency, and a form's controls as the user sees
// them.
#pragma once

#include "tests/support/corvale_session.h"
#include "tests/support/scratch_files.h"

#include <string>

class CCorvaleView;
class QAbstractButton;
class QSlider;

namespace docviewtest {

using testsupport::CorvaleSession;
using testsupport::ScratchPath;
using testsupport::WriteScratchFile;

// The tone the fixtures play.
constexpr double kToneHz = 1000.0;

// A mono 16-bit 44.1 kHz fixture tone in the scratch folder; its path.
std::string WriteTone(const std::string& name, double seconds);

QSlider& Slider(const CCorvaleView& view, int nID);
QAbstractButton& Button(const CCorvaleView& view, int nID);

} // namespace docviewtest
