// Dialog templates: the About box (100) and the mixer form (101).
#include "res/resource.h"
#include "res/resource_table.h"

#include "res/corvale_version.h"

#include "afx/styles.h"
#include <utility>

namespace res {

namespace {

using afx::DialogControl;
using afx::DialogItem;

// Horizontal is the trackbar's default direction, so only the vertical style below needs a
// direction flag.
constexpr DWORD kHorizontalSlider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
constexpr DWORD kVerticalSlider = TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS | WS_TABSTOP;

// Labels share IDC_STATIC, so code cannot pick out one of them by its id; a text that must change
// at run time needs an id of its own.
DialogItem Text(std::string text, int x, int y, int cx, int cy, DWORD style = 0)
{
    return {DialogControl::LText, std::move(text), IDC_STATIC, x, y, cx, cy, style};
}

// The item carries no range or starting value; the code that runs the form has to set both through
// the slider's id.
DialogItem Slider(int id, DWORD style, int x, int y, int cx, int cy)
{
    return {DialogControl::Trackbar, "", id, x, y, cx, cy, style};
}

DialogItem GroupBox(std::string text, int x, int y, int cx, int cy)
{
    return {DialogControl::GroupBox, std::move(text), IDC_STATIC, x, y, cx, cy};
}

// Sizes are in dialog units, which scale with the font named in the template. The OK button spans
// 178 to 228 of the 235 units, which leaves a margin of 7, the same as above it. The icon item is
// itself IDC_STATIC; its last value, IDR_MAINFRAME, picks the picture. SS_NOPREFIX makes an
// ampersand in the version line show as typed.
afx::DialogTemplate AboutBox()
{
    return {
        "About Corvale",
        235,
        55,
        DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
        "MS Sans Serif",
        8,
        {
            {DialogControl::Icon, "", IDC_STATIC, 11, 17, 20, 20, 0, IDR_MAINFRAME},
            Text(std::string("Corvale Version ") + kShortVersion, 40, 10, 119, 8, SS_NOPREFIX),
            Text("Copyright (C) 2026 Brackwell", 40, 25, 119, 8),
            {DialogControl::DefPushButton, "OK", IDOK, 178, 7, 50, 14, WS_GROUP | WS_TABSTOP},
        },
    };
}

// A child window without a caption, meant to sit inside another window. By Windows convention the
// Tab key follows the order of the items, so moving a line changes keyboard navigation: Pan comes
// before Volume although it is drawn lower. The group boxes span 9 to 130 and 140 to 263 of the
// 272 units, with 9 left free at either side. Sliders in a group stand 12 apart and are 10 wide,
// leaving gaps of 2.
afx::DialogTemplate MixerForm()
{
    return {
        "",
        272,
        123,
        WS_CHILD,
        "MS Sans Serif",
        8,
        {
            {DialogControl::PushButton, "Play", IDC_PLAY, 21, 91, 49, 14, WS_TABSTOP},
            {DialogControl::PushButton, "Stop", IDC_STOP, 71, 91, 49, 14, WS_TABSTOP},
            {DialogControl::AutoCheckBox, "Loop", IDC_LOOP, 58, 72, 29, 14, WS_TABSTOP},
            Slider(IDC_PAN, kHorizontalSlider, 27, 55, 88, 9),
            Slider(IDC_VOLUME, kHorizontalSlider, 27, 26, 88, 9),
            Text("Volume", 59, 17, 24, 8),
            Text("Left", 25, 63, 13, 8),
            Text("Right", 99, 63, 18, 8),
            Text("Pan", 63, 46, 14, 8),
            Text("Min", 25, 36, 12, 8),
            Text("Max", 103, 36, 14, 8),
            Text("Velocity", 215, 17, 26, 8),
            GroupBox("3D Buffer", 140, 5, 123, 110),
            GroupBox("Basic Buffer", 9, 5, 121, 110),
            Slider(IDC_POSITION_X, kVerticalSlider, 159, 25, 10, 76),
            Slider(IDC_POSITION_Y, kVerticalSlider, 171, 25, 10, 76),
            Slider(IDC_POSITION_Z, kVerticalSlider, 183, 25, 10, 76),
            Text("Position", 163, 17, 26, 8),
            Slider(IDC_VELOCITY_X, kVerticalSlider, 212, 25, 10, 76),
            Slider(IDC_VELOCITY_Y, kVerticalSlider, 224, 25, 10, 76),
            Slider(IDC_VELOCITY_Z, kVerticalSlider, 236, 25, 10, 76),
            Text("x", 161, 99, 8, 8),
            Text("y", 173, 99, 8, 8),
            Text("z", 186, 99, 8, 8),
            Text("x", 214, 99, 8, 8),
            Text("y", 226, 99, 8, 8),
            Text("z", 239, 99, 8, 8),
        },
    };
}

} // namespace

// Each call builds the templates afresh and returns them by value, so a caller may alter its copy.
std::map<UINT, afx::DialogTemplate> Dialogs()
{
    return {
        {IDD_ABOUTBOX, AboutBox()},
        {IDD_CORVALE_FORM, MixerForm()},
    };
}

} // namespace res
