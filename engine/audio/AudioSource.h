// Plays a sound clip from its object: the music, the whale's looping swim sound, one channel of
// the sound player. Its clock runs on unscaled time, so sounds go on while the game is paused.
#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource final : public Component {
    PEL_COMPONENT(AudioSource)
public:
    // Scene-set as an asset path ("sound/bite.wav"), or SetClip at run time. A clip swapped while
    // playing stops the source; Play starts the new one.
    AssetRef<AudioClip> clip;
    // 0..1, times AudioListener::volume; scene or code, read every frame.
    float volume = 1.0f;
    // Playback rate: 2 plays twice as fast and ends in half the time; 0 holds the clock. Scene or
    // code; the SDL backend takes it when a clip starts.
    float pitch = 1.0f;
    // Wraps to the start at the end instead of stopping; scene or code, read every frame.
    bool loop = false;
    // Starts the clip each time the source is switched on (load, SetActive, enabling it).
    bool playOnAwake = true;
    // Silences the source without stopping it: its clock, and isPlaying, go on.
    bool mute = false;

    void SetClip(const AudioClip* new_clip);
    // From the start of the clip; restarts a playing or paused source. Does nothing without a
    // clip or while the source is switched off.
    void Play();
    // Back to the start; isPlaying turns false.
    void Stop();
    // Holds the clock; isPlaying is false until UnPause (or Play, which starts over).
    void Pause();
    void UnPause();
    // Playing and not paused. False once a clip that does not loop has reached its end, even
    // though the source still holds the clip.
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    // Seconds into the clip; 0 while stopped.
    float time() const { return static_cast<float>(time_); }
    // Moves a playing or paused source to `seconds` into its clip (clamped to the clip).
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;

    // Moves the clock by one frame; false once the source neither plays nor holds a pause.
    bool Advance(float unscaled_dt);
    float Gain() const;
    // Gives the current clock position to the backend, or takes it back.
    void StartVoice();
    void StopVoice();

    const AudioClip* playing_clip_ = nullptr;
    double time_ = 0.0;
    bool playing_ = false;
    bool paused_ = false;
    bool tracked_ = false;
    // A source started during a frame counts its time from the next frame on.
    int64_t started_frame_ = -1;
    AudioVoice voice_;
    bool voice_loops_ = false;
    float voice_gain_ = 0.0f;
};

}  // namespace engine
