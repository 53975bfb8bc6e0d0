// Form views: the controls of the template land at the pixel positions
// their dialog units give in the form's font, clicks and notifications
// reach the view's message map, and ResizeParentToFit makes the document
// window exactly as large as the form, for good.
#include "tests/afx/testapp.h"

#include "tests/afx/testresources.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace testapp {
namespace {

// Opens a scratch document and returns the view in the active child window, or null if there is
// none. The result of the open is not looked at, so callers must check the pointer.
TestView* OpenForm()
{
    AfxGetApp()->OpenDocumentFile(ScratchFile("form.tst").c_str());
    CMDIChildWnd* child = App().MainFrame()->MDIGetActive();
    return child ? ViewOf(child) : nullptr;
}

// Null when the view has no control with this ID, so that a test can fail on it by name instead of
// crashing.
QWidget* Control(TestView* view, int nID)
{
    CWnd* control = view->GetDlgItem(nID);
    return control ? control->GetWidget() : nullptr;
}

// Base units measured here from the form's own font, as the platform
// defines them: average width of A-Z a-z, and the font's height.
QRect Expected(const QWidget& form, int x, int y, int cx, int cy)
{
    const QFontMetrics metrics(form.font());
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds it to the nearest pixel. A total of 338 gives 13, then 14 / 2 = 7, for a true average
    // of 6.5.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
        2;
    const int baseY = metrics.height();
    // A horizontal unit is a quarter of the base width, and the 2 rounds to nearest: with baseX 7,
    // 10 units are 72 / 4 = 18 pixels.
    const auto px = [baseX](int dlu) { return (dlu * baseX + 2) / 4; };
    // A vertical unit is an eighth of the font height, rounded the same way: with baseY 15, 14
    // units are 214 / 8 = 26 pixels.
    const auto py = [baseY](int dlu) { return (dlu * baseY + 4) / 8; };
    // Width and height are scaled by themselves, not as the difference of two scaled edges, which
    // could come out a pixel different.
    return {px(x), py(y), px(cx), py(cy)};
}

TEST(FormView, ControlsLandAtThePixelsTheirDialogUnitsGive)
{
    RunProgram({}, [] {
        TestView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        const QWidget& form = *view->GetWidget();
        struct Placement {
            int nID, x, y, cx, cy;
        };
        // Positions and sizes in dialog units. They repeat what the form's template says and have
        // to change together with it.
        for (const Placement& placement : {Placement{IDC_GO, 10, 10, 50, 14}, Placement{IDC_REPEAT, 10, 30, 40, 10},
                                           Placement{IDC_LEVEL, 10, 50, 100, 15}}) {
            QWidget* control = Control(view, placement.nID);
            ASSERT_NE(control, nullptr) << placement.nID;
            EXPECT_EQ(control->geometry(), Expected(form, placement.x, placement.y, placement.cx, placement.cy))
                << placement.nID;
        }
        const QRect whole = Expected(form, 0, 0, 150, 80);
        EXPECT_EQ(view->GetFormSize(), whole.size());
    });
}

TEST(FormView, ResizeParentToFitMakesTheWindowExactlyFormSizedThroughTileAndCascade)
{
    RunProgram({}, [] {
        TestView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        // With a second window open, tiling and cascading have more than the form's own window to
        // arrange.
        AfxGetApp()->OpenDocumentFile(ScratchFile("other.tst").c_str());
        auto* subWindow = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
        ASSERT_NE(subWindow, nullptr);
        // Sizes are compared only after the pending events have run, as layout and resizing may
        // still be queued.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->GetWidget()->size(), view->GetFormSize());
        // The outer size, border and title included, which is why it must be wider than the form
        // itself.
        const QSize framed = subWindow->size();
        EXPECT_GT(framed.width(), view->GetFormSize().width());

        // Tiling normally resizes each subwindow to its share of the area, so an unchanged size
        // shows that this one resists it.
        MdiArea()->tileSubWindows();
        QCoreApplication::processEvents();
        EXPECT_EQ(subWindow->size(), framed);
        EXPECT_EQ(view->GetWidget()->size(), view->GetFormSize());
        MdiArea()->cascadeSubWindows();
        QCoreApplication::processEvents();
        EXPECT_EQ(subWindow->size(), framed);
        EXPECT_EQ(view->GetWidget()->size(), view->GetFormSize());
    });
}

TEST(FormView, TheWindowShowsAtOnceAtTheDefaultSizeAndThenTakesTheFormsSize)
{
    RunProgram({}, [] {
        TestView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        auto* document = dynamic_cast<TestDoc*>(view->GetDocument());
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(document->m_bFrameShownAtOpen) << "shown before the file was read";
        // Three quarters of the area in each direction: 800 × 600 gives 600 × 450. The document
        // noted its frame's size while it was being opened, before the form's size was applied.
        EXPECT_EQ(document->m_sizeFrameAtOpen, MdiArea()->viewport()->size() * 3 / 4);
        EXPECT_NE(view->GetParentFrame()->GetWidget()->size(), document->m_sizeFrameAtOpen);
        EXPECT_EQ(view->GetWidget()->size(), view->GetFormSize());
    });
}

// Which widgets have been painted, from the moment it is made.
class PaintWatch : public QObject {
public:
    // A filter on the application object sees the events of every widget in its thread, including
    // widgets made later. That matters here, as the window to watch does not exist yet.
    PaintWatch() { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    bool Painted(const QWidget* widget) const { return m_painted.contains(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.insert(watched);
        // Returning false lets the event go on to its widget; true would swallow it and nothing
        // would be drawn.
        return false;
    }

private:
    // The pointers are only compared, never followed, so an entry may outlive its widget.
    QSet<const QObject*> m_painted;
};

// While a file is read the new window is already painted and the busy
// cursor is up; a click that came meanwhile is handled once, after the
// reading, not during it.
TEST(FormView, TheNewWindowIsPaintedAndTheCursorBusyWhileTheFileIsRead)
{
    RunProgram({}, [] {
        // A window that is not exposed gets no paint events, so without this wait the check on
        // painting could fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(App().m_pMainWnd->GetWidget()));
        TestView* first = OpenForm();
        ASSERT_NE(first, nullptr);
        QWidget* go = Control(first, IDC_GO);
        ASSERT_NE(go, nullptr);
        const int goesBefore = first->m_nGo;

        PaintWatch paints;
        bool paintedAtOpen = false;
        // Runs in the middle of the second open. It looks at the new frame there and then queues a
        // click on the button of the first form.
        TestDoc::s_duringOpen = [&](CFrameWnd& frame) {
            paintedAtOpen = paints.Painted(frame.GetWidget());
            const QPoint centre = go->rect().center();
            // The events are posted, not sent, so they wait in the queue, which also takes
            // ownership of them. The buttons of a mouse event are those held after it, hence the
            // left button for the press and none for the release.
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    go,
                    new QMouseEvent(type, centre, go->mapToGlobal(centre), Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
        };
        AfxGetApp()->OpenDocumentFile(ScratchFile("second.tst").c_str());
        // The hook is static and holds references to locals of this lambda, so it is cleared
        // before anything below can return.
        TestDoc::s_duringOpen = nullptr;
        CMDIChildWnd* child = App().MainFrame()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        auto* second = dynamic_cast<TestDoc*>(ViewOf(child)->GetDocument());
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(paintedAtOpen) << "painted before the file was read";
        EXPECT_TRUE(second->m_bBusyCursorAtOpen);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor goes with the reading";
        EXPECT_EQ(first->m_nGo, goesBefore) << "nothing handled while the file was read";
        // The queued press and release are delivered here, which raises the count by exactly one.
        QCoreApplication::processEvents();
        EXPECT_EQ(first->m_nGo, goesBefore + 1) << "the click came through, once";
    });
}

TEST(FormView, TheInitialUpdateShowsTheMembersInTheControls)
{
    RunProgram({}, [] {
        TestView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        auto* repeat = qobject_cast<QAbstractButton*>(Control(view, IDC_REPEAT));
        ASSERT_NE(repeat, nullptr);
        // The box starts checked without the test touching it, so the state was copied from the
        // view's member.
        EXPECT_TRUE(repeat->isChecked());
        repeat->click();
        // TRUE copies from the controls to the members, the opposite way to the initial update.
        // The click has just cleared the box, so the member must follow.
        view->UpdateData(TRUE);
        EXPECT_EQ(view->m_bRepeat, BST_UNCHECKED);
    });
}

TEST(FormView, ClicksAndSliderReleasesReachTheViewsMessageMap)
{
    RunProgram({}, [] {
        TestView* view = OpenForm();
        ASSERT_NE(view, nullptr);
        QTest::mouseClick(Control(view, IDC_GO), Qt::LeftButton);
        EXPECT_EQ(view->m_nGo, 1);

        auto* slider = qobject_cast<QAbstractSlider*>(Control(view, IDC_LEVEL));
        ASSERT_NE(slider, nullptr);
        slider->setValue(slider->value() + 1);
        EXPECT_EQ(view->m_nReleased, 0) << "a value the program sets sends nothing";
        // keyClick presses and releases the key, and one notification is expected for the pair,
        // not one for each half.
        QTest::keyClick(slider, Qt::Key_Right);
        EXPECT_EQ(view->m_nReleased, 1) << "a keyboard move, once its key is let go";
        // The button goes down and up at the same point, so the notification is tied to letting go
        // of the slider and not to how far it was dragged.
        QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
        EXPECT_EQ(view->m_nReleased, 2);
        EXPECT_EQ(view->m_nLastNotifyCode, NM_RELEASEDCAPTURE);
    });
}

} // namespace
} // namespace testapp
