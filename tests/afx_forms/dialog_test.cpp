/*
 * Runs modal dialogs for real and drives them from a timer, since DoModal does not return until
 * the dialog ends. A test hands RunModal a script, which clicks, types or closes once the box is
 * up, and then checks the result, the exchanged member and the counters of CSettingsDlg. The
 * dialogs come from templates in a resource table that the fixture installs for the length of a
 * test.
 */
#include "afx/dialog.h"

#include "afx/datax.h"
#include "afx/styles.h"
#include "platform/afx/dialogbuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using afx::DialogControl;

constexpr UINT IDD_SETTINGS = 300;
constexpr UINT IDD_NO_SYSMENU = 301;
constexpr UINT IDD_MISSING = 399;
constexpr int IDC_LOOP = 1003;
constexpr int IDC_COUNT = 1500;

// The style is a parameter so that two templates can differ in it alone; DialogTable uses this to
// make one without WS_SYSMENU.
afx::DialogTemplate Settings(DWORD style)
{
    return {"Mixer Settings",
            180,
            60,
            style,
            "MS Sans Serif",
            8,
            {
                {DialogControl::AutoCheckBox, "Loop", IDC_LOOP, 7, 7, 40, 14, WS_TABSTOP},
                {DialogControl::PushButton, "Count", IDC_COUNT, 7, 30, 50, 14, WS_TABSTOP},
                {DialogControl::DefPushButton, "OK", IDOK, 123, 7, 50, 14, WS_GROUP | WS_TABSTOP},
                {DialogControl::PushButton, "Cancel", IDCANCEL, 123, 24, 50, 14, WS_TABSTOP},
            }};
}

afx::ResourceTable DialogTable()
{
    afx::ResourceTable table;
    table.dialogs[IDD_SETTINGS] = Settings(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    table.dialogs[IDD_NO_SYSMENU] = Settings(DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    return table;
}

// A dialog with one exchanged member and a command of its own; its Cancel
// can be made to refuse once.
class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(UINT nIDTemplate = IDD_SETTINGS) : CDialog(nIDTemplate) {}

    void DoDataExchange(CDataExchange* pDX) override { DDX_Check(pDX, IDC_LOOP, m_bLoop); }

    // Maps the Count button to OnCount and links to CDialog's map for what is not listed here. The
    // entries and the map are static because the caller gets a pointer that must outlive the call.
    const AFX_MSGMAP* GetMessageMap() const override
    {
        using Map = afx::MessageMapOf<CSettingsDlg>;
        static constexpr AFX_MSGMAP_ENTRY entries[] = {
            Map::Command<&CSettingsDlg::OnCount>(IDC_COUNT),
        };
        static constexpr AFX_MSGMAP map{&CDialog::GetThisMessageMap, entries};
        return &map;
    }

    BOOL m_bLoop = FALSE;
    int m_nCount = 0;
    int m_nCancelsToRefuse = 0;
    int m_nCancels = 0;

protected:
    void OnCancel() override
    {
        // Counted before the refusal, so m_nCancels tells how often OnCancel was asked, not how
        // often it ended the dialog.
        ++m_nCancels;
        // With the counter at 2 the first two calls return and leave the dialog open, and the
        // third, finding 0, goes on to CDialog. Further calls take it below zero, which still does
        // not refuse.
        if (m_nCancelsToRefuse-- > 0)
            return;
        CDialog::OnCancel();
    }

private:
    void OnCount() { ++m_nCount; }
};

class DialogTest : public testing::Test {
protected:
    void SetUp() override { afx::SetResources(&m_resources); }
    // The table belongs to the fixture, so the pointer is withdrawn before it is destroyed.
    void TearDown() override { afx::SetResources(nullptr); }

    // Runs the dialog modally; `script` acts on it once it is up. A dialog
    // the script leaves open is ended with -99 so that a failing test
    // cannot hang.
    int RunModal(CDialog& dialog, const std::function<void(QDialog&)>& script)
    {
        // Queued before DoModal blocks, so that the dialog's own event loop runs the script. The
        // captured references stay good because RunModal is still waiting in DoModal at that time.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            script(*box);
            if (box->isVisible())
                box->done(-99);
        });
        return dialog.DoModal();
    }

    template <class Widget = QPushButton>
    static Widget* Control(QDialog& box, int id)
    {
        // Gives null when the id is unknown or the widget is of another class; push buttons are
        // the default as the scripts mostly click those.
        return qobject_cast<Widget*>(afx::FindControl(&box, id));
    }

    afx::ResourceTable m_resources = DialogTable();
};

TEST_F(DialogTest, OkPressedByATimerEndsWithIdOk)
{
    CSettingsDlg dialog;
    EXPECT_EQ(RunModal(dialog, [](QDialog& box) { QTest::mouseClick(Control(box, IDOK), Qt::LeftButton); }), IDOK);
    EXPECT_EQ(dialog.GetWidget(), nullptr) << "the window is gone when DoModal returns";
}

TEST_F(DialogTest, ShowsMembersAtInitAndOkReadsThemBack)
{
    CSettingsDlg dialog;
    dialog.m_bLoop = TRUE;
    bool checkedAtStart = false;
    const int result = RunModal(dialog, [&](QDialog& box) {
        // Read before the click changes it, this shows that m_bLoop reached the check box by the
        // time the dialog was up.
        checkedAtStart = Control<QCheckBox>(box, IDC_LOOP)->isChecked();
        // The box starts checked, so one click clears it, and m_bLoop must come back FALSE after
        // OK.
        QTest::mouseClick(Control<QCheckBox>(box, IDC_LOOP), Qt::LeftButton);
        QTest::mouseClick(Control(box, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(checkedAtStart);
    EXPECT_EQ(dialog.m_bLoop, FALSE);
}

// One way of ending the dialog, the code DoModal must return for it, and a text that names the
// case in a failure.
struct EndCase {
    const char* how;
    std::function<void(QDialog&)> end;
    int result;
};

TEST_F(DialogTest, EachWayOfEndingGivesItsResult)
{
    const auto click = [](int id) {
        // The id is captured by value because the returned function runs after click() has
        // returned.
        return [id](QDialog& box) { QTest::mouseClick(Control(box, id), Qt::LeftButton); };
    };
    // The key goes to the dialog itself and not to a button, so Enter has to find the default
    // button by way of the dialog.
    const auto key = [](Qt::Key k) { return [k](QDialog& box) { QTest::keyClick(&box, k); }; };
    const EndCase cases[] = {
        {"OK", click(IDOK), IDOK},
        {"Cancel", click(IDCANCEL), IDCANCEL},
        {"Enter presses the default button", key(Qt::Key_Return), IDOK},
        {"Escape", key(Qt::Key_Escape), IDCANCEL},
        {"close button", [](QDialog& box) { box.close(); }, IDCANCEL},
    };
    for (const EndCase& endCase : cases) {
        // A fresh dialog for each case, so m_bLoop starts FALSE again.
        CSettingsDlg dialog;
        const int result = RunModal(dialog, [&](QDialog& box) {
            // Makes the control differ from the member. Afterwards m_bLoop is TRUE if the ending
            // read the controls and FALSE if it did not.
            Control<QCheckBox>(box, IDC_LOOP)->setChecked(true);
            endCase.end(box);
        });
        EXPECT_EQ(result, endCase.result) << endCase.how;
        EXPECT_EQ(dialog.m_bLoop, result == IDOK ? TRUE : FALSE) << "only OK reads the controls: " << endCase.how;
    }
}

TEST_F(DialogTest, ButtonsRouteThroughTheMessageMap)
{
    CSettingsDlg dialog;
    bool openAfterCount = false;
    RunModal(dialog, [&](QDialog& box) {
        QTest::mouseClick(Control(box, IDC_COUNT), Qt::LeftButton);
        QTest::mouseClick(Control(box, IDC_COUNT), Qt::LeftButton);
        // A command other than OK or Cancel must leave the dialog open, and this has to be noted
        // before OK closes it.
        openAfterCount = box.isVisible();
        QTest::mouseClick(Control(box, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.m_nCount, 2);
    EXPECT_TRUE(openAfterCount);
}

TEST_F(DialogTest, EscapeAndCloseAskOnCancel)
{
    CSettingsDlg dialog;
    // Escape and the close button use up the two refusals, and the second Escape is let through.
    // That makes three calls of OnCancel and a result of IDCANCEL.
    dialog.m_nCancelsToRefuse = 2;
    bool openAfterRefusals = false;
    const int result = RunModal(dialog, [&](QDialog& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        box.close();
        openAfterRefusals = box.isVisible();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_TRUE(openAfterRefusals);
    EXPECT_EQ(dialog.m_nCancels, 3);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, WindowTakesTheTemplatesCaptionSizeAndFrame)
{
    QSize expected;
    {
        QWidget probe;
        // Builds the same controls into a throwaway widget just to learn the pixel size the
        // template comes to with the fonts of this machine.
        expected = afx::BuildDialogControls(&probe, m_resources.dialogs[IDD_SETTINGS], {});
    }
    for (UINT id : {IDD_SETTINGS, IDD_NO_SYSMENU}) {
        CSettingsDlg dialog(id);
        RunModal(dialog, [&](QDialog& box) {
            EXPECT_EQ(box.windowTitle(), "Mixer Settings");
            EXPECT_EQ(box.size(), expected);
            EXPECT_EQ(box.minimumSize(), expected) << "the size is fixed";
            EXPECT_EQ(box.maximumSize(), expected) << "the size is fixed";
            // The close button follows WS_SYSMENU, which is the sole difference between the two
            // templates.
            EXPECT_EQ(box.windowFlags().testFlag(Qt::WindowCloseButtonHint), id == IDD_SETTINGS);
            EXPECT_TRUE(box.isModal());
            EXPECT_TRUE(Control(box, IDOK)->isDefault());
        });
    }
}

TEST_F(DialogTest, RunsAgainAfterEnding)
{
    CSettingsDlg dialog;
    const auto ok = [](QDialog& box) { QTest::mouseClick(Control(box, IDOK), Qt::LeftButton); };
    // The window is gone after the first run, so the second has to build a new one from the same
    // dialog object.
    EXPECT_EQ(RunModal(dialog, ok), IDOK);
    EXPECT_EQ(RunModal(dialog, ok), IDOK);
}

TEST_F(DialogTest, MissingTemplateFails)
{
    CSettingsDlg dialog(IDD_MISSING);
    // Calls DoModal directly, without a script: no template means no box to act on, and the
    // failure is reported as -1.
    EXPECT_EQ(dialog.DoModal(), -1);
}

} // namespace
