// The sound device: a DirectSound-style interface implemented on OpenAL Soft.
//
// The program creates one device, makes one secondary buffer per wave file,
// fills it through Lock/Unlock, plays, stops and positions it. The engine
// (OpenAL Soft) mixes and resamples, for the system's output on the thread
// of the layer's own sound-server stream (libpulse), or on its own where
// the user's settings give it the output; this layer maps the
// DirectSound semantics onto it: volume and pan in hundredths of a decibel,
// the DirectSound 3D model (distance, direction, Doppler), the playing bit,
// and looping chosen at each start. Every interface is a reference-counted
// object; each pointer handed out is an owned reference, given up by Release.
//
// Threads: calls into this layer are made by one thread at a time, across
// every device and buffer (a call makes its device's OpenAL context the
// process's current one). DirectSoundCreate may run on a thread of its own
// while no other call is made, and the device it gives then goes to the
// thread that takes it: the program opens its device so while it builds
// the main window, and the user-interface thread makes every later call.
// The engine's own threads, the mixing one and the watch that pauses an
// idle output, never call back into the caller.
#pragma once

#include "wintypes/wintypes.h"

// ---- Results -------------------------------------------------------------

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_GENERIC = static_cast<HRESULT>(0x80004005);
constexpr HRESULT DSERR_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000A);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096);

constexpr bool SUCCEEDED(HRESULT hr) noexcept
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) noexcept
{
    return hr < 0;
}

// ---- Constants -----------------------------------------------------------

constexpr DWORD DSSCL_NORMAL = 1;

constexpr DWORD DSBCAPS_CTRL3D = 0x10;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

constexpr DWORD DSBLOCK_FROMWRITECURSOR = 1;
constexpr DWORD DSBPLAY_LOOPING = 1;
constexpr DWORD DSBSTATUS_PLAYING = 1;
constexpr DWORD DSBSTATUS_LOOPING = 4;

constexpr DWORD DS3D_IMMEDIATE = 0;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_CENTER = 0;
constexpr LONG DSBPAN_RIGHT = 10000;

constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

// Sub-formats of an extensible format record: integer PCM and IEEE float.
// {00000001-0000-0010-8000-00AA00389B71}
constexpr GUID KSDATAFORMAT_SUBTYPE_PCM = {
    0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// {00000003-0000-0010-8000-00AA00389B71}
constexpr GUID KSDATAFORMAT_SUBTYPE_IEEE_FLOAT = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

// {279AFA86-4981-11CE-A521-0020AF0BE560}
constexpr IID IID_IDirectSound3DBuffer = {0x279AFA86, 0x4981, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

// ---- Records -------------------------------------------------------------

#pragma pack(push, 2)
struct WAVEFORMAT {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};

struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};

// The extensible format record: the 16-byte record with the tag
// WAVE_FORMAT_EXTENSIBLE, the size of what follows it (22), the bits of each
// sample container that hold the sample, the speakers the channels feed,
// and the sub-format.
struct WAVEFORMATEXTENSIBLE {
    PCMWAVEFORMAT Format;
    WORD cbSize;
    WORD wValidBitsPerSample;
    DWORD dwChannelMask;
    GUID SubFormat;
};
#pragma pack(pop)
static_assert(sizeof(PCMWAVEFORMAT) == 16);
static_assert(sizeof(WAVEFORMATEXTENSIBLE) == 40);

// The buffer description in its original five-field form. lpwfxFormat points
// at a PCMWAVEFORMAT: integer PCM (8, 16, 24 or 32 bits) or IEEE float (32 or
// 64 bits), one or two channels; or, with the tag WAVE_FORMAT_EXTENSIBLE, at
// the Format member of a WAVEFORMATEXTENSIBLE with either sub-format.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    PCMWAVEFORMAT* lpwfxFormat;
};
constexpr DWORD DSBUFFERDESC_SIZE = 20;

struct D3DVECTOR {
    float x;
    float y;
    float z;
};

// ---- Interfaces ----------------------------------------------------------

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, LPVOID* ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

class IDirectSound3DBuffer : public IUnknown {
public:
    virtual HRESULT GetPosition(D3DVECTOR* position) = 0;
    virtual HRESULT SetPosition(float x, float y, float z, DWORD apply) = 0;
    virtual HRESULT GetVelocity(D3DVECTOR* velocity) = 0;
    virtual HRESULT SetVelocity(float x, float y, float z, DWORD apply) = 0;
};

class IDirectSoundBuffer : public IUnknown {
public:
    virtual HRESULT Lock(DWORD offset, DWORD bytes, LPVOID* audioPtr1, DWORD* audioBytes1, LPVOID* audioPtr2,
                         DWORD* audioBytes2, DWORD flags) = 0;
    virtual HRESULT Unlock(LPVOID audioPtr1, DWORD audioBytes1, LPVOID audioPtr2, DWORD audioBytes2) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    virtual HRESULT Play(DWORD reserved1, DWORD priority, DWORD flags) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetPan(LONG* pan) = 0;
    virtual HRESULT SetPan(LONG pan) = 0;
};

class IDirectSound : public IUnknown {
public:
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* description, IDirectSoundBuffer** buffer,
                                      IUnknown* outer) = 0;
};

// Opens the system's default output (device must be null) through OpenAL
// Soft. outer must be null.
HRESULT DirectSoundCreate(const GUID* device, IDirectSound** directSound, IUnknown* outer);

// How sound servers' mixers show the program's output stream: the
// application's name, its icon's name (in the desktop's icon theme) and the
// stream's media role ("music", "game", "production"...); a null field is
// left as it is. What the user set in the environment for the sound server
// (PULSE_PROP and its kin) wins. It changes the process's environment:
// call it once, before DirectSoundCreate and before any thread starts.
struct DSSTREAMPROPERTIES {
    const char* lpszApplicationName;
    const char* lpszIconName;
    const char* lpszMediaRole;
};
void DirectSoundSetStreamProperties(const DSSTREAMPROPERTIES& properties);
