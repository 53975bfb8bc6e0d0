// What opening the Window menu costs with many document windows open: the
// real program in-process, with 10, 100, 1,000 and 10,000 wave files open,
// each in its own window, and the Window menu opened, laid out, drawn and
// closed again, as it is and with another window made active before each
// opening. The goal: the same cost with 10,000 windows as with 10 (each
// count in a fresh process of its own, in the same run). Baselines in the
// same process: a plain menu holding the same items with nothing to update
// (the least any Window menu costs), and a menu that lists every open
// window, built anew each time it opens (how the list was kept before).
#include "bench/support/benchmark_main.h"
#include "bench/support/clocks.h"
#include "bench/support/figure_table.h"
#include "bench/support/in_process_program.h"
#include "bench/support/options.h"
#include "bench/support/paired_trials.h"
#include "bench/support/private_home.h"
#include "bench/support/self_run.h"
#include "testkit/sound/wavefile.h"

#include "app/main_frame.h"
#include "platform/afx/mdiarea.h"
#include "platform/afx/windowmenu.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtGlobal>

#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

using namespace bench;

// The most the menu may cost with many windows open against its cost with
// the fewest.
constexpr double kRatioGoal = 1.5;
constexpr std::uint32_t kRate = 44100;

struct Trial {
    int windows = 0;
    double openAllSeconds = 0;
    double menu = 0;        // seconds per opening, median
    double plain = 0;       // the same items, nothing to update
    double changed = 0;     // the menu after another window became active
    double everyWindow = 0; // every window listed, rebuilt at each opening
    double menuRatio = 0;   // median of the rounds' ratios to the plain menu
    double changedRatio = 0;
    double everyWindowRatio = 0;
};

std::string Format(const Trial& t)
{
    std::ostringstream line;
    line << t.windows << ' ' << t.openAllSeconds << ' ' << t.menu << ' ' << t.plain << ' ' << t.changed << ' '
         << t.everyWindow << ' ' << t.menuRatio << ' ' << t.changedRatio << ' ' << t.everyWindowRatio;
    return line.str();
}

Trial Parse(const std::string& line)
{
    Trial t;
    std::istringstream(line) >> t.windows >> t.openAllSeconds >> t.menu >> t.plain >> t.changed >> t.everyWindow >>
        t.menuRatio >> t.changedRatio >> t.everyWindowRatio;
    return t;
}

QMenu& WindowPopup(const CMainFrame& frame)
{
    for (QMenu* popup : frame.GetMenuBarPopups())
        if (popup->title() == QLatin1String("&Window"))
            return *popup;
    throw std::runtime_error("no Window menu");
}

// Opens the menu as the menu bar does, lets it draw, and closes it; runs
// `before` ahead of each opening, outside the time measured.
double SecondsPerOpening(QMenu& menu, int openings, const std::function<void()>& before = {})
{
    double seconds = 0;
    for (int i = 0; i < openings; ++i) {
        if (before)
            before();
        const double start = ThreadCpuSeconds();
        menu.popup(QPoint(20, 20));
        menu.repaint();
        menu.hide();
        seconds += ThreadCpuSeconds() - start;
    }
    return seconds / openings;
}

// A menu of the same items as `model` shows once open, with nothing to
// update when it opens.
std::unique_ptr<QMenu> PlainCopy(QMenu& model, QWidget* parent)
{
    model.popup(QPoint(20, 20));
    model.hide();
    auto copy = std::make_unique<QMenu>(model.title(), parent);
    for (const QAction* action : model.actions()) {
        if (action->isSeparator()) {
            copy->addSeparator();
            continue;
        }
        QAction* item = copy->addAction(action->text());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
        item->setStatusTip(action->statusTip());
    }
    return copy;
}

// The Window menu's own items and, rebuilt each time it opens, one entry
// for every open window.
std::unique_ptr<QMenu> EveryWindowMenu(QMenu& model, QWidget* parent, afx::MdiArea& area)
{
    auto menu = std::make_unique<QMenu>(model.title(), parent);
    for (const QAction* action : model.actions()) {
        if (action->isSeparator())
            break;
        menu->addAction(action->text());
    }
    const auto ownItems = menu->actions().size();
    QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(), [&area, list = menu.get(), ownItems] {
        const QList<QAction*> actions = list->actions();
        for (qsizetype i = ownItems; i < actions.size(); ++i) {
            list->removeAction(actions[i]);
            delete actions[i];
        }
        list->addSeparator();
        int number = 1;
        for (QMdiSubWindow* subWindow : area.subWindowList()) {
            QAction* item = list->addAction(QStringLiteral("&%1 %2").arg(number++).arg(subWindow->windowTitle()));
            item->setCheckable(true);
            item->setChecked(subWindow == area.ActiveWindow());
        }
    });
    return menu;
}

Trial MeasureWith(int windows, int rounds)
{
    Trial trial;
    trial.windows = windows;
    const PrivateHome home;
    InProcessProgram::Run([&](InProcessProgram& program) {
        const auto tone = testkit::SineSamples16(440.0, 0.01, kRate);
        std::vector<std::string> files;
        for (int i = 0; i < windows; ++i) {
            files.push_back(home.File("take" + std::to_string(i + 1) + ".wav").string());
            testkit::WriteWave(files.back(), {1, 1, kRate, 2, 16}, tone);
        }
        const double start = WallSeconds();
        for (const std::string& file : files)
            if (!program.Open(file))
                throw std::runtime_error("could not open " + file);
        trial.openAllSeconds = WallSeconds() - start;

        CMainFrame& frame = program.MainFrame();
        QMenu& menu = WindowPopup(frame);
        afx::MdiArea& area = *frame.GetMDIArea();
        const std::unique_ptr<QMenu> plain = PlainCopy(menu, frame.GetWidget());
        const std::unique_ptr<QMenu> everyWindow = EveryWindowMenu(menu, frame.GetWidget(), area);
        if (menu.actions().size() != plain->actions().size() || !menu.actions().back()->text().startsWith("&More"))
            throw std::runtime_error("the Window menu does not end in More Windows...");

        // Before each opening the active window changes, between the first
        // and one of those beyond the ninth in turn: the check moves and the
        // ninth entry names another window every time, whatever the count.
        const QList<QMdiSubWindow*> windowsInOrder = area.subWindowList();
        const qsizetype beyondNinth = windowsInOrder.size() - afx::kWindowMenuEntries;
        if (beyondNinth < 1)
            throw std::runtime_error("the benchmark needs ten windows at least");
        qsizetype step = 0;
        const auto activateAnother = [&] {
            const qsizetype index = step % 2 == 0 ? 0 : afx::kWindowMenuEntries + step / 2 % beyondNinth;
            area.Activate(windowsInOrder[index], true);
            ++step;
        };

        const int openings = 50;
        const int everyWindowOpenings = std::max(1, 5000 / windows);
        const auto costs = RunRounds(rounds, {
                                                 [&] { return SecondsPerOpening(menu, openings); },
                                                 [&] { return SecondsPerOpening(*plain, openings); },
                                                 [&] { return SecondsPerOpening(menu, openings, activateAnother); },
                                                 [&] { return SecondsPerOpening(*everyWindow, everyWindowOpenings); },
                                             });
        trial.menu = Median(costs[0]);
        trial.plain = Median(costs[1]);
        trial.changed = Median(costs[2]);
        trial.everyWindow = Median(costs[3]);
        trial.menuRatio = MedianRatio(costs[0], costs[1]);
        trial.changedRatio = MedianRatio(costs[2], costs[1]);
        trial.everyWindowRatio = MedianRatio(costs[3], costs[1]);
    });
    return trial;
}

std::string Micro(double seconds)
{
    return Quantity(seconds * 1e6, "us CPU");
}

int RunBenchmark(const Options& options)
{
    const int rounds = static_cast<int>(options.Number("rounds", 7));
    std::vector<Trial> trials;
    for (const int windows : options.Integers("windows", {10, 100, 1000, 10000}))
        trials.push_back(Parse(RunSelf({"--trial=" + std::to_string(windows), "--rounds=" + std::to_string(rounds)})));

    FigureTable table("Window menu: opening it with many document windows open");
    for (const Trial& t : trials) {
        const std::string count = std::to_string(t.windows) + " windows: ";
        table.Add({.name = count + "Window menu",
                   .measured = Micro(t.menu),
                   .baseline = "plain menu: " + Micro(t.plain),
                   .ratio = t.menuRatio,
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Add({.name = count + "Window menu, another window active each time",
                   .measured = Micro(t.changed),
                   .baseline = "plain menu: " + Micro(t.plain),
                   .ratio = t.changedRatio,
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
        table.Add({.name = count + "every window listed, as before",
                   .measured = Micro(t.everyWindow),
                   .baseline = "plain menu: " + Micro(t.plain),
                   .ratio = t.everyWindowRatio,
                   .goalValue = std::nullopt,
                   .goal = std::nullopt});
    }
    const Trial& fewest = trials.front();
    for (const Trial& t : trials) {
        if (&t == &fewest)
            continue;
        const std::string against = " vs " + std::to_string(fewest.windows) + " windows";
        const std::string count = std::to_string(t.windows) + " windows";
        table.Add({.name = "Window menu at " + count + against,
                   .measured = Micro(t.menu),
                   .baseline = std::to_string(fewest.windows) + " windows: " + Micro(fewest.menu),
                   .ratio = t.menu / fewest.menu,
                   .goalValue = t.menu / fewest.menu,
                   .goal = Goal::AtMost(kRatioGoal)});
        table.Add({.name = "Another window active each time, at " + count + against,
                   .measured = Micro(t.changed),
                   .baseline = std::to_string(fewest.windows) + " windows: " + Micro(fewest.changed),
                   .ratio = t.changed / fewest.changed,
                   .goalValue = t.changed / fewest.changed,
                   .goal = Goal::AtMost(kRatioGoal)});
    }
    std::string opened = "time to open the windows (one wave file of 10 ms each, File > Open's path):";
    for (const Trial& t : trials)
        opened += " " + std::to_string(t.windows) + ": " + Quantity(t.openAllSeconds, "s") + ";";
    table.Note(opened);
    table.Note("each opening: popup, drawn, hidden; the Window menu updates its commands and its list of windows "
               "as it opens; plain menu: a menu of the same items with nothing to update; every window listed: the "
               "list rebuilt from all the windows at each opening, as the menu did before; the figures across window "
               "counts come from separate processes");
    PrintReport(table, std::cout);
    return 0;
}

int RunWith(const Options& options)
{
    const int trial = static_cast<int>(options.Number("trial", 0));
    if (trial == 0)
        return RunBenchmark(options);
    std::cout << Format(MeasureWith(trial, static_cast<int>(options.Number("rounds", 7)))) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt's offscreen platform says at every opening that it cannot grab the
    // keyboard or raise the menu.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            qt_message_output(type, context, message);
    });
    return bench::BenchmarkMain("window menu", argc, argv, RunWith);
}
