// The form tests' names for the shared slider gestures (a press on the
// thumb, a drag, a release), also used by the controls benchmark.
#pragma once

#include "slider_input.h"

namespace docviewtest {

using testsupport::ClickThumb;
using testsupport::DragThumb;
using testsupport::PastMaximum;
using testsupport::PastMinimum;
using testsupport::PressAndDragThumb;
using testsupport::ReleaseMouse;
using testsupport::ThumbCentre;

} // namespace docviewtest
