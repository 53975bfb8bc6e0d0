// What assistive technologies (a screen reader, through AT-SPI) find in a
// trackbar: a slider named like any widget (its accessible name, or the
// label it is the buddy of), whose value is its position in the user's
// unit with the step of one position, and whose description says that
// value in words ("-6.0 dB"). A value set through it moves the trackbar as
// the user would (Trackbar::SetReadValue).
#pragma once

namespace afx {

// Makes Qt build this interface for every trackbar; once is enough.
void InstallTrackbarAccessible();

} // namespace afx
