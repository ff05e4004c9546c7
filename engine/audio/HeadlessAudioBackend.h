// The backend of tests, benchmarks and the headless runner: it plays nothing, while the sources'
// clocks run as usual, so a clip still ends when it would have been heard to end.
#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "headless"; }
    AudioVoice Start(const AudioClip&, double, bool, float, float) override { return {}; }
    void Stop(AudioVoice) override {}
    void SetPaused(AudioVoice, bool) override {}
    void SetGain(AudioVoice, float) override {}
    int activeVoices() const override { return 0; }
};

}  // namespace engine
