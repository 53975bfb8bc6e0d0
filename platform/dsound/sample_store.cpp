#include "sample_store.h"

#include <cstring>

namespace dsound {

namespace {

ALenum MonoFormat(StoredSample stored)
{
    switch (stored) {
    case StoredSample::UnsignedByte:
        return AL_FORMAT_MONO8;
    case StoredSample::Short:
        return AL_FORMAT_MONO16;
    case StoredSample::Float:
        return AL_FORMAT_MONO_FLOAT32;
    }
    return AL_FORMAT_MONO_FLOAT32;
}

// Unsigned 8-bit silence is the middle value; every other silence is zero.
int SilenceByte(StoredSample stored)
{
    return stored == StoredSample::UnsignedByte ? 0x80 : 0;
}

} // namespace

SampleStore::SampleStore(const AlExtensions& extensions, const SampleLayout& layout)
    : m_extensions(extensions), m_layout(layout)
{
}

HRESULT SampleStore::Create(const AlExtensions& extensions, const SampleLayout& layout,
                            std::unique_ptr<SampleStore>& store)
{
    auto made = std::make_unique<SampleStore>(extensions, layout);
    const HRESULT hr = made->Allocate();
    if (SUCCEEDED(hr))
        store = std::move(made);
    return hr;
}

HRESULT SampleStore::Allocate()
{
    const auto bytes = static_cast<ALsizei>(m_layout.StoredChannelBytes());
    const auto rate = static_cast<ALsizei>(m_layout.sampleRate);
    const MapAccess access = kMapRead | kMapWrite | kMapPersistent;

    alGetError();
    alGenBuffers(static_cast<ALsizei>(m_layout.channels), m_buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        m_buffers = {};
        return DSERR_OUTOFMEMORY;
    }
    for (unsigned c = 0; c < m_layout.channels; ++c) {
        m_extensions.bufferStorage(m_buffers[c], MonoFormat(m_layout.stored), nullptr, bytes, rate, access);
        if (alGetError() != AL_NO_ERROR)
            return DSERR_OUTOFMEMORY;
        m_mapped[c] = m_extensions.mapBuffer(m_buffers[c], 0, bytes, access);
        if (!m_mapped[c]) {
            alGetError();
            return DSERR_OUTOFMEMORY;
        }
        std::memset(m_mapped[c], SilenceByte(m_layout.stored), static_cast<std::size_t>(bytes));
        m_extensions.flushMappedBuffer(m_buffers[c], 0, bytes);
    }
    return DS_OK;
}

SampleStore::~SampleStore()
{
    for (unsigned c = 0; c < m_layout.channels; ++c)
        if (m_mapped[c])
            m_extensions.unmapBuffer(m_buffers[c]);
    if (m_buffers[0])
        alDeleteBuffers(static_cast<ALsizei>(m_layout.channels), m_buffers.data());
}

BYTE* SampleStore::DirectBytes() const
{
    return m_layout.IsDirectlyMapped() ? static_cast<BYTE*>(m_mapped[0]) : nullptr;
}

void SampleStore::FlushDirectBytes()
{
    m_bWritten = true;
    m_extensions.flushMappedBuffer(m_buffers[0], 0, static_cast<ALsizei>(m_layout.StoredChannelBytes()));
}

void SampleStore::Write(DWORD firstFrame, const BYTE* program, DWORD count)
{
    m_bWritten = m_bWritten || count > 0;
    StoreFrames(m_layout, program, count, m_mapped, firstFrame);
    for (unsigned c = 0; c < m_layout.channels; ++c)
        m_extensions.flushMappedBuffer(m_buffers[c], 0, static_cast<ALsizei>(m_layout.StoredChannelBytes()));
}

void SampleStore::Read(DWORD firstFrame, BYTE* program, DWORD count) const
{
    LoadFrames(m_layout, m_mapped, firstFrame, count, program);
}

} // namespace dsound
