// Bytes as a wave file, through the whole path a document's sound takes:
// written to a file, loaded by CSoundBuffer on the offline device with the
// document's flags (chunk walk or fixed header, buffer creation, data copy,
// 3D interface), then played, heard, stopped and deleted. Messages are
// recorded instead of shown and checked against what loading promises for
// the layout the bytes have, read from memory.
#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/wave_input.h"

#include "afx/messagebox.h"
#include "dsound/dsound_offline.h"
#include "dsound/dsound_ref.h"
#include "sound/sampledecoding.h"
#include "sound/soundbuffer.h"
#include "sound/wavelayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kDocumentFlags = DSBCAPS_CTRL3D | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
constexpr DWORD kSampleRate = 48000;
// Enough to pass the short fade a stopped sound gets.
constexpr std::size_t kFadeFrames = 256;
constexpr std::size_t kHeardFrames = 512;
// The device dithers its output, so silence is a step or two of noise
// (about -80 dB full scale), not zeros.
constexpr int kSilenceLimit = 3;

constexpr const char* kCreateBufferFailed = "Error - DS - CreateSoundBuffer";
constexpr const char* kReadingDataFailed = "Error - DS - Reading Data";
constexpr const char* k3DBufferRefused = "DirectSound3DBuffer not available";

// What lives across inputs: the device, the one scratch file each input is
// written to, and the messages the current input produced.
class Session {
public:
    Session()
    {
        IDirectSound* device = nullptr;
        fuzz::Require(SUCCEEDED(DirectSoundCreateOffline(kSampleRate, &device)), "the offline device opens");
        m_pDevice.reset(device);

        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/corvale-fuzz-wave.XXXXXX";
        fuzz::Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        m_folder = pattern;
        m_path = m_folder / "input.wav";

        afx::SetMessageBoxHandler([this](const std::string& text, UINT) {
            m_messages.push_back(text);
            return IDOK;
        });
    }
    ~Session()
    {
        afx::SetMessageBoxHandler({});
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    IDirectSound* Device() const { return m_pDevice.get(); }
    const std::string& Path() const { return m_path.native(); }
    std::vector<std::string>& Messages() { return m_messages; }

    void Write(const std::vector<std::uint8_t>& bytes) const
    {
        std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        fuzz::Require(file.good(), "the input file is written");
    }

    std::vector<std::int16_t> Render(std::size_t frames) const
    {
        std::vector<std::int16_t> out(2 * frames);
        fuzz::Require(SUCCEEDED(DirectSoundRenderOffline(Device(), out.data(), frames)), "the device renders");
        return out;
    }

private:
    ComRef<IDirectSound> m_pDevice;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    std::vector<std::string> m_messages;
};

bool IsSilent(const std::vector<std::int16_t>& samples)
{
    return std::ranges::all_of(samples, [](std::int16_t s) { return std::abs(s) <= kSilenceLimit; });
}

std::optional<WaveLayout> LayoutOf(const std::vector<std::uint8_t>& bytes)
{
    std::istringstream file(std::string(bytes.begin(), bytes.end()));
    return ReadWaveLayout(file);
}

// Folds the data size the loader will use; folding may make a chunk walk
// succeed that did not, so the layout is read again until it stands.
std::optional<WaveLayout> ShapeInput(std::vector<std::uint8_t>& bytes)
{
    std::optional<WaveLayout> layout = LayoutOf(bytes);
    for (int round = 0; layout && round < 4; ++round) {
        if (!fuzz::FoldDataSize(bytes, static_cast<std::size_t>(layout->lDataOffset) - 4))
            break;
        layout = LayoutOf(bytes);
    }
    return layout;
}

// What the layout itself promises: samples away from byte 44 only in a
// RIFF WAVE file, and inside the file.
void CheckLayout(const std::optional<WaveLayout>& layout, const std::vector<std::uint8_t>& bytes)
{
    if (!layout) {
        fuzz::Require(bytes.size() < fuzz::kWaveHeaderBytes, "a file of 44 bytes or more has a layout");
        return;
    }
    const bool riff = std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
                      std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
    fuzz::Require(riff || layout->lDataOffset == WaveHeader::kDataOffset, "only a RIFF WAVE file is walked");
    fuzz::Require(layout->lDataOffset >= static_cast<LONG>(fuzz::kWaveHeaderBytes) &&
                      static_cast<std::size_t>(layout->lDataOffset) <= bytes.size(),
                  "the samples start inside the file, after a header");
    fuzz::Require(layout->encoding == WaveEncoding::Pcm || riff, "a file read at fixed offsets is PCM");
}

// What loading promises for the layout.
void CheckLoaded(const CSoundBuffer& sound, const std::vector<std::string>& messages,
                 const std::optional<WaveLayout>& layout, std::size_t fileBytes)
{
    fuzz::Require(!sound.m_p3DBuffer || sound.m_pBuffer, "a 3D interface only beside a buffer");
    fuzz::Require(messages.size() <= 1, "loading shows at most one message");

    if (!layout) {
        fuzz::Require(!sound.m_pBuffer && messages.empty(), "a file under 44 bytes gives nothing and says nothing");
        return;
    }
    const std::optional<SampleDecoding> decoding = SampleDecoding::For(*layout);
    if (!decoding)
        fuzz::Require(!sound.m_pBuffer, "samples in an encoding that is not read are never played");
    if (!sound.m_pBuffer) {
        fuzz::Require(messages.size() == 1 && messages.front() == kCreateBufferFailed,
                      "a header without a buffer reports the refused buffer");
        return;
    }
    const std::size_t held = fileBytes - static_cast<std::size_t>(layout->lDataOffset);
    const bool complete = decoding && !decoding->IsVerbatim()
                              ? layout->dwDataSize / decoding->FileBlockAlign() * decoding->FileBlockAlign() <= held
                              : layout->dwDataSize <= held;
    if (!complete) {
        fuzz::Require(messages.size() == 1 && messages.front() == kReadingDataFailed && !sound.m_p3DBuffer,
                      "missing sample bytes report the failed read and leave no 3D interface");
        return;
    }
    fuzz::Require(messages.empty() || messages.front() == k3DBufferRefused, "a full read reports no read failure");
    fuzz::Require(messages.empty() == (sound.m_p3DBuffer != nullptr), "the 3D interface is granted or reported");
}

// A buffer loaded in full holds the file's samples: read back through the
// device, they are the bytes of the data chunk. The device keeps 32-bit
// samples as floats, which hold only 24 bits, so those are not compared.
void CheckSamplesKept(const CSoundBuffer& sound, const WaveLayout& layout, const std::vector<std::uint8_t>& bytes)
{
    const std::optional<SampleDecoding> decoding = SampleDecoding::For(layout);
    if (!sound.m_p3DBuffer || layout.wBitsPerSample == 32 || !decoding || !decoding->IsVerbatim() ||
        decoding->FormatTag() != WAVE_FORMAT_PCM)
        return;
    LPVOID first = nullptr;
    LPVOID second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    fuzz::Require(SUCCEEDED(sound.m_pBuffer->Lock(0, layout.dwDataSize, &first, &firstBytes, &second, &secondBytes, 0)),
                  "a loaded buffer can be locked whole");
    const auto* samples = static_cast<const std::uint8_t*>(first);
    const auto expected = bytes.begin() + layout.lDataOffset;
    fuzz::Require(firstBytes == layout.dwDataSize && secondBytes == 0, "a whole lock from the start is one piece");
    fuzz::Require(std::equal(samples, samples + firstBytes, expected), "the buffer holds the file's samples");
    sound.m_pBuffer->Unlock(first, firstBytes, second, secondBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    std::vector<std::uint8_t> bytes(data, data + size);
    const std::optional<WaveLayout> layout = ShapeInput(bytes);
    CheckLayout(layout, bytes);
    session.Write(bytes);
    std::vector<std::string>& messages = session.Messages();
    messages.clear();

    auto sound = std::make_unique<CSoundBuffer>(session.Path().c_str(), session.Device(), kDocumentFlags);
    CheckLoaded(*sound, messages, layout, bytes.size());
    if (layout)
        CheckSamplesKept(*sound, *layout, bytes);
    messages.clear();

    const DWORD playFlags = size > 0 && (data[size - 1] & 1) ? DSBPLAY_LOOPING : 0;
    fuzz::Require(sound->Play(playFlags) == TRUE, "Play on a working device succeeds");
    session.Render(kHeardFrames);
    fuzz::Require(sound->Stop() == TRUE, "Stop on a working device succeeds");
    fuzz::Require(sound->Play(DSBPLAY_LOOPING) == TRUE, "Play after Stop succeeds");
    session.Render(kHeardFrames);
    fuzz::Require(messages.empty(), "playing and stopping show no message");

    sound.reset();
    fuzz::Require(messages.empty(), "deleting a playing sound shows no message");
    session.Render(kFadeFrames);
    fuzz::Require(IsSilent(session.Render(kHeardFrames)), "a deleted sound is silent");
    return 0;
}
