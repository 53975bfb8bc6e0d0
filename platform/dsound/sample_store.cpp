/*
 * Keeps a sound's samples in mapped mono engine buffers, plus a copy of its own when the engine
 * plays them upsampled. Create builds and allocates a store. Write converts program frames into
 * the copy that holds the buffer's own samples, then flushes them or remakes the engine frames
 * they are heard in; Read converts back from that same copy. PrepareToPlay belongs before
 * playback, since the ends of an upsampled buffer depend on looping. Writes and reads share
 * m_dwUnfilledFrom: frames below it hold real bytes, while those from it on still owe 8-bit
 * silence.
 */
#include "sample_store.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dsound {

namespace {

ALenum MonoFormat(StoredSample stored)
{
    switch (stored) {
    case StoredSample::UnsignedByte: return AL_FORMAT_MONO8;
    case StoredSample::Short: return AL_FORMAT_MONO16;
    case StoredSample::Float: return AL_FORMAT_MONO_FLOAT32;
    }
    return AL_FORMAT_MONO_FLOAT32;
}

// Unsigned 8-bit silence is the middle value; every other silence is zero.
int SilenceByte(StoredSample stored)
{
    return stored == StoredSample::UnsignedByte ? 0x80 : 0;
}

// Owed 8-bit silence shorter than this is written out rather than widened
// away: it costs little, and the program keeps writing the engine's memory
// directly.
constexpr DWORD kWidenForSilenceOf = 1 << 20;

// Below this, zeroing by hand costs less than a system call.
constexpr std::size_t kReleaseAtLeast = 1 << 20;

// Zeroes the engine's memory without touching most of it: the whole pages
// inside are handed back to the system, which gives fresh zero pages when
// they are next used, so nothing is committed until a sample is written.
// The engine's buffers are private anonymous memory, where that holds.
void ZeroWithoutCommitting(void* memory, std::size_t bytes)
{
    // The edges round inwards: with 4096-byte pages, 2097152 bytes at address 4112 give firstPage
    // 8192 and endPage 2101248, so 4080 bytes before and 16 after are cleared by hand and the
    // pages between are handed back.
    const auto pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t end = begin + bytes;
    const std::uintptr_t firstPage = (begin + pageBytes - 1) / pageBytes * pageBytes;
    const std::uintptr_t endPage = end / pageBytes * pageBytes;
    // The first test guards the subtraction, which would wrap when no whole page lies inside. If
    // madvise refuses, everything is cleared by hand.
    if (endPage <= firstPage || endPage - firstPage < kReleaseAtLeast ||
        madvise(reinterpret_cast<void*>(firstPage), endPage - firstPage, MADV_DONTNEED) != 0) {
        std::memset(memory, 0, bytes);
        return;
    }
    std::memset(memory, 0, firstPage - begin);
    std::memset(reinterpret_cast<void*>(endPage), 0, end - endPage);
}

// Engine frames made at once from an upsampled store's own samples.
constexpr std::size_t kUpsampledAtOnce = 4096;

// How the engine keeps `layout` at `upsampling` frames for each of its own.
SampleLayout EngineLayout(const SampleLayout& layout, unsigned upsampling)
{
    if (upsampling <= 1)
        return layout;
    // 1000 frames at 8000 Hz with a factor of 6 become 6000 float frames at 48000 Hz; the channel
    // count carries over.
    SampleLayout engine = layout;
    engine.bitsPerSample = 32;
    engine.floatSamples = true;
    engine.stored = StoredSample::Float;
    engine.sampleRate = layout.sampleRate * upsampling;
    engine.frames = layout.frames * upsampling;
    return engine;
}

} // namespace

// Upsampled 8-bit samples are widened first, so that the zeroed copy starts as silence and
// SourceSample meets only floats and 16-bit samples. The buffers lie channel by channel, each
// channel's segments in order.
SampleStore::SampleStore(const AlExtensions& extensions, const SampleLayout& layout, unsigned upsampling)
    : m_extensions(extensions)
    , m_layout(upsampling > 1 ? layout.Widened() : layout)
    , m_nUpsampling(std::max(upsampling, 1u))
    , m_engineLayout(EngineLayout(m_layout, m_nUpsampling))
    , m_nSegments(m_engineLayout.Segments())
    , m_buffers(std::size_t{layout.channels} * m_nSegments)
    , m_mapped(m_buffers.size())
{
}

HRESULT SampleStore::Create(const AlExtensions& extensions, const SampleLayout& layout, unsigned upsampling,
                            std::unique_ptr<SampleStore>& store)
{
    auto made = std::make_unique<SampleStore>(extensions, layout, upsampling);
    // On failure `made` is destroyed on return, releasing whatever Allocate had obtained, and
    // `store` is left as it was.
    const HRESULT hr = made->Allocate();
    if (SUCCEEDED(hr))
        store = std::move(made);
    return hr;
}

HRESULT SampleStore::Allocate()
{
    if (IsUpsampled()) {
        // Calloc'd: the samples not yet written cost nothing.
        m_source.reset(static_cast<BYTE*>(
            std::calloc(std::size_t{m_layout.channels} * m_layout.frames, m_layout.StoredSampleBytes())));
        if (!m_source)
            return DSERR_OUTOFMEMORY;
        m_upsampler = std::make_unique<BandLimitedUpsampler>(m_nUpsampling);
    }
    const auto rate = static_cast<ALsizei>(m_engineLayout.sampleRate);
    const MapAccess access = kMapRead | kMapWrite | kMapPersistent;

    // Clears any earlier error, so that the check below answers for alGenBuffers alone.
    alGetError();
    alGenBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        // Zero names tell the destructor that there is nothing to delete.
        m_buffers.assign(m_buffers.size(), 0);
        return DSERR_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < m_buffers.size(); ++i) {
        const unsigned segment = static_cast<unsigned>(i % m_nSegments);
        const DWORD firstFrame = segment * m_engineLayout.SegmentFrames();
        // The last segment takes the rest: 1500000000 widened frames make one segment of
        // 1073741816 and one of 426258184.
        const DWORD frames = std::min(m_engineLayout.SegmentFrames(), m_engineLayout.frames - firstFrame);
        const auto bytes = static_cast<ALsizei>(std::int64_t{frames} * m_engineLayout.StoredSampleBytes());
        m_extensions.bufferStorage(m_buffers[i], MonoFormat(m_engineLayout.stored), nullptr, bytes, rate, access);
        if (alGetError() != AL_NO_ERROR)
            return DSERR_OUTOFMEMORY;
        m_mapped[i] = m_extensions.mapBuffer(m_buffers[i], 0, bytes, access);
        if (!m_mapped[i]) {
            alGetError();
            return DSERR_OUTOFMEMORY;
        }
        ZeroWithoutCommitting(m_mapped[i], static_cast<std::size_t>(bytes));
        m_extensions.flushMappedBuffer(m_buffers[i], 0, bytes);
    }
    // Zeroed memory already is silence for 16-bit and float samples, so those owe nothing;
    // unsigned bytes owe theirs from frame 0.
    m_dwUnfilledFrom = SilenceByte(m_layout.stored) == 0 ? m_layout.frames : 0;
    return DS_OK;
}

SampleStore::~SampleStore()
{
    // A store that Allocate left half made has null pointers for the buffers it never mapped, and
    // those are skipped.
    for (std::size_t i = 0; i < m_buffers.size(); ++i)
        if (m_mapped[i])
            m_extensions.unmapBuffer(m_buffers[i]);
    if (m_buffers[0])
        alDeleteBuffers(static_cast<ALsizei>(m_buffers.size()), m_buffers.data());
}

std::span<const ALuint> SampleStore::ChannelBuffers(unsigned channel) const
{
    return std::span<const ALuint>(m_buffers).subspan(std::size_t{channel} * m_nSegments, m_nSegments);
}

// Null when the program's bytes differ from the engine's. A directly mapped layout is mono and
// fits one engine buffer, so the first mapping covers the whole sound.
BYTE* SampleStore::DirectBytes() const
{
    return !IsUpsampled() && m_layout.IsDirectlyMapped() ? static_cast<BYTE*>(m_mapped[0]) : nullptr;
}

// Writes through the direct pointer go unseen, so the whole buffer counts as written and is
// flushed. m_dwUnfilledFrom stays put: owed silence must be filled in by EnsureSilenceBefore ahead
// of direct writes, or a later call would overwrite them with 0x80.
void SampleStore::FlushDirectBytes()
{
    m_dwSilentFrom = m_layout.frames;
    m_extensions.flushMappedBuffer(m_buffers[0], 0, static_cast<ALsizei>(m_layout.StoredChannelBytes()));
}

// Only 8-bit samples kept as bytes owe silence, and a channel of them fits
// one engine buffer.
void SampleStore::EnsureSilenceBefore(DWORD endFrame)
{
    if (endFrame <= m_dwUnfilledFrom)
        return;
    // In a new 8-bit buffer, a first write of 500 frames at frame 1000 fills frames 0 to 999 with
    // 0x80 here; Write then raises m_dwUnfilledFrom to 1500.
    const auto sampleBytes = std::size_t{m_layout.StoredSampleBytes()};
    for (unsigned c = 0; c < m_layout.channels; ++c)
        std::memset(static_cast<BYTE*>(m_mapped[c]) + m_dwUnfilledFrom * sampleBytes, SilenceByte(m_layout.stored),
                    (endFrame - m_dwUnfilledFrom) * sampleBytes);
    Flush(m_dwUnfilledFrom, endFrame - m_dwUnfilledFrom);
    m_dwUnfilledFrom = endFrame;
}

bool SampleStore::IsBetterWidened() const
{
    // With 1000000 of 3000000 frames filled, 2000000 are owed: above the threshold and more than
    // the filled part, so widening pays.
    const DWORD owed = m_layout.frames - m_dwUnfilledFrom;
    return owed >= kWidenForSilenceOf && owed > m_dwUnfilledFrom;
}

// Splits a range at engine buffer borders. For 16-bit samples, 40 frames from 1073741800 become 16
// at the end of segment 0 and 24 at the start of segment 1, the latter with `done` at 16 to find
// their place in the program's bytes. The range must lie within the buffer.
template <typename Action>
void SampleStore::ForEachSegment(DWORD firstFrame, DWORD count, Action&& action) const
{
    const DWORD segmentFrames = m_layout.SegmentFrames();
    for (DWORD done = 0; done < count;) {
        const DWORD frame = firstFrame + done;
        const unsigned segment = frame / segmentFrames;
        const DWORD inSegment = frame % segmentFrames;
        const DWORD share = std::min(count - done, segmentFrames - inSegment);
        action(segment, inSegment, done, share);
        done += share;
    }
}

// The buffer's own samples of the segment: an upsampled store's own copy
// (one segment), or the engine's.
ChannelSamples SampleStore::SegmentSamples(unsigned segment) const
{
    ChannelSamples samples{};
    for (unsigned c = 0; c < m_layout.channels; ++c)
        samples[c] = IsUpsampled() ? m_source.get() + std::size_t{c} * m_layout.frames * m_layout.StoredSampleBytes()
                                   : m_mapped[std::size_t{c} * m_nSegments + segment];
    return samples;
}

void SampleStore::Write(DWORD firstFrame, const BYTE* program, DWORD count)
{
    if (count == 0)
        return;
    // The gap before the new frames has to be filled first: once m_dwUnfilledFrom is raised past
    // them below, nothing would fill it any more.
    EnsureSilenceBefore(firstFrame);
    ForEachSegment(firstFrame, count, [&](unsigned segment, DWORD inSegment, DWORD done, DWORD share) {
        StoreFrames(m_layout, program + std::size_t{done} * m_layout.BlockAlign(), share, SegmentSamples(segment),
                    inSegment);
    });
    m_dwSilentFrom = std::max(m_dwSilentFrom, firstFrame + count);
    m_dwUnfilledFrom = std::max(m_dwUnfilledFrom, firstFrame + count);
    if (IsUpsampled())
        Upsample(firstFrame, count);
    else
        Flush(firstFrame, count);
}

void SampleStore::PrepareToPlay(bool looping)
{
    if (!IsUpsampled() || looping == m_bLoopEdges)
        return;
    // Set before the ends are remade, because SourceSample reads it to choose between wrapped
    // samples and silence. Frames further inside never look past an end, so they stay as they are.
    m_bLoopEdges = looping;
    constexpr DWORD kReach = BandLimitedUpsampler::kReach;
    Upsample(0, std::min(kReach, m_layout.frames));
    if (m_layout.frames > kReach)
        Upsample(m_layout.frames - kReach, kReach);
}

// A buffer frame is heard in the engine frames from kReach frames before it
// to kReach after it; a looping buffer's frames near one end are heard at
// the other end as well.
void SampleStore::Upsample(DWORD firstFrame, DWORD count)
{
    // Signed 64-bit, because firstFrame - kReach may fall below zero before engineFrames clips it.
    constexpr std::int64_t kReach = BandLimitedUpsampler::kReach;
    const std::int64_t frames = m_layout.frames;
    const auto engineFrames = [&](std::int64_t first, std::int64_t end) {
        first = std::max<std::int64_t>(first, 0);
        end = std::min(end, frames);
        if (end > first)
            UpsampleEngineFrames(static_cast<std::size_t>(first * m_nUpsampling),
                                 static_cast<std::size_t>((end - first) * m_nUpsampling));
    };
    const std::int64_t end = std::int64_t{firstFrame} + count;
    engineFrames(firstFrame - kReach, end + kReach);
    if (!m_bLoopEdges)
        return;
    // If kReach were 16, writing frames 0 to 9 of a looping 1000-frame buffer would remake 0 to 25
    // above and 984 to 999 here. The std::max keeps a short buffer from redoing frames already
    // made.
    if (firstFrame < kReach)
        engineFrames(std::max(end + kReach, frames - kReach), frames);
    // The mirror case: with the same numbers, writing frames 990 to 999 also remakes frames 0 to
    // 15.
    if (end > frames - kReach)
        engineFrames(0, std::min<std::int64_t>(firstFrame - kReach, kReach));
}

float SampleStore::SourceSample(unsigned channel, long index) const
{
    const auto frames = static_cast<long>(m_layout.frames);
    if (index < 0 || index >= frames) {
        if (!m_bLoopEdges)
            return 0.0f;
        // The remainder of a negative index is negative, hence the added length: in 1000 frames,
        // -1 reads frame 999 and 1003 reads frame 3.
        index = (index % frames + frames) % frames;
    }
    const void* samples = SegmentSamples(0)[channel];
    if (m_layout.stored == StoredSample::Float)
        return static_cast<const float*>(samples)[index];
    return static_cast<const std::int16_t*>(samples)[index] / 32768.0f;
}

// An upsampled store's channels are one engine buffer each (see
// kMaxUpsampledBytes).
void SampleStore::UpsampleEngineFrames(std::size_t firstEngineFrame, std::size_t count)
{
    std::vector<float> window;
    for (unsigned c = 0; c < m_layout.channels; ++c) {
        auto* engine = static_cast<float*>(m_mapped[std::size_t{c} * m_nSegments]);
        for (std::size_t done = 0; done < count; done += kUpsampledAtOnce) {
            const std::size_t first = firstEngineFrame + done;
            const std::size_t share = std::min(kUpsampledAtOnce, count - done);
            // The window holds the source samples this share is filtered from. It may start before
            // frame 0 or run past the last one, where SourceSample supplies silence or the loop's
            // other end. Working in shares bounds its size: 10000 engine frames are made as 4096,
            // 4096 and 1808.
            const long start = BandLimitedUpsampler::WindowStart(first, m_nUpsampling);
            window.resize(BandLimitedUpsampler::WindowLength(first, share, m_nUpsampling));
            for (std::size_t i = 0; i < window.size(); ++i)
                window[i] = SourceSample(c, start + static_cast<long>(i));
            m_upsampler->Upsample(window.data(), first, share, engine + first);
        }
        m_extensions.flushMappedBuffer(m_buffers[std::size_t{c} * m_nSegments],
                                       static_cast<ALsizei>(firstEngineFrame * sizeof(float)),
                                       static_cast<ALsizei>(count * sizeof(float)));
    }
}

void SampleStore::Flush(DWORD firstFrame, DWORD count)
{
    // Offsets count from the start of each segment, whose size limit keeps them within ALsizei.
    const auto sampleBytes = static_cast<std::int64_t>(m_layout.StoredSampleBytes());
    ForEachSegment(firstFrame, count, [&](unsigned segment, DWORD inSegment, DWORD, DWORD share) {
        for (unsigned c = 0; c < m_layout.channels; ++c)
            m_extensions.flushMappedBuffer(m_buffers[std::size_t{c} * m_nSegments + segment],
                                           static_cast<ALsizei>(inSegment * sampleBytes),
                                           static_cast<ALsizei>(share * sampleBytes));
    });
}

// Frames whose silence is still owed read as that silence.
void SampleStore::Read(DWORD firstFrame, BYTE* program, DWORD count) const
{
    // With m_dwUnfilledFrom at 1500, reading 200 frames from 1400 loads 100 and sets the other 100
    // to 0x80. Reading leaves the debt as it is, so the engine's own bytes there are still
    // unfilled.
    const DWORD stored = firstFrame < m_dwUnfilledFrom ? std::min(count, m_dwUnfilledFrom - firstFrame) : 0;
    ForEachSegment(firstFrame, stored, [&](unsigned segment, DWORD inSegment, DWORD done, DWORD share) {
        LoadFrames(m_layout, SegmentSamples(segment), inSegment, share,
                   program + std::size_t{done} * m_layout.BlockAlign());
    });
    const std::size_t blockAlign = m_layout.BlockAlign();
    std::memset(program + stored * blockAlign, SilenceByte(m_layout.stored), (count - stored) * blockAlign);
}

} // namespace dsound
