// The program as the desktop presents it: its entry's texts, and the MIME
// names of wave files (the desktop's main type first, then the aliases
// other programs still use).
#include "res/resource.h"
#include "res/resource_table.h"

namespace res {

afx::DesktopResource Desktop()
{
    return {
        .genericName = "Wave Mixer",
        .comment = "Mix wave files live, each with its own volume, pan and 3D position",
        .categories = "AudioVideo;Audio;Mixer;",
        .keywords = "wave;wav;mixer;sound;audio;loop;pan;volume;3D;Doppler;",
        .mimeTypes = {{IDR_WAVETYPE, {"audio/x-wav", "audio/wav", "audio/vnd.wave"}}},
    };
}

} // namespace res
