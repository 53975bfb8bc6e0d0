/*
 * Builds a form of plain Qt widgets from a dialog template and checks what the builder made of it.
 * The fixture installs the icon resources, builds the template's controls into a bare widget and
 * records the clicks and notifications they report; its tests then look controls up by id and
 * compare geometry, widget class, text, tab order, mouse hits and events. Expected rectangles are
 * worked out here from dialog units, apart from the builder's own conversion. Separate tests cover
 * the base units, the font and the id lookup, which need no built form.
 */
#include "platform/afx/dialogbuilder.h"

#include "afx/cmdtarget.h"
#include "afx/styles.h"
#include "platform/afx/trackbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using afx::DialogControl;
using afx::DialogItem;

constexpr UINT kIconId = 128;
constexpr DWORD kHorizontal = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
// Asks for automatic ticks and for no ticks together; EachKindBecomesItsWidget expects the slider
// to show none.
constexpr DWORD kVertical = TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS | WS_TABSTOP;

// A template with every kind of control, overlapping as the mixer form's do:
// the group box is listed after the controls it frames.
afx::DialogTemplate KitchenSink()
{
    // The order of the items matters to the tests: it gives the tab order and decides which
    // control a label's mnemonic reaches. "Quiet" has no WS_TABSTOP, so Tab must skip it, and
    // "&Trailing" comes last so that no tab stop follows it.
    return {
        "",
        272,
        123,
        WS_CHILD,
        "MS Sans Serif",
        8,
        {
            {DialogControl::PushButton, "&Play", 1000, 21, 91, 49, 14, WS_TABSTOP},
            {DialogControl::DefPushButton, "OK", IDOK, 178, 7, 50, 14, WS_GROUP | WS_TABSTOP},
            {DialogControl::AutoCheckBox, "Loop", 1003, 58, 72, 29, 14, WS_TABSTOP},
            {DialogControl::Trackbar, "", 1005, 27, 55, 88, 9, kHorizontal},
            {DialogControl::Trackbar, "", 1017, 159, 25, 10, 76, kVertical},
            {DialogControl::LText, "Fish && &Chips", 2001, 40, 10, 119, 8},
            {DialogControl::LText, "A&B", 2002, 40, 25, 119, 8, SS_NOPREFIX},
            {DialogControl::PushButton, "Quiet", 1010, 100, 91, 30, 14},
            {DialogControl::GroupBox, "Basic Buffer", 2003, 9, 5, 121, 110},
            {DialogControl::Icon, "", 2004, 11, 17, 20, 20, 0, kIconId},
            {DialogControl::Trackbar, "", 1020, 212, 25, 10, 76, kVertical},
            {DialogControl::LText, "&Trailing", 2005, 239, 99, 30, 8},
        },
    };
}

// One icon with two images of different size, so the builder has to choose. The second row of the
// larger image is one character short of its width of 4.
afx::ResourceTable IconTable()
{
    afx::ResourceTable table;
    table.icons[kIconId] = {{
        {4, 2, {"9c  ", "f0a"}},
        {2, 1, {"44"}},
    }};
    return table;
}

// Dialog units to pixels as the dialog manager rounds them.
int Scale(int dlu, int base, int divisor)
{
    // Adding half the divisor rounds to the nearest pixel: 123 units at base 13 give (1599 + 4) /
    // 8 = 200, where plain division would give 199.
    return (dlu * base + divisor / 2) / divisor;
}

// Builds the whole template afresh for each test and keeps the ids of clicks and the id and code
// of notifications in the order they arrive.
class BuilderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The resources must be in place before the build, which takes the icon's image from them.
        afx::SetResources(&m_resources);
        m_events.clicked = [this](int id) { m_clicks.push_back(id); };
        m_events.notify = [this](int id, UINT code) { m_notifications.emplace_back(id, code); };
        m_size = afx::BuildDialogControls(&m_form, m_template, m_events);
        // The builder returns the size that the template asks for, and the form is given it here.
        m_form.resize(m_size);
    }
    // Withdraws the pointer to m_resources before the fixture that owns the table is destroyed.
    void TearDown() override { afx::SetResources(nullptr); }

    template <class Widget = QWidget>
    Widget* Control(int id) const
    {
        // Gives null both for an unknown id and for a control of another class, so a non-null
        // result also proves the widget's type.
        return qobject_cast<Widget*>(afx::FindControl(&m_form, id));
    }

    void ShowActive()
    {
        // Key presses and focus changes need an active window, so the keyboard tests call this
        // first.
        m_form.show();
        m_form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    afx::ResourceTable m_resources = IconTable();
    afx::DialogTemplate m_template = KitchenSink();
    afx::ControlEvents m_events;
    QWidget m_form;
    QSize m_size;
    std::vector<int> m_clicks;
    std::vector<std::pair<int, UINT>> m_notifications;
};

TEST(DialogBaseUnits, AverageLetterWidthAndFontHeight)
{
    const QFont font("DejaVu Sans", 8);
    const QFontMetrics metrics(font);
    int total = 0;
    // Adds up the widths of the 52 letters; 32 is the distance from a capital to its small letter
    // in ASCII.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        total += metrics.horizontalAdvance(QChar(letter)) + metrics.horizontalAdvance(QChar(letter + 32));
    const afx::DialogBaseUnits units = afx::DialogBaseUnits::Of(font);
    // Dividing by 26 gives the width of an average pair of capital and small letter, and the
    // halving rounds up. A total of 338 gives 13 for the pair, then (13 + 1) / 2 = 7.
    EXPECT_EQ(units.x, (total / 26 + 1) / 2);
    EXPECT_EQ(units.y, metrics.height());
}

TEST(DialogBaseUnits, ConvertsWithRounding)
{
    struct Case {
        afx::DialogBaseUnits units;
        int dlu, x, y;
    };
    // The cases take in both directions of rounding: 9 units at base 7 are 15.75 pixels and become
    // 16, while 3 units are 5.25 and become 5. An exact half goes up, as 1 unit at base 6 is 1.5
    // and becomes 2.
    const Case cases[] = {
        {{6, 13}, 272, 408, 442}, {{6, 13}, 123, 185, 200}, {{7, 13}, 272, 476, 442}, {{7, 14}, 27, 47, 47},
        {{7, 14}, 9, 16, 16},     {{6, 13}, 0, 0, 0},       {{6, 13}, 1, 2, 2},       {{7, 13}, 3, 5, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.units.ToPixelsX(c.dlu), c.x) << c.dlu << " at " << c.units.x;
        EXPECT_EQ(c.units.ToPixelsY(c.dlu), c.y) << c.dlu << " at " << c.units.y;
    }
}

TEST(DialogFont, MsSansSerifBecomesTheDesktopSansAtItsPointSize)
{
    afx::DialogTemplate dialog;
    dialog.fontName = "MS Sans Serif";
    dialog.fontPointSize = 8;
    const QFont font = afx::DialogFont(dialog);
    EXPECT_EQ(font.pointSize(), 8);
    // QFontInfo tells which family is really used, so the comparison holds whatever font the
    // desktop supplies as its sans.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont("Sans Serif")).family());
}

TEST_F(BuilderTest, ControlsLandAtTheirConvertedRectangles)
{
    EXPECT_EQ(m_form.font(), afx::DialogFont(m_template));
    const afx::DialogBaseUnits units = afx::DialogBaseUnits::Of(m_form.font());
    EXPECT_EQ(m_size, QSize(Scale(272, units.x, 4), Scale(123, units.y, 8)));

    for (const DialogItem& item : m_template.items) {
        QWidget* control = Control(item.id);
        ASSERT_NE(control, nullptr) << item.id;
        // Geometry is relative to the parent, so the rectangles can be compared with the
        // template's just because the controls sit directly on the form, even those inside the
        // group box.
        EXPECT_EQ(control->parentWidget(), &m_form) << "no control is reparented: " << item.id;
        EXPECT_EQ(control->geometry(), QRect(Scale(item.x, units.x, 4), Scale(item.y, units.y, 8),
                                             Scale(item.cx, units.x, 4), Scale(item.cy, units.y, 8)))
            << item.id;
    }
}

TEST_F(BuilderTest, EachKindBecomesItsWidget)
{
    EXPECT_NE(Control<QPushButton>(1000), nullptr);
    EXPECT_NE(Control<QCheckBox>(1003), nullptr);
    ASSERT_NE(Control<afx::Trackbar>(1005), nullptr);
    ASSERT_NE(Control<afx::Trackbar>(1017), nullptr);
    EXPECT_EQ(Control<afx::Trackbar>(1005)->orientation(), Qt::Horizontal);
    EXPECT_EQ(Control<afx::Trackbar>(1017)->orientation(), Qt::Vertical);
    EXPECT_EQ(Control<afx::Trackbar>(1017)->tickPosition(), QSlider::NoTicks);
    ASSERT_NE(Control<QGroupBox>(2003), nullptr);
    EXPECT_EQ(Control<QGroupBox>(2003)->title(), "Basic Buffer");

    ASSERT_NE(Control<QPushButton>(IDOK), nullptr);
    EXPECT_TRUE(Control<QPushButton>(IDOK)->isDefault());
    EXPECT_FALSE(Control<QPushButton>(1000)->isDefault());
}

TEST_F(BuilderTest, StaticTextHonoursNoPrefix)
{
    EXPECT_EQ(Control<QLabel>(2002)->text(), "A&B") << "SS_NOPREFIX shows the ampersand";
    // Without a buddy a QLabel shows an ampersand as it stands, so this label must not have one.
    EXPECT_EQ(Control<QLabel>(2002)->buddy(), nullptr);
    EXPECT_EQ(Control<QLabel>(2005)->text(), "Trailing") << "a mnemonic with no tab stop after it is dropped";

    // A mnemonic moves the focus to the next tab stop in resource order.
    QLabel* label = Control<QLabel>(2001);
    EXPECT_EQ(label->text(), "Fish && &Chips");
    // After label 2001 come a label, "Quiet", the group box and the icon, none of them a tab stop,
    // so the mnemonic lands on slider 1020.
    EXPECT_EQ(label->buddy(), Control(1020));
    ShowActive();
    // The focus starts on another control, so that Alt+C has to move it.
    Control(1000)->setFocus();
    QTest::keyClick(&m_form, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control(1020));
}

TEST_F(BuilderTest, IconShowsTheLargestImageOfItsPixelArt)
{
    const QPixmap pixmap = Control<QLabel>(2004)->pixmap();
    // The 4 by 2 image wins over the 2 by 1 one, and a character becomes one pixel.
    ASSERT_EQ(pixmap.size(), QSize(4, 2));
    const QImage image = pixmap.toImage();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(2, 0).alpha(), 0) << "a space is transparent";
    EXPECT_EQ(image.pixelColor(0, 1), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(3, 1).alpha(), 0) << "a short row ends in transparency";
}

TEST_F(BuilderTest, TabOrderIsResourceOrderOfTabStops)
{
    ShowActive();
    Control(1000)->setFocus();
    std::vector<int> order{1000};
    // Five presses visit the other tab stops and the sixth comes back to Play, which proves that
    // the order is a closed ring.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.push_back(QApplication::focusWidget()->property(afx::kControlIdProperty).toInt());
    }
    EXPECT_EQ(order, (std::vector<int>{1000, IDOK, 1003, 1005, 1017, 1020, 1000}));
}

TEST_F(BuilderTest, GroupBoxesAndStaticsLetClicksThroughToControls)
{
    // The group box covers Play and the sliders, and the icon overlaps it.
    for (int id : {1000, 1003, 1005, 1010})
        EXPECT_EQ(m_form.childAt(Control(id)->geometry().center()), Control(id)) << id;
    const QRect frame = Control(2003)->geometry();
    // One pixel inside the frame's lower left corner there is no control, so null means that the
    // click reaches the form itself.
    EXPECT_EQ(m_form.childAt(frame.left() + 1, frame.bottom() - 1), nullptr);
    EXPECT_EQ(m_form.childAt(Control(2001)->geometry().center()), nullptr);
}

TEST_F(BuilderTest, ControlsReportClicksAndReleasedCapture)
{
    ShowActive();
    QTest::mouseClick(Control(1000), Qt::LeftButton);
    Control(1000)->setFocus();
    QTest::keyClick(Control(1000), Qt::Key_Space);
    QTest::keyClick(Control(1000), Qt::Key_Return);
    QTest::keyClick(Control(1000), Qt::Key_Enter);
    QTest::mouseClick(Control(1003), Qt::LeftButton);
    EXPECT_TRUE(Control<QCheckBox>(1003)->isChecked());
    // The four entries for 1000 are the mouse click, Space, Return and the keypad's Enter, one
    // click apiece.
    EXPECT_EQ(m_clicks, (std::vector<int>{1000, 1000, 1000, 1000, 1003})) << "Enter presses the focused button";

    auto* slider = Control<afx::Trackbar>(1005);
    slider->setValue(40);
    EXPECT_TRUE(m_notifications.empty()) << "a value the program sets notifies nothing";
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(m_notifications, (std::vector<std::pair<int, UINT>>{{1005, NM_RELEASEDCAPTURE}}))
        << "a keyboard move ends when its key is let go";
    // Presses near the groove's left end, away from the handle; letting the button go must add one
    // more notification.
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(1, slider->height() / 2));
    EXPECT_EQ(m_notifications,
              (std::vector<std::pair<int, UINT>>{{1005, NM_RELEASEDCAPTURE}, {1005, NM_RELEASEDCAPTURE}}));
}

TEST(FindControl, LooksInsideContainersButNotInsideOtherWindows)
{
    // The parents are declared before their children, so the children are destroyed first and Qt
    // does not try to delete objects that live on the stack.
    QWidget form;
    QWidget container(&form);
    QWidget inner(&container);
    inner.setProperty(afx::kControlIdProperty, 7);
    // The Qt::Dialog flag makes this a window of its own although it has a parent, and the search
    // must stop at it.
    QWidget ownedWindow(&form, Qt::Dialog);
    QWidget ownedControl(&ownedWindow);
    ownedControl.setProperty(afx::kControlIdProperty, 8);

    EXPECT_EQ(afx::FindControl(&form, 7), &inner);
    EXPECT_EQ(afx::FindControl(&form, 8), nullptr);
    EXPECT_EQ(afx::FindControl(&form, 9), nullptr);
    EXPECT_EQ(afx::FindControl(nullptr, 7), nullptr);
}

} // namespace
