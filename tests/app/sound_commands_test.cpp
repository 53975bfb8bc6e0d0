// Sound > Play All and Stop All: each document window is visited once, in
// the MDI activation order, and its view's Play or Stop runs with that
// view's own Loop box; the walk ends with the window it started from
// active. With no document they do nothing, and their buttons stay enabled.
#include "tests/app/tone_level.h"
#include "tests/support/corvale_session.h"
#include "tests/support/scratch_files.h"

#include "afx/bars.h"
#include "afx/mdichild.h"
#include "app/corvale_app.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "platform/afx/mdiarea.h"
#include "res/resource.h"
#include "testkit/sound/wavefile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace apptest {
namespace {

using testsupport::CorvaleSession;
using testsupport::ScratchPath;
using testsupport::WriteScratchTone;

using testkit::RmsDb;
using testkit::StereoSignal;

// A playing fixture tone is about -9 dB at its frequency on each channel.
constexpr double kHeardDb = -20;
constexpr double kSilenceDb = -60;
// A stopped sound fades out over about a millisecond.
constexpr double kFadeOutSeconds = 0.02;

struct Tone {
    const char* file;
    double hz;
    bool bLoop;
};

// Three tones apart from one another and from each other's harmonics.
constexpr Tone kTones[] = {
    {"low.wav", 500, true},
    {"middle.wav", 1100, false},
    {"high.wav", 1700, true},
};

void CheckLoop(CCorvaleView& view, bool bLoop)
{
    qobject_cast<QAbstractButton*>(view.GetDlgItem(IDC_LOOP)->GetWidget())->setChecked(bLoop);
}

bool Silent(const StereoSignal& heard)
{
    return RmsDb(heard.left) < kSilenceDb && RmsDb(heard.right) < kSilenceDb;
}

DWORD StatusOf(const CCorvaleView& view)
{
    DWORD dwStatus = 0xFFFF;
    view.GetDocument()->m_pSound->m_pBuffer->GetStatus(&dwStatus);
    return dwStatus;
}

CToolBar& ToolBar(const CorvaleSession& session)
{
    return dynamic_cast<CToolBar&>(*session.MainFrame().GetControlBar(AFX_IDW_TOOLBAR));
}

TEST(PlayAll, StartsEveryWindowWithItsOwnLoopBoxAndEndsOnTheWindowItStartedFrom)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        for (const Tone& tone : kTones) {
            CCorvaleView* view = session.Open(WriteScratchTone(tone.file, tone.hz, 0.3));
            ASSERT_NE(view, nullptr);
            CheckLoop(*view, tone.bLoop);
        }
        const std::vector<CMDIChildWnd*> windows = session.Windows();
        ASSERT_EQ(windows.size(), 3U);
        windows[1]->MDIActivate();

        std::vector<QMdiSubWindow*> activated;
        const QMetaObject::Connection watch =
            QObject::connect(session.MainFrame().GetMDIArea(), &afx::MdiArea::activeWindowChanged,
                             [&activated](QMdiSubWindow* subWindow) { activated.push_back(subWindow); });
        session.MainFrame().OnCommand(ID_SOUND_PLAYALL);
        QObject::disconnect(watch);

        EXPECT_EQ(session.MainFrame().MDIGetActive(), windows[1]);
        const std::vector<QMdiSubWindow*> walk{qobject_cast<QMdiSubWindow*>(windows[2]->GetWidget()),
                                               qobject_cast<QMdiSubWindow*>(windows[0]->GetWidget()),
                                               qobject_cast<QMdiSubWindow*>(windows[1]->GetWidget())};
        EXPECT_EQ(activated, walk) << "each window became active once, in activation order";

        const StereoSignal together = session.Listen(0.2);
        for (const Tone& tone : kTones) {
            EXPECT_GT(ToneLevelDb(together.left, tone.hz), kHeardDb) << tone.file;
            EXPECT_GT(ToneLevelDb(together.right, tone.hz), kHeardDb) << tone.file;
        }

        // The 0.3 s tones have ended once; only the looping ones go on.
        const StereoSignal later = session.Listen(0.4).Slice(0.2, 0.2);
        for (const Tone& tone : kTones) {
            const double level = ToneLevelDb(later.left, tone.hz);
            if (tone.bLoop)
                EXPECT_GT(level, kHeardDb) << tone.file << " loops";
            else
                EXPECT_LT(level, kSilenceDb) << tone.file << " played once";
        }
        EXPECT_TRUE(session.Messages().empty());
    });
}

TEST(StopAll, StopsWhatPlaysAndShowsNoMessageForTheRest)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        std::vector<CCorvaleView*> views;
        for (const Tone& tone : kTones) {
            views.push_back(session.Open(WriteScratchTone(tone.file, tone.hz, 2.0)));
            ASSERT_NE(views.back(), nullptr);
            CheckLoop(*views.back(), tone.bLoop);
        }
        // A document whose file holds no sound has no buffer to stop.
        const std::string notes = ScratchPath("notes.txt");
        testkit::WriteFile(notes, {'n', 'o', 't', 'e', 's'});
        ASSERT_NE(session.Open(notes), nullptr);
        session.ClearMessages();
        views[0]->OnPlay();
        views[2]->OnPlay();
        ASSERT_GT(ToneLevelDb(session.Listen(0.1).left, kTones[0].hz), kHeardDb);
        CMDIChildWnd* active = session.MainFrame().MDIGetActive();

        session.MainFrame().OnCommand(ID_SOUND_STOPALL);

        EXPECT_TRUE(Silent(session.Listen(0.2).Slice(kFadeOutSeconds, 0.15)));
        EXPECT_TRUE(session.Messages().empty());
        EXPECT_EQ(session.MainFrame().MDIGetActive(), active);
        for (CCorvaleView* view : views)
            EXPECT_EQ(StatusOf(*view), 0U);
    });
}

TEST(PlayAllAndStopAll, WithNoDocumentDoNothingShowNothingAndStayEnabled)
{
    CorvaleSession::Run([](CorvaleSession& session) {
        CToolBar& bar = ToolBar(session);
        theApp.OnIdle(0);
        for (const UINT nID : {ID_SOUND_PLAYALL, ID_SOUND_STOPALL}) {
            QAction* button = bar.GetButton(nID);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isEnabled()) << nID;
            button->trigger();
        }
        EXPECT_TRUE(session.Messages().empty());
        EXPECT_TRUE(session.Windows().empty());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(Silent(session.Listen(0.1)));
    });
}

} // namespace
} // namespace apptest
