/*
 * Opens the missing windows, collects their sound buffers once, and times two ways of starting
 * them all: the main frame's command and direct Play calls. Both ways stop the sounds before they
 * return, so the next one starts from silence. A last Play All is rendered to obtain the count and
 * the mix level.
 */
#include "bench/controls/play_all.h"

#include "bench/controls/control_checks.h"

#include "afx/mdichild.h"
#include "app/main_frame.h"
#include "docview/corvale_view.h"
#include "res/resource.h"

#include "bench/support/clocks.h"
#include "bench/support/paired_trials.h"
#include "testkit/sound/wavefile.h"

#include <stdexcept>

namespace bench {

namespace {

// The pointers are borrowed from the documents, so they are good only while those windows stay
// open.
std::vector<CSoundBuffer*> SoundsOf(const InProcessProgram& program)
{
    std::vector<CSoundBuffer*> sounds;
    for (CMDIChildWnd* window : program.Windows())
        if (CCorvaleView* view = InProcessProgram::ViewOf(window))
            sounds.push_back(view->GetDocument()->m_pSound.get());
    return sounds;
}

// A sound without a buffer, or whose status cannot be read, counts as not playing; waiting for it
// to play ends in TimeUntil's exception.
int CountPlaying(const std::vector<CSoundBuffer*>& sounds)
{
    int playing = 0;
    for (CSoundBuffer* sound : sounds) {
        DWORD status = 0;
        if (sound->m_pBuffer && SUCCEEDED(sound->m_pBuffer->GetStatus(&status)) && (status & DSBSTATUS_PLAYING))
            ++playing;
    }
    return playing;
}

void StopEverything(const std::vector<CSoundBuffer*>& sounds)
{
    for (CSoundBuffer* sound : sounds)
        sound->Stop();
}

// Opens tone files until `windows` document windows are open.
void OpenWindows(InProcessProgram& program, const PrivateHome& home, int windows)
{
    // Counts on from the windows already open, so asking for 25, 50 and then 100 adds 25, 25 and
    // 50. The index also sets the pitch: file 24 is a 440 Hz tone.
    for (int i = static_cast<int>(program.Windows().size()); i < windows; ++i) {
        const auto path = home.File("tone" + std::to_string(i) + ".wav");
        testkit::WriteToneWave(path,
                               {.channels = 1, .sampleRate = 44100, .frequency = 200.0 + 10.0 * i, .amplitude = 0.01},
                               2 * 44100 * 2);
        if (!program.Open(path.string()))
            throw std::runtime_error("cannot open " + path.string());
    }
}

} // namespace

PlayAllFigures MeasurePlayAll(InProcessProgram& program, const PrivateHome& home, int windows, int rounds)
{
    OpenWindows(program, home, windows);
    const std::vector<CSoundBuffer*> sounds = SoundsOf(program);
    // A window without a view is left out of the list, which shows up here as a count that is too
    // small.
    if (static_cast<int>(sounds.size()) != windows)
        throw std::runtime_error("expected " + std::to_string(windows) + " windows");

    PlayAllFigures figures;
    figures.windows = windows;
    CMainFrame& frame = program.MainFrame();
    const int all = windows;
    const auto costs = RunRounds(
        rounds, {
                    [&] {
                        const double start = WallSeconds();
                        frame.OnCommand(ID_SOUND_PLAYALL);
                        const double took = TimeUntil(start, [&] { return CountPlaying(sounds) == all; });
                        const double stopping = WallSeconds();
                        frame.OnCommand(ID_SOUND_STOPALL);
                        // Stopping is timed apart from the returned figure and also leaves the
                        // sounds silent for the next way.
                        figures.stopAll.push_back(TimeUntil(stopping, [&] { return CountPlaying(sounds) == 0; }));
                        return took;
                    },
                    [&] {
                        const double start = WallSeconds();
                        for (CSoundBuffer* sound : sounds)
                            sound->Play(0);
                        // Read before the sounds are stopped, so stopping is not charged to Play.
                        const double took = WallSeconds() - start;
                        StopEverything(sounds);
                        return took;
                    },
                });
    figures.playAll = costs[0];
    figures.directPlay = costs[1];

    // Heard: after one more Play All, every window's sound is in the mix.
    frame.OnCommand(ID_SOUND_PLAYALL);
    // Counted without waiting: a sound not yet playing when the command returns is missing from
    // the figure.
    figures.playing = CountPlaying(sounds);
    figures.levelDb = LevelDb(program.Render(kListenFrames));
    StopEverything(sounds);
    return figures;
}

} // namespace bench
