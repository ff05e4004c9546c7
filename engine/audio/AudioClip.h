// A sound clip: 16-bit PCM samples decoded from a WAV file, with the length that decides how long
// a source plays it. Clips load once and live for the whole run; sources and tables point at them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioClip {
public:
    // Decodes a RIFF/WAVE file of 16-bit PCM, mono or stereo. `name` is the clip's name (the file
    // stem); `file` names the file in error messages.
    static Result<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name,
                                     std::string file);

    const std::string& name() const { return name_; }
    // Asset path the clip was loaded from ("sound/bite.wav"); empty for clips built in code.
    const std::string& path() const { return path_; }
    // Seconds of audio at pitch 1.
    float length() const { return static_cast<float>(length_); }
    double lengthAsDouble() const { return length_; }
    // Sample frames (one sample per channel each).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    // Sample frames per second.
    int frequency() const { return frequency_; }
    // Interleaved samples in host byte order, channels × samples of them.
    const std::vector<int16_t>& pcm() const { return pcm_; }

private:
    friend class Audio;

    std::string name_;
    std::string path_;
    double length_ = 0.0;
    int samples_ = 0;
    int channels_ = 0;
    int frequency_ = 0;
    std::vector<int16_t> pcm_;
};

// Scene fields name clips by asset path: "clip": "sound/bite.wav".
template <>
struct AssetTraits<AudioClip> {
    static constexpr const char* kKind = "sound clip";
    static Result<const AudioClip*> Load(const std::string& relative_path);
};

}  // namespace engine
