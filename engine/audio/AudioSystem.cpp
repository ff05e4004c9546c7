/*
 * Registers a system that hands each frame's unscaled time to Audio::Advance.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/Audio.h"

namespace engine {

PEL_REGISTER_SYSTEM(AudioSystem);

void AudioSystem::OnAnimate(float /*dt*/, float unscaled_dt) {
    Audio::Advance(unscaled_dt);
}

}  // namespace engine
