/*
 * Drives a trackbar with simulated mouse, key, wheel and screen reader input and checks two
 * results: the value, and how often releasedCapture fires to mark the end of a user's move.
 * Fixture tests call Make first, because the trackbar and its signal spy are null until then. The
 * spy's count keeps adding up within a test, so later expectations include the earlier moves. The
 * last two tests build trackbars directly, without showing them, to check step sizes and tick
 * settings.
 */
#include "platform/afx/trackbar.h"

#include "afx/styles.h"
#include "testkit/gestures/slider_input.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using afx::Trackbar;

// Carries TBS_AUTOTICKS beside TBS_NOTICKS: no ticks are expected, yet the tick interval becomes
// 1, as StylesChooseTheTicks checks.
constexpr DWORD kVertical = TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS;
constexpr DWORD kHorizontal = TBS_BOTH | TBS_NOTICKS;

// A shown trackbar of the mixer's sizes with the 3D sliders' range.
class TrackbarTest : public testing::Test {
protected:
    // Returns void because ASSERT_TRUE can be used only in a function that returns nothing.
    void Make(DWORD style)
    {
        m_trackbar = std::make_unique<Trackbar>(style);
        if (style & TBS_VERT)
            m_trackbar->resize(18, 124);
        else
            m_trackbar->resize(154, 15);
        m_trackbar->setRange(-300, 300);
        m_trackbar->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_trackbar.get()));
        // Attached last, so nothing sent during set-up is counted and a test starts from 0.
        m_released = std::make_unique<QSignalSpy>(m_trackbar.get(), &Trackbar::releasedCapture);
    }

    QPoint Top() const { return {m_trackbar->width() / 2, 0}; }
    // The last pixel row inside the control: a height of 124 gives y = 123.
    QPoint Bottom() const { return {m_trackbar->width() / 2, m_trackbar->height() - 1}; }
    QPoint Left() const { return {0, m_trackbar->height() / 2}; }
    QPoint Right() const { return {m_trackbar->width() - 1, m_trackbar->height() / 2}; }

    std::unique_ptr<Trackbar> m_trackbar;
    // Declared after m_trackbar so that it is destroyed first, while the object it watches still
    // exists.
    std::unique_ptr<QSignalSpy> m_released;
};

TEST_F(TrackbarTest, VerticalHasItsMinimumAtTheTop)
{
    Make(kVertical);
    EXPECT_EQ(m_trackbar->orientation(), Qt::Vertical);

    // The outermost pixel lies beyond the travel of the thumb's centre, so the value stops at the
    // end of the range and can be compared exactly.
    testkit::DragThumb(*m_trackbar, Top());
    EXPECT_EQ(m_trackbar->value(), -300);
    testkit::DragThumb(*m_trackbar, Bottom());
    EXPECT_EQ(m_trackbar->value(), 300);

    // The thumb at the minimum is drawn at the top end.
    m_trackbar->setValue(-300);
    // With a height of 124 the thumb's centre has to be above y = 31.
    EXPECT_LT(testkit::ThumbCentre(*m_trackbar).y(), m_trackbar->height() / 4);
}

TEST_F(TrackbarTest, HorizontalHasItsMinimumAtTheLeft)
{
    Make(kHorizontal);
    EXPECT_EQ(m_trackbar->orientation(), Qt::Horizontal);

    testkit::DragThumb(*m_trackbar, Left());
    EXPECT_EQ(m_trackbar->value(), -300);
    testkit::DragThumb(*m_trackbar, Right());
    EXPECT_EQ(m_trackbar->value(), 300);
}

// Keys move the same way whatever the orientation: towards the minimum with
// Left, Up and Page Up, towards the maximum with Right, Down and Page Down.
struct KeyCase {
    Qt::Key key;
    // The page of 120 is a fifth of the span of 600.
    int expected; // from 0, range -300..300, line 1, page 120
};

// Takes WithParamInterface rather than TestWithParam, which would bring in testing::Test a second
// time beside the fixture's own.
class TrackbarKeyTest : public TrackbarTest, public testing::WithParamInterface<DWORD> {};

TEST_P(TrackbarKeyTest, KeysMoveAsATrackbarDoes)
{
    Make(GetParam());
    const KeyCase cases[] = {
        {Qt::Key_Home, -300}, {Qt::Key_End, 300}, {Qt::Key_Up, -1},       {Qt::Key_Left, -1},
        {Qt::Key_Down, 1},    {Qt::Key_Right, 1}, {Qt::Key_PageUp, -120}, {Qt::Key_PageDown, 120},
    };
    for (const KeyCase& keyCase : cases) {
        // Starting again from 0 keeps the cases independent of their order, and a value set by the
        // program adds nothing to the count checked below.
        m_trackbar->setValue(0);
        QTest::keyClick(m_trackbar.get(), keyCase.key);
        EXPECT_EQ(m_trackbar->value(), keyCase.expected) << "key " << keyCase.key;
    }
    EXPECT_EQ(m_released->count(), std::size(cases)) << "each move ends when its key is let go";
}

INSTANTIATE_TEST_SUITE_P(BothOrientations, TrackbarKeyTest, testing::Values(kVertical, kHorizontal));

// A move of the user's ends once, when it is over; a key that moves
// nothing, or a key while the mouse holds the thumb, ends none.
TEST_F(TrackbarTest, AHeldKeyEndsItsMoveWhenItIsLetGo)
{
    Make(kHorizontal);
    m_trackbar->setValue(0);
    // Five presses with no release between them stand for a held key; at one line of 1 each they
    // take the value from 0 to 5.
    for (int repeat = 0; repeat < 5; ++repeat)
        QTest::keyPress(m_trackbar.get(), Qt::Key_Right, Qt::NoModifier);
    // The final true marks this release as an auto-repeat, the kind a held key sends between its
    // presses. It must not be taken for the key being let go.
    QKeyEvent autoRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(m_trackbar.get(), &autoRelease);
    EXPECT_EQ(m_trackbar->value(), 5);
    EXPECT_EQ(m_released->count(), 0) << "nothing while the key repeats";
    QTest::keyRelease(m_trackbar.get(), Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(m_released->count(), 1);

    // The first Home goes from 5 to -300 and brings the count to 2; the second finds the value
    // already at -300 and adds nothing.
    QTest::keyClick(m_trackbar.get(), Qt::Key_Home);
    QTest::keyClick(m_trackbar.get(), Qt::Key_Home);
    EXPECT_EQ(m_released->count(), 2) << "Home at the minimum moves nothing";

    // The button stays down after this drag, so the key click that follows arrives in the middle
    // of a mouse move. The count stays at 2 until the mouse release makes it 3.
    testkit::PressAndDragThumb(*m_trackbar, Right());
    QTest::keyClick(m_trackbar.get(), Qt::Key_Left);
    EXPECT_EQ(m_released->count(), 2) << "the drag's release ends the move";
    QTest::mouseRelease(m_trackbar.get(), Qt::LeftButton, Qt::NoModifier, Right());
    EXPECT_EQ(m_released->count(), 3);
}

TEST_F(TrackbarTest, AWheelTurnEndsAMoveAtOnce)
{
    Make(kVertical);
    m_trackbar->setValue(0);
    const QPoint centre(m_trackbar->width() / 2, m_trackbar->height() / 2);
    // An angle of -120 is one notch of an ordinary wheel. A wheel has no release event to wait
    // for, so the one event must both change the value and end the move. How far it moves is left
    // open.
    QWheelEvent turn(centre, m_trackbar->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_trackbar.get(), &turn);
    EXPECT_NE(m_trackbar->value(), 0);
    EXPECT_EQ(m_released->count(), 1);
}

// A screen reader reads and sets the position in the user's unit; what it
// sets is the user's move.
TEST_F(TrackbarTest, AScreenReaderReadsAndSetsTheValueInTheUsersUnit)
{
    Make(kHorizontal);
    m_trackbar->setRange(-10000, 0);
    // One position is worth 0.01 of the user's unit, so position -600 reads as -6.0 and the range
    // -10000..0 as -100.0..0.0.
    m_trackbar->SetReading({0.01, [](int position) { return QStringLiteral("%1 dB").arg(position / 100.0); }});
    m_trackbar->setValue(-600);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(m_trackbar.get());
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Slider);
    EXPECT_DOUBLE_EQ(accessible->valueInterface()->currentValue().toDouble(), -6.0);
    EXPECT_DOUBLE_EQ(accessible->valueInterface()->minimumValue().toDouble(), -100.0);
    EXPECT_DOUBLE_EQ(accessible->valueInterface()->minimumStepSize().toDouble(), 0.01);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("-6 dB"));
    EXPECT_EQ(m_released->count(), 0) << "a value the program sets is no move";

    // -20.004 / 0.01 is -2000.4, which rounds to -2000.
    accessible->valueInterface()->setCurrentValue(-20.004);
    EXPECT_EQ(m_trackbar->value(), -2000) << "the nearest position";
    EXPECT_EQ(m_released->count(), 1);
    // -500.0 / 0.01 is -50000, far below the minimum, so the position stops at -10000.
    accessible->valueInterface()->setCurrentValue(-500.0);
    EXPECT_EQ(m_trackbar->value(), -10000) << "kept within the range";
}

TEST_F(TrackbarTest, ReleasedCaptureFollowsTheEndOfAThumbDrag)
{
    Make(kVertical);
    // Leaves the button down, so the value during the drag and the signal at its end can be
    // checked apart.
    testkit::PressAndDragThumb(*m_trackbar, Top());
    EXPECT_EQ(m_trackbar->value(), -300) << "the value follows the drag";
    EXPECT_EQ(m_released->count(), 0) << "nothing before the button is released";

    QTest::mouseRelease(m_trackbar.get(), Qt::LeftButton, Qt::NoModifier, Top());
    EXPECT_EQ(m_released->count(), 1);
}

TEST_F(TrackbarTest, AChannelClickMovesAPageAndReleasesTheCapture)
{
    Make(kHorizontal);
    m_trackbar->setValue(0);
    int valueAtRelease = 0;
    // Reads the value at the moment of the signal. A check after the click could not tell whether
    // the value changed before or after it.
    QObject::connect(m_trackbar.get(), &Trackbar::releasedCapture, [&] { valueAtRelease = m_trackbar->value(); });

    // At 0 the thumb is in the middle, so a click at the right end lands in the channel and moves
    // one page, to 120. The click at the left end takes the same page back.
    testkit::PressAndRelease(*m_trackbar, Right());
    EXPECT_EQ(m_trackbar->value(), 120);
    EXPECT_EQ(m_released->count(), 1);
    EXPECT_EQ(valueAtRelease, 120) << "the position is final when the capture is released";

    testkit::PressAndRelease(*m_trackbar, Left());
    EXPECT_EQ(m_trackbar->value(), 0);
    EXPECT_EQ(m_released->count(), 2);
}

TEST_F(TrackbarTest, ValueChangesAndOtherButtonsNotifyNothing)
{
    Make(kVertical);
    m_trackbar->setValue(150);
    // The new maximum of 0 also forces the value down from 150, so this covers a change caused by
    // the range as well as one set directly.
    m_trackbar->setRange(-10000, 0);
    QTest::mouseClick(m_trackbar.get(), Qt::RightButton, Qt::NoModifier, Top());
    EXPECT_EQ(m_released->count(), 0);
}

// The page size follows the span: 100 gives 20, 10000 gives 2000, 20000 gives 4000 and 600 gives
// 120. After setPageStep(7) a span of 1000 no longer makes it 200.
TEST(TrackbarSteps, PageSizeIsAFifthOfTheRangeUntilSet)
{
    Trackbar trackbar(kHorizontal);
    EXPECT_EQ(trackbar.minimum(), 0);
    EXPECT_EQ(trackbar.maximum(), 100);
    EXPECT_EQ(trackbar.singleStep(), 1);
    EXPECT_EQ(trackbar.pageStep(), 20);

    trackbar.setRange(-10000, 0);
    EXPECT_EQ(trackbar.pageStep(), 2000);
    trackbar.setRange(-10000, 10000);
    EXPECT_EQ(trackbar.pageStep(), 4000);
    trackbar.setSingleStep(5);
    trackbar.setRange(-300, 300);
    EXPECT_EQ(trackbar.pageStep(), 120) << "a line size of its own leaves the page size following the range";

    trackbar.setPageStep(7);
    trackbar.setRange(0, 1000);
    EXPECT_EQ(trackbar.pageStep(), 7) << "a page size set explicitly stays";
}

struct TickCase {
    DWORD style;
    QSlider::TickPosition position;
    // 1 with TBS_AUTOTICKS, otherwise the whole span of 100, whether or not ticks are drawn.
    int interval; // with the range 0..100
};

TEST(TrackbarTicks, StylesChooseTheTicks)
{
    const TickCase cases[] = {
        {TBS_BOTH | TBS_NOTICKS, QSlider::NoTicks, 100},
        {TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_AUTOTICKS, QSlider::NoTicks, 1},
        {TBS_BOTH | TBS_AUTOTICKS, QSlider::TicksBothSides, 1},
        {TBS_HORZ, QSlider::TicksBelow, 100},
    };
    for (const TickCase& tickCase : cases) {
        Trackbar trackbar(tickCase.style);
        EXPECT_EQ(trackbar.tickPosition(), tickCase.position) << "style " << tickCase.style;
        EXPECT_EQ(trackbar.tickInterval(), tickCase.interval) << "style " << tickCase.style;
    }
}

} // namespace
