/*
 * Keeps a playback clock per source and a backend voice in step with it. Play resets the clock,
 * starts a voice and has the source tracked; Advance then moves the clock, passes on gain changes,
 * and returns false when playback is over so that the source is dropped. The clock decides when a
 * sound ends, not the voice, so a source whose backend gave it no voice still plays to its end.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"

namespace engine {

PEL_REGISTER_COMPONENT(AudioSource)

void AudioSource::Reflect(TypeBuilder<AudioSource>& r) {
    r.AllowMultiple();
    PEL_FIELD(r, clip);
    PEL_FIELD(r, volume).AtLeast(0);
    PEL_FIELD(r, pitch);
    PEL_FIELD(r, loop);
    PEL_FIELD(r, playOnAwake);
    PEL_FIELD(r, mute);
    PEL_METHOD(r, Play);
    PEL_METHOD(r, Stop);
    PEL_METHOD(r, Pause);
    PEL_METHOD(r, UnPause);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(const AudioClip* new_clip) {
    clip = new_clip != nullptr ? AssetRef<AudioClip>{new_clip->path(), new_clip}
                               : AssetRef<AudioClip>{};
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Debug("AudioSource on {}: cannot play while switched off", gameObject()->path());
        return;
    }
    StopVoice();
    time_ = 0.0;
    paused_ = false;
    // Remembered apart from the `clip` field, so Advance can tell that the field was changed
    // during playback and stop.
    playing_clip_ = clip.get();
    playing_ = playing_clip_ != nullptr;
    if (!playing_)
        return;
    started_frame_ = Time::frameCount;
    StartVoice();
    Audio::Track(this);
}

void AudioSource::Stop() {
    StopVoice();
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_)
        return;
    paused_ = true;
    Audio::backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_)
        return;
    paused_ = false;
    Audio::backend().SetPaused(voice_, false);
}

// The voice is restarted because a backend takes an offset only in Start. A paused source stays
// paused, since StartVoice pauses the new voice again.
void AudioSource::SetTime(float seconds) {
    if (!playing_)
        return;
    double length = playing_clip_->lengthAsDouble();
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
    StopVoice();
    StartVoice();
}

float AudioSource::Gain() const {
    if (mute)
        return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::StartVoice() {
    // Does nothing while a voice is held, so a restart has to call StopVoice first.
    if (!playing_ || voice_)
        return;
    voice_loops_ = loop;
    voice_gain_ = Gain();
    voice_ = Audio::backend().Start(*playing_clip_, time_, voice_loops_, std::max(pitch, 0.0f),
                                    voice_gain_);
    if (voice_ && paused_)
        Audio::backend().SetPaused(voice_, true);
}

void AudioSource::StopVoice() {
    if (voice_)
        Audio::backend().Stop(voice_);
    voice_ = {};
}

bool AudioSource::Advance(float unscaled_dt) {
    if (!playing_)
        return false;
    if (clip.get() != playing_clip_) {
        Stop();
        return false;
    }
    // Runs before the pause check, so volume and mute changes reach paused voices too.
    if (float gain = Gain(); voice_ && gain != voice_gain_) {
        voice_gain_ = gain;
        Audio::backend().SetGain(voice_, gain);
    }
    // Both cases stay tracked without moving the clock. In the frame that called Play no time is
    // added, as that frame's delta covers time before the sound began.
    if (paused_ || started_frame_ == Time::frameCount)
        return true;

    // A negative pitch counts as 0: the clock stands still and the source goes on playing.
    time_ += static_cast<double>(unscaled_dt) * std::max(pitch, 0.0f);
    const double length = playing_clip_->lengthAsDouble();
    if (time_ < length)
        return true;
    // A zero-length clip ends even when looping, because fmod by 0 would make the clock NaN.
    if (loop && length > 0.0) {
        // Keeps the overshoot: at length 2.0, a clock of 2.25 goes on from 0.25. A voice started
        // as looping wraps by itself and is left alone.
        time_ = std::fmod(time_, length);
        if (!voice_loops_) {
            // Looping was switched on while the clip played once through: hear it again.
            StopVoice();
            StartVoice();
        }
        return true;
    }
    // A voice that plays once ends on its own; one that was looping has to be stopped.
    if (voice_loops_)
        StopVoice();
    voice_ = {};
    playing_ = false;
    time_ = 0.0;
    return false;
}

}  // namespace engine
