/*
 * Moves values between a form's members and its Qt controls and checks both directions. UpdateData
 * calls the form's DoDataExchange, where one list of DDX calls serves both ways: FALSE writes
 * members to controls and TRUE reads them back. The fixture builds the widgets, attaches the form
 * to them and sets the slider ranges before anything is exchanged. The slider and button objects
 * are then tested as thin handles on the same widgets, attached and unattached.
 */
#include "afx/controls.h"
#include "afx/datax.h"
#include "afx/styles.h"
#include "platform/afx/dialogbuilder.h"

#include <QCheckBox>
#include <QSlider>
#include <gtest/gtest.h>

namespace {

using afx::DialogControl;

constexpr int IDC_LOOP = 1003;
constexpr int IDC_PAN = 1005;
constexpr int IDC_DEPTH = 1017;
// Has no item in SmallForm, so exchanging it exercises the case of an absent control.
constexpr int IDC_MISSING = 1099;

afx::DialogTemplate SmallForm()
{
    return {"",
            120,
            60,
            WS_CHILD,
            "MS Sans Serif",
            8,
            {
                {DialogControl::AutoCheckBox, "Loop", IDC_LOOP, 5, 5, 40, 14, WS_TABSTOP},
                {DialogControl::Trackbar, "", IDC_PAN, 5, 25, 88, 9, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP},
                {DialogControl::Trackbar, "", IDC_DEPTH, 100, 5, 10, 50, TBS_VERT | TBS_NOTICKS | WS_TABSTOP},
            }};
}

// A form that exchanges a check box, two sliders and a control object, and
// a member for a control it does not have.
class CTestForm : public CWnd {
public:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // Binds the control object during the first exchange; before that m_sliderPan has no
        // widget.
        DDX_Control(pDX, IDC_PAN, m_sliderPan);
        DDX_Check(pDX, IDC_LOOP, m_bLoop);
        DDX_Slider(pDX, IDC_PAN, m_nPan);
        DDX_Slider(pDX, IDC_DEPTH, m_nDepth);
        DDX_Slider(pDX, IDC_MISSING, m_nMissing);
        // Counts the runs, so a test can tell whether UpdateData called this method at all.
        ++m_nExchanges;
    }

    CSliderCtrl m_sliderPan;
    BOOL m_bLoop = FALSE;
    int m_nPan = 0;
    int m_nDepth = 0;
    // Starts at a value other than 0, so that a stray write from the missing control would show.
    int m_nMissing = 77;
    int m_nExchanges = 0;
};

class DataExchangeTest : public testing::Test {
protected:
    void SetUp() override
    {
        afx::BuildDialogControls(&m_widget, SmallForm(), {});
        m_form.Attach(&m_widget);
        // The ranges come before any exchange, because a QSlider starts with 0 to 99 and would cut
        // a value such as -2500 to its limit.
        Slider(IDC_PAN)->setRange(-10000, 10000);
        Slider(IDC_DEPTH)->setRange(-300, 300);
    }

    QSlider* Slider(int id) { return qobject_cast<QSlider*>(afx::FindControl(&m_widget, id)); }
    QCheckBox* Loop() { return qobject_cast<QCheckBox*>(afx::FindControl(&m_widget, IDC_LOOP)); }

    QWidget m_widget;
    // Declared after m_widget, so the form is destroyed while the widget it is attached to still
    // exists.
    CTestForm m_form;
};

TEST_F(DataExchangeTest, MembersToControls)
{
    m_form.m_bLoop = TRUE;
    m_form.m_nPan = -2500;
    m_form.m_nDepth = 299;
    EXPECT_TRUE(m_form.UpdateData(FALSE));
    EXPECT_EQ(m_form.m_nExchanges, 1);
    EXPECT_TRUE(Loop()->isChecked());
    EXPECT_EQ(Slider(IDC_PAN)->value(), -2500);
    EXPECT_EQ(Slider(IDC_DEPTH)->value(), 299);

    m_form.m_bLoop = FALSE;
    m_form.UpdateData(FALSE);
    EXPECT_FALSE(Loop()->isChecked());
}

TEST_F(DataExchangeTest, ControlsToMembers)
{
    Loop()->setChecked(true);
    Slider(IDC_PAN)->setValue(9000);
    Slider(IDC_DEPTH)->setValue(-120);
    EXPECT_TRUE(m_form.UpdateData(TRUE));
    EXPECT_EQ(m_form.m_bLoop, TRUE);
    EXPECT_EQ(m_form.m_nPan, 9000);
    EXPECT_EQ(m_form.m_nDepth, -120);
    EXPECT_EQ(m_form.m_nMissing, 77) << "a member without a control keeps its value";

    Loop()->setChecked(false);
    m_form.UpdateData(TRUE);
    EXPECT_EQ(m_form.m_bLoop, FALSE);
}

TEST_F(DataExchangeTest, ControlBindsTheWidgetWithItsIdOnce)
{
    EXPECT_EQ(m_form.m_sliderPan.GetWidget(), nullptr);
    m_form.UpdateData(FALSE);
    EXPECT_EQ(m_form.m_sliderPan.GetWidget(), Slider(IDC_PAN));

    // The bound object and the exchange act on the same widget.
    m_form.m_sliderPan.SetPos(1234);
    m_form.UpdateData(TRUE);
    EXPECT_EQ(m_form.m_nPan, 1234);

    // A later exchange keeps the binding it has.
    m_form.m_sliderPan.Detach();
    // Points the object at the other slider on purpose. DDX_Control names IDC_PAN, so if it bound
    // again the next exchange would undo this.
    m_form.m_sliderPan.Attach(Slider(IDC_DEPTH));
    m_form.UpdateData(FALSE);
    EXPECT_EQ(m_form.m_sliderPan.GetWidget(), Slider(IDC_DEPTH));
}

TEST(DataExchange, WithoutAWindowNothingIsExchanged)
{
    CTestForm form;
    // With no widget attached UpdateData reports failure and does not enter DoDataExchange, as the
    // count of 0 shows.
    EXPECT_FALSE(form.UpdateData(TRUE));
    EXPECT_EQ(form.m_nExchanges, 0);
}

class SliderCtrlTest : public DataExchangeTest {
protected:
    void SetUp() override
    {
        DataExchangeTest::SetUp();
        // This exchange is what binds m_sliderPan, so Pan() is usable from the first line of a
        // test.
        m_form.UpdateData(FALSE);
    }
    CSliderCtrl& Pan() { return m_form.m_sliderPan; }
};

TEST_F(SliderCtrlTest, RangeAndPositionActOnTheWidget)
{
    Pan().SetRange(-10000, 0, TRUE);
    EXPECT_EQ(Pan().GetRangeMin(), -10000);
    EXPECT_EQ(Pan().GetRangeMax(), 0);
    EXPECT_EQ(Slider(IDC_PAN)->minimum(), -10000);

    Pan().SetPos(-600);
    EXPECT_EQ(Pan().GetPos(), -600);
    EXPECT_EQ(Slider(IDC_PAN)->value(), -600);
    Pan().SetPos(500);
    EXPECT_EQ(Pan().GetPos(), 0) << "positions stay inside the range";
    // The position was 0, above the new maximum of -100, so it moves there.
    Pan().SetRange(-300, -100);
    EXPECT_EQ(Pan().GetPos(), -100) << "a new range pulls the position in";
}

TEST_F(SliderCtrlTest, StepsDefaultToOneAndAFifthOfTheRange)
{
    Pan().SetRange(-300, 300);
    EXPECT_EQ(Pan().GetLineSize(), 1);
    // The range from -300 to 300 spans 600, and a fifth of it is 120.
    EXPECT_EQ(Pan().GetPageSize(), 120);

    EXPECT_EQ(Pan().SetLineSize(3), 1);
    EXPECT_EQ(Pan().GetLineSize(), 3);
    // The setters return the former step. Once set, the page size no longer follows the range: 0
    // to 1000 would give 200, but 50 stays.
    EXPECT_EQ(Pan().SetPageSize(50), 120);
    Pan().SetRange(0, 1000);
    EXPECT_EQ(Pan().GetPageSize(), 50);
}

// Control objects without a widget must accept calls quietly and keep nothing: the position set to
// 3 reads back as 0.
TEST(ControlObjects, UnattachedReadZeroAndIgnoreCalls)
{
    CSliderCtrl slider;
    slider.SetRange(-5, 5);
    slider.SetPos(3);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 0);
    CButton button;
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
}

TEST_F(DataExchangeTest, ButtonCheckStateActsOnTheWidget)
{
    CButton loop;
    loop.Attach(Loop());
    loop.SetCheck(BST_CHECKED);
    EXPECT_TRUE(Loop()->isChecked());
    EXPECT_EQ(loop.GetCheck(), BST_CHECKED);
    // Changes the widget behind the object's back; GetCheck must ask the widget and not remember
    // what SetCheck was given.
    Loop()->setChecked(false);
    EXPECT_EQ(loop.GetCheck(), BST_UNCHECKED);
}

} // namespace
