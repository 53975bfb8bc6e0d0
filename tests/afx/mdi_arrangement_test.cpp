// Where the document windows go: the Window menu's Cascade, Tile and
// Arrange Icons and the place of each new window stay inside the main
// window's client area, never resize or move the main window, and scroll
// bars reach whatever does not fit. A window wholly covered by another is
// left out of Qt's painting, yet stays shown for the program.
#include "tests/afx/testapp.h"

#include "afx/commandids.h"
#include "platform/afx/mdilayout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace testapp {
namespace {

// ---- The layout rules alone ----------------------------------------------------

struct LayoutCase {
    int windows;
    QSize window;
    QSize client;
};

// Pairs each position with the one size all windows of a case share, keeping the order, so that
// rectangles can be compared instead of bare corners.
std::vector<QRect> Rects(const std::vector<QPoint>& positions, QSize size)
{
    std::vector<QRect> rects;
    for (const QPoint& position : positions)
        rects.emplace_back(position, size);
    return rects;
}

class TileLayout : public ::testing::TestWithParam<LayoutCase> {};

// Checks the rules a tiling must keep rather than exact positions. Each rectangle is held against
// the client area and against those before it, so every pair is compared once.
TEST_P(TileLayout, CellsNeverOverlapStayWithinTheWidthAndFillTheAreaFirst)
{
    const LayoutCase& test = GetParam();
    const std::vector<QRect> rects =
        Rects(afx::TilePositions(std::vector<QSize>(test.windows, test.window), test.client), test.window);
    ASSERT_EQ(rects.size(), static_cast<std::size_t>(test.windows));
    // Whole columns times whole rows. A 1280 by 900 area takes 2 columns and 3 rows of 476 by 240,
    // so 6 windows fit and a case of 10 puts four of them below. A 300 by 200 area gives 0, which
    // turns the bottom check off.
    const int fitting = (test.client.width() / test.window.width()) * (test.client.height() / test.window.height());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rects[i].left(), 0);
        EXPECT_GE(rects[i].top(), 0);
        // A window wider than the area cannot stay within its right edge, as with 476 against 300;
        // such a case still has to keep its windows apart and at coordinates of 0 or more.
        if (test.window.width() <= test.client.width()) {
            // QRect::right() is left plus width minus 1, so the last column inside the area is
            // width - 1; bottom() follows the same rule below.
            EXPECT_LE(rects[i].right(), test.client.width() - 1) << "never beyond the right edge";
        }
        if (static_cast<int>(i) < fitting) {
            EXPECT_LE(rects[i].bottom(), test.client.height() - 1) << "the area is filled before going below it";
        }
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << "overlaps window " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileLayout,
                         ::testing::Values(LayoutCase{1, {476, 240}, {1280, 900}},
                                           LayoutCase{5, {476, 240}, {1280, 900}},
                                           LayoutCase{10, {476, 240}, {1280, 900}},
                                           LayoutCase{12, {476, 240}, {1024, 640}},
                                           LayoutCase{3, {476, 240}, {300, 200}}));

TEST(CascadeLayout, StepsDownAndRightAndStartsOverBeforeLeavingTheArea)
{
    const QSize window(400, 200);
    const QSize client(600, 330);
    const std::vector<QPoint> positions = afx::CascadePositions(std::vector<QSize>(8, window), client, 30);
    // Height is the limit here: the fifth window at 120 ends at 320 of 330, while a sixth at 150
    // would end at 350, so it goes back to the corner. The width would still have had room, 150 +
    // 400 being 550 of 600.
    const std::vector<QPoint> expected{{0, 0}, {30, 30}, {60, 60}, {90, 90}, {120, 120}, {0, 0}, {30, 30}, {60, 60}};
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(afx::NextCascadePosition(nullptr, QSize(900, 900), client, 30), QPoint(0, 0))
        << "a window larger than the area starts at its corner";
}

TEST(IconLayout, LinesIconsUpAlongTheBottomInRows)
{
    const std::vector<QPoint> positions = afx::IconPositions(std::vector<QSize>(5, QSize(160, 30)), QSize(500, 400));
    // Three icons of 160 fit across 500, taking 480. The first row sits at 400 - 30 = 370, and the
    // fourth icon starts a second row above it at 340.
    const std::vector<QPoint> expected{{0, 370}, {160, 370}, {320, 370}, {0, 340}, {160, 340}};
    EXPECT_EQ(positions, expected);
}

// ---- The program's windows -------------------------------------------------------

CDocument* Open(int index)
{
    return OpenScratchDocument("window" + std::to_string(index) + ".tst");
}

QWidget* MainWidget()
{
    return App().m_pMainWnd->GetWidget();
}

// Sets the geometry and lets the resulting layout events run, so that the client area has its real
// size before windows are placed in it. The ASSERT needs a void function and leaves only this
// helper, not the calling test.
void ShowMainWindowAt(QRect geometry)
{
    MainWidget()->setGeometry(geometry);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWidget()));
    QCoreApplication::processEvents();
}

std::vector<QRect> WindowRects()
{
    std::vector<QRect> rects;
    // The list comes in creation order by default, not stacking order, so an index means the same
    // window before and after a command that moves or raises windows.
    for (QMdiSubWindow* subWindow : MdiArea()->subWindowList())
        rects.push_back(subWindow->geometry());
    return rects;
}

QRect Viewport()
{
    // Starts at (0, 0) and leaves out the scroll bars. Sub-windows are children of the viewport,
    // so their geometry() is in the same coordinates and can be compared directly.
    return MdiArea()->viewport()->rect();
}

struct ArrangeCase {
    const char* name;
    UINT nID;
    int windows;
};

class Arrange : public ::testing::TestWithParam<ArrangeCase> {};

// Runs one Window menu command on freshly opened windows and compares sizes by index with those
// taken before it. Only tiling must avoid overlaps, and only cascading must stay above the bottom
// edge, since tiles that do not fit may continue below it.
TEST_P(Arrange, KeepsTheMainWindowAsItIsAndTheWindowsAtTheirSize)
{
    const ArrangeCase& test = GetParam();
    RunProgram({}, [&] {
        ShowMainWindowAt({20, 20, 760, 560});
        for (int i = 0; i < test.windows; ++i)
            Open(i);
        const QRect mainBefore = MainWidget()->geometry();
        std::vector<QSize> sizes;
        for (const QRect& rect : WindowRects())
            sizes.push_back(rect.size());

        App().MainFrame()->OnCommand(test.nID);
        QCoreApplication::processEvents();

        EXPECT_EQ(MainWidget()->geometry(), mainBefore);
        const std::vector<QRect> rects = WindowRects();
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rects[i].size(), sizes[i]);
            EXPECT_GE(rects[i].left(), 0);
            EXPECT_GE(rects[i].top(), 0);
            // The viewport is asked again after the command, because a scroll bar that appeared
            // would have narrowed it.
            EXPECT_LE(rects[i].right(), Viewport().right()) << "inside the client area's width";
            if (test.nID == afx::ID_WINDOW_TILE_HORZ) {
                for (std::size_t j = 0; j < i; ++j)
                    EXPECT_FALSE(rects[i].intersects(rects[j])) << "overlaps window " << j;
            }
            if (test.nID == afx::ID_WINDOW_CASCADE) {
                EXPECT_LE(rects[i].bottom(), Viewport().bottom());
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, Arrange,
                         ::testing::Values(ArrangeCase{"Tile5", afx::ID_WINDOW_TILE_HORZ, 5},
                                           ArrangeCase{"Tile10", afx::ID_WINDOW_TILE_HORZ, 10},
                                           ArrangeCase{"Cascade12", afx::ID_WINDOW_CASCADE, 12},
                                           ArrangeCase{"ArrangeIcons5", afx::ID_WINDOW_ARRANGE, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Places are checked relative to the previous window, not against a fixed step: each window is
// either back at the corner, counted as a wrap, or the same distance right as down from the one
// before.
TEST(NewWindows, AreCascadedInsideTheClientAreaAndWrapToTheTopLeft)
{
    RunProgram({}, [] {
        ShowMainWindowAt({20, 20, 700, 520});
        for (int i = 0; i < 12; ++i)
            Open(i);
        const std::vector<QRect> rects = WindowRects();
        int wraps = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(Viewport().contains(rects[i])) << "inside the client area";
            if (i == 0) {
                EXPECT_EQ(rects[i].topLeft(), QPoint(0, 0));
            } else if (rects[i].topLeft() == QPoint(0, 0)) {
                ++wraps;
            } else {
                const QPoint step = rects[i].topLeft() - rects[i - 1].topLeft();
                EXPECT_GT(step.x(), 0);
                EXPECT_EQ(step.x(), step.y()) << "down and right from the last";
            }
        }
        EXPECT_GE(wraps, 1) << "twelve windows do not fit in one cascade here";
    });
}

TEST(ScrollBars, AppearWheneverAWindowExtendsBeyondTheClientAreaAndReachIt)
{
    RunProgram({}, [] {
        ShowMainWindowAt({20, 20, 760, 560});
        Open(0);
        QCoreApplication::processEvents();
        EXPECT_FALSE(MdiArea()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(MdiArea()->verticalScrollBar()->isVisible());

        // The main window as large as the document window: its client area
        // is smaller by the bars and the menu.
        const QRect window = WindowRects().front();
        MainWidget()->resize(window.size());
        QCoreApplication::processEvents();
        EXPECT_EQ(MainWidget()->size(), window.size()) << "the user's size stays";
        QScrollBar* across = MdiArea()->horizontalScrollBar();
        QScrollBar* down = MdiArea()->verticalScrollBar();
        ASSERT_TRUE(across->isVisible());
        ASSERT_TRUE(down->isVisible());
        across->setValue(across->maximum());
        down->setValue(down->maximum());
        QCoreApplication::processEvents();
        // Scrolling moves the sub-windows within the viewport, so the geometry has to be read
        // anew. At both maximums the window's far corner must meet the viewport's.
        const QRect scrolled = WindowRects().front();
        EXPECT_EQ(scrolled.right(), Viewport().right()) << "the right edge can be scrolled to";
        EXPECT_EQ(scrolled.bottom(), Viewport().bottom()) << "the bottom edge can be scrolled to";
    });
}

// ---- Covered windows -------------------------------------------------------------

QMdiSubWindow* WidgetOf(CMDIChildWnd* child)
{
    return child ? qobject_cast<QMdiSubWindow*>(child->GetWidget()) : nullptr;
}

// The topmost window above `subWindow` that contains it, if any.
QMdiSubWindow* CoveringWindow(const QMdiSubWindow* subWindow)
{
    // Qt keeps sibling widgets in stacking order with the topmost last, so walking backwards until
    // `subWindow` meets just the windows above it. `subWindow` must not be null and must be a
    // child of the viewport.
    const QObjectList& stack = MdiArea()->viewport()->children();
    for (auto above = stack.rbegin(); above != stack.rend() && *above != subWindow; ++above)
        if (auto* over = qobject_cast<QMdiSubWindow*>(*above);
            over && !over->isHidden() && over->geometry().contains(subWindow->geometry()))
            return over;
    return nullptr;
}

std::vector<QMdiSubWindow*> CoveredWindows()
{
    std::vector<QMdiSubWindow*> covered;
    for (CMDIChildWnd* child : ChildFrames())
        if (QMdiSubWindow* subWindow = WidgetOf(child); CoveringWindow(subWindow))
            covered.push_back(subWindow);
    return covered;
}

// Covered windows are set aside at the turn of the event loop after a
// change, once everything that turn brought is done.
void Settle()
{
    // With a time limit, processEvents() also takes events posted while it runs, and returns when
    // none are left or after 100 ms.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

bool OnTop(const QMdiSubWindow* subWindow)
{
    return MdiArea()->viewport()->children().back() == subWindow;
}

// Follows covered windows through three ways back into view: activation, a move of the window
// above and its closing. Last comes a window hidden by the program, which must not return. The
// stages share one set of windows, so each looks up its covered window afresh.
TEST(CoveredWindows, ArePaintedNoMoreYetStayShownAndAreBackInViewWhenChosenOrUncovered)
{
    RunProgram({}, [] {
        ShowMainWindowAt({20, 20, 700, 520});
        constexpr int kWindows = 12;
        for (int i = 0; i < kWindows; ++i)
            Open(i);
        Settle();
        const std::vector<QMdiSubWindow*> covered = CoveredWindows();
        ASSERT_FALSE(covered.empty()) << "twelve cascaded windows start over on top of the first ones";
        for (const QMdiSubWindow* subWindow : covered)
            EXPECT_FALSE(subWindow->isVisible()) << "left out of Qt's painting";

        // Ctrl+F6 goes through every window, covered or not, each brought
        // into view on top.
        std::set<QMdiSubWindow*> visited;
        // As many steps as windows is one full round; the set ends up with twelve entries only if
        // no window came up twice or was skipped.
        for (int i = 0; i < kWindows; ++i) {
            App().MainFrame()->MDINext();
            Settle();
            QMdiSubWindow* active = WidgetOf(App().MainFrame()->MDIGetActive());
            ASSERT_NE(active, nullptr);
            visited.insert(active);
            EXPECT_TRUE(active->isVisible());
            EXPECT_TRUE(OnTop(active));
        }
        EXPECT_EQ(visited.size(), static_cast<std::size_t>(kWindows));

        // Uncovered by a move of the window over it, or by its closing: in
        // view at once, so that the same paint shows it.
        QMdiSubWindow* under = CoveredWindows().front();
        QMdiSubWindow* over = CoveringWindow(under);
        over->move(over->pos() + QPoint(over->width() / 2, 0));
        // Checked before Settle(): uncovering has to take effect within the move itself, whereas
        // covering may wait for the event loop.
        EXPECT_TRUE(under->isVisible()) << "uncovered by a move";
        Settle();
        // The move and the settling after it changed which windows are covered, so the earlier
        // pair no longer serves.
        under = CoveredWindows().front();
        over = CoveringWindow(under);
        // The window's HWND is its widget pointer, which leads back to the CWnd. `over` is not
        // used after this, as closing may destroy it.
        CWnd::FromHandlePermanent(reinterpret_cast<HWND>(over))->SendMessage(WM_CLOSE);
        EXPECT_TRUE(under->isVisible()) << "uncovered by a closing";
        Settle();

        // A covered window the program hides stays hidden when the windows
        // over it go, and is no more among those Ctrl+F6 goes through.
        QMdiSubWindow* hidden = CoveredWindows().front();
        hidden->hide();
        // Cascading moves the other windows, which would bring a merely covered window back; this
        // one was hidden explicitly, which isHidden() tells apart.
        App().MainFrame()->OnCommand(afx::ID_WINDOW_CASCADE);
        Settle();
        EXPECT_TRUE(hidden->isHidden());
        // One window closed and one hidden leave ten to go through, so twelve steps make more than
        // a full round.
        for (int i = 0; i < kWindows; ++i) {
            App().MainFrame()->MDINext();
            EXPECT_NE(WidgetOf(App().MainFrame()->MDIGetActive()), hidden);
        }
    });
}

} // namespace
} // namespace testapp
