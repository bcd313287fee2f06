// What a sound file's header tells without decoding it: whether it is an OGG or WAV file the
// mixer can play, and its length.
#pragma once

#include <string>

namespace engine::audio_detail {

struct SoundFileInfo {
    bool ok = false;
    std::string problem;  // why it is not a playable sound, when !ok
    float seconds = 0.f;  // 0 when the header does not tell (the file may still play)
};

// Reads the file's first and last pages (OGG Vorbis or Opus) or its chunk headers (WAV).
SoundFileInfo ReadSoundFileInfo(const std::string& path);

}  // namespace engine::audio_detail
