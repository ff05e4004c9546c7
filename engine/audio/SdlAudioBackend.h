// The client's backend: the audio device through SDL_mixer, one mixer channel per playing source.
// Clips are converted to the device format once (per pitch) and played from memory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Result.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // Opens the default device. Initialises SDL's audio subsystem when the caller has not (and
    // shuts it down again on close). Works under SDL_AUDIODRIVER=dummy.
    static Result<std::unique_ptr<SdlAudioBackend>> Open();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "sdl"; }
    AudioVoice Start(const AudioClip& clip, double offset, bool loop, float pitch,
                     float gain) override;
    void Stop(AudioVoice voice) override;
    void SetPaused(AudioVoice voice, bool paused) override;
    void SetGain(AudioVoice voice, float gain) override;
    void Update() override;
    int activeVoices() const override;

private:
    struct Channel {
        uint32_t serial = 0;
        Mix_Chunk* chunk = nullptr;  // header over converted bytes; null while the channel is free
        std::vector<uint8_t> rotated;  // a looping start mid-clip: the clip from there, wrapped
    };

    SdlAudioBackend() = default;
    const std::vector<uint8_t>* Converted(const AudioClip& clip, int source_rate);
    Channel* Find(AudioVoice voice);
    void Release(int channel);

    int frequency_ = 0;
    uint16_t format_ = 0;
    int device_channels_ = 0;
    size_t frame_bytes_ = 0;
    bool own_subsystem_ = false;
    uint32_t next_serial_ = 1;
    std::vector<Channel> channels_;
    // Device-format bytes of each clip at each source rate (pitch), kept while the device is open.
    std::map<std::pair<const AudioClip*, int>, std::vector<uint8_t>> converted_;
};

}  // namespace engine
