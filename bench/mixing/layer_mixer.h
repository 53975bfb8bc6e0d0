// The scene played through the program's sound layer: the shared offline
// device, one secondary buffer with 3D control per voice (as documents make
// them), filled through Lock/Unlock, placed and set moving through its 3D
// interface, and started looping.
#pragma once

#include "bench/mixing/offline_mixer.h"
#include "bench/mixing/voice_scene.h"

#include "dsound/dsound_ref.h"
#include "testkit/sound/offline_device.h"

#include <vector>

namespace bench {

class LayerMixer final : public OfflineMixer {
public:
    explicit LayerMixer(const std::vector<SceneVoice>& scene);

    void Render(std::int16_t* out, std::size_t frames) override;
    // One engine source per mono buffer.
    int Sources() const override { return static_cast<int>(m_buffers.size()); }

private:
    testkit::OfflineDevice m_device;
    std::vector<ComRef<IDirectSoundBuffer>> m_buffers;
    std::vector<ComRef<IDirectSound3DBuffer>> m_3DBuffers;
};

} // namespace bench
