/*
 * Compares the mixer form and the about box in the resource table with layouts written out here,
 * control by control: kind, text, id, place, size and style. Controls are matched by index because
 * many share the id -1, so their order counts as much as their values. Item counts are asserted
 * before the items are indexed, while the single properties use checks that let the test go on and
 * report further differences.
 */
#include "afx/styles.h"
#include "res/resource.h"
#include "res/resource_table.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using afx::DialogControl;

// One row of an expected layout. Labels, group boxes and the icon carry the id -1, so the id alone
// does not identify a control.
struct ExpectedControl {
    DialogControl kind;
    const char* text;
    int id;
    int x, y, cx, cy;
    DWORD style;
};

// Shared by the push buttons and the Loop check box. Their kind is compared separately, so this
// holds only the additional style.
constexpr DWORD kButton = WS_TABSTOP;
// Horizontal is the default direction of a trackbar and has no bit of its own, so only the
// vertical style below names a direction.
constexpr DWORD kHorizontal = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
constexpr DWORD kVertical = TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS | WS_TABSTOP;

// The mixer form in resource (and tab) order.
const std::vector<ExpectedControl> kMixerForm = {
    {DialogControl::PushButton, "Play", 1000, 21, 91, 49, 14, kButton},
    {DialogControl::PushButton, "Stop", 1001, 71, 91, 49, 14, kButton},
    {DialogControl::AutoCheckBox, "Loop", 1003, 58, 72, 29, 14, kButton},
    {DialogControl::Trackbar, "", 1005, 27, 55, 88, 9, kHorizontal},
    {DialogControl::Trackbar, "", 1006, 27, 26, 88, 9, kHorizontal},
    {DialogControl::LText, "Volume", -1, 59, 17, 24, 8, 0},
    {DialogControl::LText, "Left", -1, 25, 63, 13, 8, 0},
    {DialogControl::LText, "Right", -1, 99, 63, 18, 8, 0},
    {DialogControl::LText, "Pan", -1, 63, 46, 14, 8, 0},
    {DialogControl::LText, "Min", -1, 25, 36, 12, 8, 0},
    {DialogControl::LText, "Max", -1, 103, 36, 14, 8, 0},
    {DialogControl::LText, "Velocity", -1, 215, 17, 26, 8, 0},
    {DialogControl::GroupBox, "3D Buffer", -1, 140, 5, 123, 110, 0},
    {DialogControl::GroupBox, "Basic Buffer", -1, 9, 5, 121, 110, 0},
    {DialogControl::Trackbar, "", 1017, 159, 25, 10, 76, kVertical},
    {DialogControl::Trackbar, "", 1018, 171, 25, 10, 76, kVertical},
    {DialogControl::Trackbar, "", 1019, 183, 25, 10, 76, kVertical},
    {DialogControl::LText, "Position", -1, 163, 17, 26, 8, 0},
    {DialogControl::Trackbar, "", 1020, 212, 25, 10, 76, kVertical},
    {DialogControl::Trackbar, "", 1021, 224, 25, 10, 76, kVertical},
    {DialogControl::Trackbar, "", 1022, 236, 25, 10, 76, kVertical},
    {DialogControl::LText, "x", -1, 161, 99, 8, 8, 0},
    {DialogControl::LText, "y", -1, 173, 99, 8, 8, 0},
    {DialogControl::LText, "z", -1, 186, 99, 8, 8, 0},
    {DialogControl::LText, "x", -1, 214, 99, 8, 8, 0},
    {DialogControl::LText, "y", -1, 226, 99, 8, 8, 0},
    {DialogControl::LText, "z", -1, 239, 99, 8, 8, 0},
};

// Three rows for a box of four items: the second text line is left out, so the last row here
// belongs to item 3 of the box.
const std::vector<ExpectedControl> kAboutBox = {
    {DialogControl::Icon, "", -1, 11, 17, 20, 20, 0},
    {DialogControl::LText, "Corvale Version 2.0", -1, 40, 10, 119, 8, SS_NOPREFIX},
    {DialogControl::DefPushButton, "OK", IDOK, 178, 7, 50, 14, WS_GROUP | WS_TABSTOP},
};

// Uses only non-fatal checks, so one moved control shows every value that differs at once.
void ExpectControl(const afx::DialogItem& actual, const ExpectedControl& expected)
{
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.text, expected.text);
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.cx, expected.cx);
    EXPECT_EQ(actual.cy, expected.cy);
    EXPECT_EQ(actual.style, expected.style);
}

TEST(ResourceDialogs, MixerFormIsAFixedChildFormWithItsControlsInOrder)
{
    const afx::DialogTemplate& form = res::CorvaleResources().dialogs.at(IDD_CORVALE_FORM);
    EXPECT_EQ(form.caption, "");
    // The expected controls fit inside this size: the right group box ends at 140 + 123 = 263
    // across, and both group boxes end at 5 + 110 = 115 down.
    EXPECT_EQ(form.cx, 272);
    EXPECT_EQ(form.cy, 123);
    // Only these bits are compared: the child bit must be set, and the caption and popup bits
    // clear. Other style bits may change without failing here.
    EXPECT_EQ(form.style & (WS_CHILD | WS_CAPTION | WS_POPUP), WS_CHILD);
    EXPECT_EQ(form.fontName, "MS Sans Serif");
    EXPECT_EQ(form.fontPointSize, 8);

    ASSERT_EQ(form.items.size(), kMixerForm.size());
    for (std::size_t i = 0; i < kMixerForm.size(); ++i) {
        // Names the control by index, text and id, since the index alone is hard to find in the
        // table and the id is often -1.
        SCOPED_TRACE("control " + std::to_string(i) + " \"" + kMixerForm[i].text + "\" id " +
                     std::to_string(kMixerForm[i].id));
        ExpectControl(form.items[i], kMixerForm[i]);
    }
}

TEST(ResourceDialogs, AboutBoxShowsTheMainIconNameAndDefaultOk)
{
    const afx::ResourceTable& table = res::CorvaleResources();
    const afx::DialogTemplate& about = table.dialogs.at(IDD_ABOUTBOX);
    EXPECT_EQ(about.caption, "About Corvale");
    EXPECT_EQ(about.cx, 235);
    EXPECT_EQ(about.cy, 55);
    // An exact comparison, unlike the one for the mixer form: any added or missing style bit
    // fails.
    EXPECT_EQ(about.style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(about.fontName, "MS Sans Serif");
    EXPECT_EQ(about.fontPointSize, 8);

    // The second line of text is the program's own choice: only its place
    // is fixed.
    ASSERT_EQ(about.items.size(), 4u);
    ExpectControl(about.items[0], kAboutBox[0]);
    ExpectControl(about.items[1], kAboutBox[1]);
    const afx::DialogItem& secondLine = about.items[2];
    EXPECT_EQ(secondLine.kind, DialogControl::LText);
    EXPECT_FALSE(secondLine.text.empty());
    // Same left edge, width and height as the first line, 15 units lower: 10 + 15 = 25. Comparing
    // tuples checks the four values in one go.
    EXPECT_EQ(std::tie(secondLine.x, secondLine.y, secondLine.cx, secondLine.cy), std::tuple(40, 25, 119, 8));
    ExpectControl(about.items[3], kAboutBox[2]);

    EXPECT_EQ(about.items[0].iconId, IDR_MAINFRAME);
    // The id alone proves little, so the icon it names must also exist in the table.
    EXPECT_TRUE(table.icons.contains(about.items[0].iconId));
}

} // namespace
