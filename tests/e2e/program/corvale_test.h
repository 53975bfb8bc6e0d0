// The base of the end-to-end tests that drive Corvale as a person does:
// wave files made for the test, the program started with them, the main
// window, the controls of the one open document window at their places on
// the screen, and the menu commands.
//
// Sound takes a while from an action to the recording, the first sound of
// a run the longest: tests find what they measure in the recording itself
// wherever they can, and otherwise measure only after these delays.
#pragma once

#include "testkit/harness/window_titles.h"
#include "tests/e2e/program_fixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// Longest time from the first Play of a run to its sound in the recording.
constexpr Seconds kFirstSoundDelay(2.0);
// Longest time from a change to a sound already heard (a slider released,
// Stop) to its effect in the recording.
constexpr Seconds kChangeDelay(0.5);

class CorvaleTest : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;

    // A sine of `frequency` Hz lasting `seconds`, half of full scale, mono,
    // 16 bits at 44.1 kHz, written into the test's artifact folder.
    std::filesystem::path WriteTone(const std::string& fileName, double frequency, double seconds);

    // Starts the program with the first file on its command line and opens
    // the others in it as the desktop would, one after the other; returns
    // once the main window shows the last one.
    WindowId StartWith(const std::vector<std::filesystem::path>& files);
    // Opens `file` in the running program as the desktop would.
    void OpenAlso(const std::filesystem::path& file);
    // Asks for `file` through File > Open, typing its path into the Open
    // dialog; the program then opens it (or shows a message).
    void OpenThroughMenu(const std::filesystem::path& file);
    // Waits for the main window to show `documentTitle` as the active
    // document (or no document, when empty).
    WindowId WaitForMainWindow(const std::string& documentTitle = {});
    // The same for any active document whose title matches the regular
    // expression `documentPattern`.
    WindowId WaitForMainWindowMatching(const std::string& documentPattern);

    // Finds the only open document window's form; call before using a
    // control.
    void LocateForm();
    Point ControlCenter(int id) const;
    void ClickControl(int id);
    enum class SliderEnd { Minimum, Maximum };
    // Drags a slider's thumb from the middle of its channel (where the
    // value 0 of its range puts it) past the given end and releases it
    // there.
    void DragSliderFromMiddleTo(int id, SliderEnd end);
    // Sets a 3D position or velocity slider standing at 0 to `value` (in
    // hundredths of a unit) exactly, as a person does with
    // the keyboard: a click on its thumb gives it the focus, the arrow keys
    // move it one step each, and a click on the thumb where it then stands
    // releases it there.
    void SetSliderWithKeys(int id, int value);

    // A menu command by its mnemonics, e.g. {"alt+s", "p"}, given to the
    // main window.
    void MenuCommand(const std::vector<std::string>& keys);
    void PlayAll() { MenuCommand({"alt+s", "p"}); }
    void StopAll() { MenuCommand({"alt+s", "s"}); }
    void CloseActiveDocument() { MenuCommand({"alt+f", "c"}); }

    // Listening in parts: StartListening() starts the recording, each
    // Listen() marks the sound of the `length` after `delay` from now (and
    // waits until it is over), and HeardParts() ends the recording and cuts
    // out the marked parts, in order.
    void StartListening();
    void Listen(Seconds delay = Seconds(0), Seconds length = Seconds(1));
    // The same, the part starting once the latest sound in the recording is
    // what `heard` looks for: a tone playing (Sounding), or nothing
    // (Silent). A failure when it never is.
    void ListenOnceHeard(bool (*heard)(const Recording& latest), Seconds length = Seconds(1));
    static bool Sounding(const Recording& latest);
    static bool Silent(const Recording& latest);
    // Where in what `recorder` has recorded so far the latest sound is what
    // `heard` looks for, once it is; none when it never is.
    static std::optional<double> HeardAt(const Recorder& recorder, bool (*heard)(const Recording& latest));
    std::vector<Recording> HeardParts();

    // Waits, without looking at anything.
    static void Wait(Seconds time);

    WindowId m_mainWindow = 0;
    Point m_form;

private:
    struct Part {
        double from;
        double length;
    };

    int m_handOffs = 0;
    std::unique_ptr<Recorder> m_listening;
    std::vector<Part> m_parts;
};

} // namespace e2e
