// Where playing sources are heard. The engine keeps every source's clock itself (so `isPlaying`
// reads the same whichever backend runs); a backend only turns starts, stops and gains into sound.
// Headless runs use one that plays nothing; the client switches to SDL at start-up.
#pragma once

#include <cstdint>

namespace engine {

class AudioClip;

// A backend's handle to one playing sound. The serial tells a reused channel from the sound that
// had it before, so a late Stop never cuts off somebody else's sound.
struct AudioVoice {
    int channel = -1;
    uint32_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Starts `clip` `offset` seconds in, at `gain` (0..1, listener volume and mute included),
    // played `pitch` times faster. A looping sound wraps to the clip's start. Returns an empty
    // voice when nothing is heard (no device, no free channel, nothing left to play).
    virtual AudioVoice Start(const AudioClip& clip, double offset, bool loop, float pitch,
                             float gain) = 0;
    // Both ignore a voice that has already ended.
    virtual void Stop(AudioVoice voice) = 0;
    virtual void SetPaused(AudioVoice voice, bool paused) = 0;
    virtual void SetGain(AudioVoice voice, float gain) = 0;
    // Once a frame, after the sources' clocks moved.
    virtual void Update() {}
    // Sounds the backend is playing or holding paused now (diagnostics and tests).
    virtual int activeVoices() const = 0;
};

}  // namespace engine
