/*
 * Drives the program through keyboard and mouse input, and judges the result by window titles and
 * by the recorded sound. Each wait for a title stores the window it found in m_mainWindow, which
 * menu commands, key input and the search for the form then use. LocateForm() has to run before
 * any control is clicked or dragged, because control positions are offsets from m_form. Listening
 * starts with StartListening(), gathers marked spans in m_parts, and ends with HeardParts(), which
 * cuts them from the finished recording.
 */
#include "tests/e2e/program/corvale_test.h"

#include "docview/slider_units.h"
#include "testkit/harness/program_handoff.h"
#include "testkit/harness/window_titles.h"
#include "testkit/sound/wavefile.h"
#include "tests/e2e/program/form_locator.h"
#include "tests/e2e/program/mixer_form_layout.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace e2e {

namespace {

constexpr std::uint32_t kToneRate = 44100;
const std::string kMainTitle = "Corvale Ver 2.0";

// How much of the latest sound ListenOnceHeard judges, how often it looks,
// and how long it looks before it gives up (only when something is wrong).
constexpr Seconds kLatestSound(0.1);
constexpr auto kHearingInterval = std::chrono::milliseconds(20);
constexpr Seconds kHearingPatience(20);
// The least RMS of a tone that plays, and the most of a silence: a tone of
// the tests' files is about 0.25, nothing playing is 0.
constexpr double kSoundingRms = 0.05;
constexpr double kSilentRms = 1e-4;

// How far past a slider's end its thumb is dragged, in dialog units: well
// beyond the channel, still inside the form.
constexpr int kPastEndDlu = 10;

// The sliders' thumb: inside a focus margin of 2 pixels, half the
// slider's thickness long, travelling the rest of its length from the
// slider's minimum to its maximum.
constexpr int kSliderFocusMargin = 2;

} // namespace

std::filesystem::path CorvaleTest::WriteTone(const std::string& fileName, double frequency, double seconds)
{
    const auto path = m_artifacts / fileName;
    testkit::WriteWave(path, {1, 1, kToneRate, 2, 16}, testkit::SineSamples16(frequency, seconds, kToneRate));
    return path;
}

WindowId CorvaleTest::StartWith(const std::vector<std::filesystem::path>& files)
{
    if (files.empty()) {
        StartProgram();
        return WaitForMainWindow();
    }
    StartProgram({files.front().string()});
    // The first file's title must show before the next file is handed over, so that a running
    // program is there to receive it.
    WaitForMainWindow(files.front().filename().string());
    for (std::size_t i = 1; i < files.size(); ++i)
        OpenAlso(files[i]);
    return m_mainWindow;
}

void CorvaleTest::OpenAlso(const std::filesystem::path& file)
{
    // The counter gives each hand-off its own log path, second-start-1, second-start-2 and so on.
    const auto logs = m_artifacts / ("second-start-" + std::to_string(++m_handOffs));
    OpenInRunningProgram(m_display, ProgramPath(), file, m_sound.ClientEnvironment(), logs);
    WaitForMainWindow(file.filename().string());
}

// Returns right after Return is pressed, without waiting for a title, since a message may come
// instead of the document; m_mainWindow stays as it was.
void CorvaleTest::OpenThroughMenu(const std::filesystem::path& file)
{
    MenuCommand({"ctrl+o"});
    const WindowId dialog = m_program->WaitForWindow(ExactTitle("Open"));
    m_input.Focus(dialog);
    m_input.Type(file.string());
    m_input.Key("Return");
}

WindowId CorvaleTest::WaitForMainWindow(const std::string& documentTitle)
{
    const std::string title = documentTitle.empty() ? kMainTitle : kMainTitle + " - " + documentTitle;
    m_mainWindow = m_program->WaitForWindow(ExactTitle(title));
    return m_mainWindow;
}

WindowId CorvaleTest::WaitForMainWindowMatching(const std::string& documentPattern)
{
    // The parentheses keep an alternation such as low\.wav|high\.wav behind the common title
    // prefix; without them, ^ and $ would each bind to one alternative only. documentPattern goes
    // in unescaped, so callers escape literal names.
    std::string pattern = "^";
    pattern += EscapedForPattern(kMainTitle + " - ");
    pattern += "(" + documentPattern + ")$";
    m_mainWindow = m_program->WaitForWindow(pattern);
    return m_mainWindow;
}

void CorvaleTest::LocateForm()
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    const MixerFormLayout& layout = MixerFormLayout::Get();
    m_form = e2e::LocateForm(m_display, m_mainWindow, layout.Width(), layout.Height());
}

Point CorvaleTest::ControlCenter(int id) const
{
    const Point center = MixerFormLayout::Get().Control(id).Center();
    return {m_form.x + center.x, m_form.y + center.y};
}

void CorvaleTest::ClickControl(int id)
{
    m_input.Click(ControlCenter(id));
}

void CorvaleTest::DragSliderFromMiddleTo(int id, SliderEnd end)
{
    const MixerFormLayout& layout = MixerFormLayout::Get();
    const PixelRect& slider = layout.Control(id);
    const Point from = ControlCenter(id);
    Point to = from;
    if (layout.IsVerticalSlider(id)) {
        const int past = layout.ToPixelsY(kPastEndDlu);
        // Screen y grows downwards and a vertical slider's maximum is at its bottom, which is also
        // why a positive value is keyed with Down in SetSliderWithKeys().
        to.y = m_form.y + (end == SliderEnd::Maximum ? slider.y + slider.height + past : slider.y - past);
    } else {
        const int past = layout.ToPixelsX(kPastEndDlu);
        to.x = m_form.x + (end == SliderEnd::Maximum ? slider.x + slider.width + past : slider.x - past);
    }
    m_input.Drag(from, to);
}

void CorvaleTest::SetSliderWithKeys(int id, int value)
{
    const MixerFormLayout& layout = MixerFormLayout::Get();
    const PixelRect& slider = layout.Control(id);
    const bool vertical = layout.IsVerticalSlider(id);
    ClickControl(id);
    m_input.Focus(m_mainWindow);
    if (value != 0)
        m_input.KeyRepeated(value > 0 ? (vertical ? "Down" : "Right") : (vertical ? "Up" : "Left"), std::abs(value));

    // Works out where the thumb stands after the keys. A vertical slider 24 wide and 105 high
    // gives length 101, thickness 20, thumbLength 11 and travel 90; a value midway in the range
    // gives offset 45, so the click lands 2 + 45 + 5 = 52 pixels below the slider's top.
    const int length = (vertical ? slider.height : slider.width) - 2 * kSliderFocusMargin;
    const int thickness = (vertical ? slider.width : slider.height) - 2 * kSliderFocusMargin;
    const int thumbLength = thickness / 2 + 1;
    const int travel = length - thumbLength;
    const int offset =
        static_cast<int>(std::lround(double(value - kSlider3DMin) * travel / (kSlider3DMax - kSlider3DMin)));
    const int along = kSliderFocusMargin + offset + thumbLength / 2;
    Point thumb = ControlCenter(id);
    if (vertical)
        thumb.y = m_form.y + slider.y + along;
    else
        thumb.x = m_form.x + slider.x + along;
    m_input.Click(thumb);
}

void CorvaleTest::MenuCommand(const std::vector<std::string>& keys)
{
    m_input.Focus(m_mainWindow);
    for (const std::string& key : keys)
        m_input.Key(key);
}

void CorvaleTest::StartListening()
{
    m_listening = StartRecording();
    // Marked spans count in seconds from the start of their recording, so those of an earlier one
    // mean nothing in the new one.
    m_parts.clear();
}

void CorvaleTest::Listen(Seconds delay, Seconds length)
{
    Wait(delay);
    // The start is read after the delay and before the wait, so the span covers the sound made
    // while this call sleeps.
    m_parts.push_back({m_listening->Elapsed(), length.count()});
    Wait(length);
}

std::optional<double> CorvaleTest::HeardAt(const Recorder& recorder, bool (*heard)(const Recording& latest))
{
    const auto deadline = std::chrono::steady_clock::now() + kHearingPatience;
    for (;;) {
        const Recording soFar = recorder.SoFar();
        const double now = soFar.Duration();
        if (heard(soFar.Slice(now - kLatestSound.count(), now)))
            return now;
        // Checked after the sound is judged, so at least one look is taken however late it is.
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kHearingInterval);
    }
}

void CorvaleTest::ListenOnceHeard(bool (*heard)(const Recording& latest), Seconds length)
{
    const std::optional<double> from = HeardAt(*m_listening, heard);
    if (!from)
        ADD_FAILURE() << "not heard in " << kHearingPatience.count() << " s";
    // A part is added even after a failure, so that tests indexing HeardParts() still find later
    // parts at their places.
    m_parts.push_back({from.value_or(m_listening->Elapsed()), length.count()});
    // The part is over once the file holds it.
    const auto deadline = std::chrono::steady_clock::now() + kHearingPatience;
    // Measures the recording's own length, not the clock: a part from 3.2 s lasting 1 s ends once
    // 4.2 s are recorded. What the test does next then cannot fall into the part.
    while (m_listening->SoFar().Duration() < m_parts.back().from + length.count() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kHearingInterval);
}

bool CorvaleTest::Sounding(const Recording& latest)
{
    return latest.Frames() > 0 && Rms(latest, 0) > kSoundingRms && Rms(latest, 1) > kSoundingRms;
}

bool CorvaleTest::Silent(const Recording& latest)
{
    // An empty slice counts as neither silent nor sounding, and so does a level between the two
    // limits; HeardAt() keeps looking in both cases.
    return latest.Frames() > 0 && Rms(latest, 0) < kSilentRms && Rms(latest, 1) < kSilentRms;
}

std::vector<Recording> CorvaleTest::HeardParts()
{
    const Recording heard = m_listening->Stop();
    std::vector<Recording> parts;
    for (const Part& part : m_parts)
        parts.push_back(heard.Slice(part.from, part.from + part.length));
    return parts;
}

void CorvaleTest::Wait(Seconds time)
{
    std::this_thread::sleep_for(time);
}

} // namespace e2e
