// The client's backend on SDL's dummy audio driver: clips convert and play on mixer channels,
// and stopping, pausing and tearing down leave nothing playing. Skipped where SDL audio cannot
// start at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace audio_test {
namespace {

using engine::Audio;
using engine::AudioSource;

class SdlBackendTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // never make a sound on a developer's machine
        auto opened = Audio::UseSdlBackend();
        if (!opened)
            GTEST_SKIP() << opened.error();
        ASSERT_STREQ(Audio::backend().name(), "sdl");
    }
};

TEST_F(SdlBackendTest, PlaysStopsAndClosesWithoutCrashing) {
    WriteAsset("sound/click.wav", PcmWav(4000, 8000, 1));
    WriteAsset("sound/music.wav", PcmWav(22050, 44100, 2));
    LoadScene(R"({"objects": [
        {"name": "Click", "components": [{"type": "AudioSource", "clip": "sound/click.wav"}]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "sound/music.wav", "loop": true, "volume": 0.3}]},
        {"name": "Fast", "components": [
            {"type": "AudioSource", "clip": "sound/click.wav", "pitch": 1.5}]}]})");
    EXPECT_EQ(Audio::backend().activeVoices(), 3);
    Step(3);
    auto* music = Get<AudioSource>("Music");
    EXPECT_TRUE(music->isPlaying());

    // A looping start mid-clip, a pause, a volume change and a restart over a playing voice.
    music->SetTime(0.2f);
    music->Pause();
    music->volume = 1.0f;
    Step(1);
    music->UnPause();
    Get<AudioSource>("Click")->Play();
    Step(1);
    EXPECT_EQ(Audio::backend().activeVoices(), 3);

    Get<AudioSource>("Fast")->Stop();
    EXPECT_EQ(Audio::backend().activeVoices(), 2);
    engine::Destroy(Find("Music"));
    Step(1);
    EXPECT_EQ(Audio::backend().activeVoices(), 1);

    // More sounds at once than the mixer's first set of channels.
    std::string many = R"({"objects": [)";
    for (int i = 0; i < 40; ++i) {
        many +=
            std::string(i > 0 ? "," : "") + R"({"name": "Click)" + std::to_string(i) +
            R"(", "components": [{"type": "AudioSource", "clip": "sound/click.wav", "loop": true}]})";
    }
    LoadScene(many + "]}");
    Step(1);
    EXPECT_EQ(Audio::backend().activeVoices(), 40);

    // Tearing down while a sound plays, then coming back.
    Audio::UseHeadlessBackend();
    EXPECT_TRUE(Get<AudioSource>("Click7")->isPlaying());
    ASSERT_TRUE(Audio::UseSdlBackend().ok());
    EXPECT_EQ(Audio::backend().activeVoices(), 40);
}

}  // namespace
}  // namespace audio_test
