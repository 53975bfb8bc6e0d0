// A sound device for tests that keeps each buffer's bytes in memory, logs
// every buffer call in order, and fails exactly the calls a test names, so
// that each failure path of a sound buffer can be reached on demand.
#pragma once

#include "dsound/dsound.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace soundtest {

enum class Call { CreateSoundBuffer, Lock, Unlock, GetStatus, Play, Stop, QueryInterface };

class FakeDirectSound;

class Fake3DBuffer final : public IDirectSound3DBuffer {
public:
    explicit Fake3DBuffer(FakeDirectSound& device) : m_device(device) {}

    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetPosition(D3DVECTOR* position) override;
    HRESULT SetPosition(float x, float y, float z, DWORD apply) override;
    HRESULT GetVelocity(D3DVECTOR* velocity) override;
    HRESULT SetVelocity(float x, float y, float z, DWORD apply) override;

    ULONG m_nRefs = 0;

private:
    FakeDirectSound& m_device;
};

class FakeSoundBuffer final : public IDirectSoundBuffer {
public:
    FakeSoundBuffer(FakeDirectSound& device, DWORD dwBytes);

    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, DWORD* audioBytes1, LPVOID* audioPtr2,
                 DWORD* audioBytes2, DWORD flags) override;
    HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetPan(LONG* pan) override;
    HRESULT SetPan(LONG pan) override;

    std::vector<BYTE> m_data;
    DWORD m_dwStatus = 0;
    ULONG m_nRefs = 1;
    Fake3DBuffer m_3DBuffer;

private:
    FakeDirectSound& m_device;
};

class FakeDirectSound final : public IDirectSound {
public:
    // Buffers larger than this are refused, as a real device refuses sizes
    // it cannot hold.
    static constexpr DWORD kMaxBufferBytes = 16u << 20;

    HRESULT QueryInterface(REFIID riid, LPVOID* ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer, IUnknown* outer) override;

    bool Fails(Call call) const { return m_failing.contains(call); }
    void Log(std::string entry) { m_log.push_back(std::move(entry)); }
    // The buffer made last, or null.
    FakeSoundBuffer* LastBuffer() const { return m_buffers.empty() ? nullptr : m_buffers.back().get(); }

    std::set<Call> m_failing;
    // Lock with DSBLOCK_FROMWRITECURSOR starts here and wraps to the start.
    DWORD m_dwWriteCursor = 0;
    // Calls in order: "CreateSoundBuffer", "Lock(offset,bytes,flags)",
    // "Unlock(bytes1,bytes2)", "GetStatus", "Play(flags)", "Stop",
    // "QueryInterface", "Release buffer", "Release 3D".
    std::vector<std::string> m_log;
    // The last description asked for, with a copy of its format.
    DSBUFFERDESC m_lastDescription{};
    PCMWAVEFORMAT m_lastFormat{};

private:
    std::vector<std::unique_ptr<FakeSoundBuffer>> m_buffers;
};

} // namespace soundtest
