// Bytes as a wave file, through the whole path a document's sound takes:
// written to a file, loaded by CSoundBuffer on the offline device with the
// document's flags (header, buffer creation, data copy, 3D interface), then
// played, heard, stopped and deleted. Messages are recorded instead of shown
// and checked against what loading promises for the bytes given.
#include "fuzz_target.h"
#include "wave_input.h"

#include "dsound_offline.h"
#include "messagebox.h"
#include "sound/soundbuffer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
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

struct DeviceRelease {
    void operator()(IDirectSound* device) const { device->Release(); }
};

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
    std::unique_ptr<IDirectSound, DeviceRelease> m_pDevice;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
    std::vector<std::string> m_messages;
};

bool IsSilent(const std::vector<std::int16_t>& samples)
{
    return std::ranges::all_of(samples, [](std::int16_t s) { return std::abs(s) <= kSilenceLimit; });
}

// What loading promises, from the bytes alone.
void CheckLoaded(const CSoundBuffer& sound, const std::vector<std::string>& messages,
                 const std::vector<std::uint8_t>& bytes)
{
    fuzz::Require(!sound.m_p3DBuffer || sound.m_pBuffer, "a 3D interface only beside a buffer");
    fuzz::Require(messages.size() <= 1, "loading shows at most one message");

    const std::optional<std::uint32_t> declared = fuzz::DeclaredDataSize(bytes);
    if (!declared) {
        fuzz::Require(!sound.m_pBuffer && messages.empty(), "a file under 44 bytes gives nothing and says nothing");
        return;
    }
    if (!sound.m_pBuffer) {
        fuzz::Require(messages.size() == 1 && messages.front() == kCreateBufferFailed,
                      "a header without a buffer reports the refused buffer");
        return;
    }
    const bool complete = *declared <= bytes.size() - fuzz::kWaveHeaderBytes;
    if (!complete) {
        fuzz::Require(messages.size() == 1 && messages.front() == kReadingDataFailed && !sound.m_p3DBuffer,
                      "missing sample bytes report the failed read and leave no 3D interface");
        return;
    }
    fuzz::Require(messages.empty() || messages.front() == k3DBufferRefused, "a full read reports no read failure");
    fuzz::Require(messages.empty() == (sound.m_p3DBuffer != nullptr), "the 3D interface is granted or reported");
}

// A buffer loaded in full holds the file's samples: read back through the
// device, they are the bytes after the header. The device keeps 32-bit
// samples as floats, which hold only 24 bits, so those are not compared.
void CheckSamplesKept(const CSoundBuffer& sound, const std::vector<std::uint8_t>& bytes)
{
    const std::optional<std::uint32_t> declared = fuzz::DeclaredDataSize(bytes);
    if (!sound.m_p3DBuffer || !declared || fuzz::BitsPerSample(bytes) == 32)
        return;
    LPVOID first = nullptr;
    LPVOID second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    fuzz::Require(SUCCEEDED(sound.m_pBuffer->Lock(0, *declared, &first, &firstBytes, &second, &secondBytes, 0)),
                  "a loaded buffer can be locked whole");
    const auto* samples = static_cast<const std::uint8_t*>(first);
    const auto expected = bytes.begin() + fuzz::kWaveHeaderBytes;
    fuzz::Require(firstBytes == *declared && secondBytes == 0, "a whole lock from the start is one piece");
    fuzz::Require(std::equal(samples, samples + firstBytes, expected), "the buffer holds the file's samples");
    sound.m_pBuffer->Unlock(first, firstBytes, second, secondBytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Session session;
    std::vector<std::uint8_t> bytes(data, data + size);
    fuzz::FoldDeclaredDataSize(bytes);
    session.Write(bytes);
    std::vector<std::string>& messages = session.Messages();
    messages.clear();

    auto sound = std::make_unique<CSoundBuffer>(session.Path().c_str(), session.Device(), kDocumentFlags);
    CheckLoaded(*sound, messages, bytes);
    CheckSamplesKept(*sound, bytes);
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
