// Sources on the headless clock: how long `isPlaying` lasts, loops, stop, pause, mute and volume,
// switching off and destroying, and carrying sounds over to another backend.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Reflection.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace audio_test {

// Starts its object's source from its first Update, in the middle of a frame.
class AudioPlayProbe final : public engine::Component {
    PEL_COMPONENT(AudioPlayProbe)
protected:
    void Update() override {
        // Starts the source once. Calling Play() on every Update would restart the clip each
        // frame, and it would never reach its end.
        if (played_)
            return;
        played_ = true;
        GetComponent<engine::AudioSource>()->Play();
    }

private:
    bool played_ = false;
};
// Registration lets scene JSON name this type. Reflect is empty because the probe has no fields to
// load.
PEL_REGISTER_COMPONENT(AudioPlayProbe)
void AudioPlayProbe::Reflect(engine::TypeBuilder<AudioPlayProbe>&) {}

namespace {

using engine::AudioSource;

// Exact in binary: four frames make the half-second clip.
constexpr float kFrame = 0.125f;

class AudioSourceTest : public AudioTest {
protected:
    void SetUp() override {
        // The base class must run first: it creates the assets folder and points the engine at it,
        // and WriteAsset writes there.
        AudioTest::SetUp();
        WriteAsset("sound/half.wav", PcmWav(4000));  // 0.5 s at 8 kHz
    }
    AudioSource* Speaker() { return Get<AudioSource>("Speaker"); }
    void Frames(int n) { Step(n, kFrame); }
};

TEST_F(AudioSourceTest, HalfSecondClipPlaysForHalfASecondOfUnscaledTimeAtAnyTimeScale) {
    for (float scale : {1.0f, 0.0f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "time scale " << scale);
        // All three scales run inside one test, so the scene and the frame loop are cleared by
        // hand before each pass.
        engine::Scene::Get().Clear();
        engine::FrameLoop::Reset();
        engine::Time::timeScale = scale;
        LoadSpeaker(R"("clip": "sound/half.wav")");
        AudioSource* s = Speaker();
        ASSERT_TRUE(s->isPlaying());
        Frames(3);
        EXPECT_TRUE(s->isPlaying());
        // Three frames of 0.125 s give 0.375 s, even at time scale 0 where game time stands still.
        // The fourth frame reaches 0.5 s, which ends the clip and puts time() back to 0.
        EXPECT_FLOAT_EQ(s->time(), 0.375f);
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0f);
        // The finished source still holds its clip.
        ASSERT_TRUE(s->clip);
        EXPECT_EQ(s->clip->name(), "half");
    }
}

TEST_F(AudioSourceTest, PlayStartedDuringAFrameCountsFromTheNextFrame) {
    LoadScene(R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "sound/half.wav", "playOnAwake": false},
        {"type": "AudioPlayProbe"}]}]})");
    AudioSource* s = Speaker();
    EXPECT_FALSE(s->isPlaying());
    Frames(1);  // Play() runs in this frame's Update
    EXPECT_TRUE(s->isPlaying());
    // The frame in which Play() ran adds nothing to the clock. The clip therefore needs four more
    // frames, and ends on the fifth frame of the test.
    EXPECT_EQ(s->time(), 0.0f);
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilLoopIsSwitchedOff) {
    RecordingBackend* rec = Record();
    LoadSpeaker(R"("clip": "sound/half.wav", "loop": true)");
    AudioSource* s = Speaker();
    Step(3, 0.375f);  // 1.125 s: twice round and an eighth
    EXPECT_TRUE(s->isPlaying());
    // 1.125 s less two rounds of 0.5 s leaves 0.125 s.
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    EXPECT_EQ(rec->voices.size(), 1u);  // the backend loops the one voice
    // With looping off the current round plays to its end: 0.375 s remain from 0.125 s, which is
    // three frames.
    s->loop = false;
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // The backend was looping it, so it has to be told to stop.
    EXPECT_TRUE(rec->last().stopped);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPlayStartsOverFromTheBeginning) {
    LoadSpeaker(R"("clip": "sound/half.wav")");
    AudioSource* s = Speaker();
    // Uses up 0.25 s, half the clip, so that a Play() which resumed instead of restarting would
    // end too early below.
    Frames(2);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    // A stopped source also leaves the audio module's tracked list, so it costs nothing in later
    // frames.
    EXPECT_EQ(engine::Audio::trackedSources(), 0);

    s->Play();
    Frames(3);
    EXPECT_TRUE(s->isPlaying());  // a full half second again, not the rest of the first play
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    // Play while playing restarts.
    s->Play();
    Frames(2);
    s->Play();
    // Two frames and three more make 0.625 s, longer than the clip. It can still be playing only
    // because the second Play() set the clock back to 0.
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClockUntilUnPause) {
    RecordingBackend* rec = Record();
    LoadSpeaker(R"("clip": "sound/half.wav")");
    AudioSource* s = Speaker();
    Frames(1);
    s->Pause();
    // A paused source counts as not playing, so callers need isPaused() to tell it from a finished
    // one.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(rec->last().paused);
    // 20 frames are 2.5 s, five times the clip's length, and the clock must stay at 0.125 s. After
    // UnPause the remaining 0.375 s take three frames.
    Frames(20);
    EXPECT_FLOAT_EQ(s->time(), 0.125f);
    s->UnPause();
    EXPECT_FALSE(rec->last().paused);
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MutedSourceKeepsItsClockRunningInSilence) {
    RecordingBackend* rec = Record();
    LoadSpeaker(R"("clip": "sound/half.wav", "mute": true)");
    AudioSource* s = Speaker();
    // last() needs at least one recorded voice, so a muted source must still have started one,
    // with gain 0.
    EXPECT_EQ(rec->last().gain, 0.0f);
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, HeardGainIsVolumeTimesListenerVolumeUnlessMuted) {
    struct Case {
        float volume;
        float listener;
        bool mute;
        float gain;
    };
    // The product is held between 0 and 1: volume 2 gives 1, and a listener volume of -1 gives 0.
    // Within the range it is plain multiplication, as in 0.5 x 0.5 = 0.25.
    const Case cases[] = {
        {1.0f, 1.0f, false, 1.0f},  {0.5f, 1.0f, false, 0.5f}, {0.5f, 0.5f, false, 0.25f},
        {1.0f, 0.0f, false, 0.0f},  {1.0f, 1.0f, true, 0.0f},  {2.0f, 1.0f, false, 1.0f},
        {0.8f, -1.0f, false, 0.0f},
    };
    RecordingBackend* rec = Record();
    LoadSpeaker(R"("clip": "sound/half.wav", "loop": true)");
    AudioSource* s = Speaker();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", listener " << c.listener
                                        << ", mute " << c.mute);
        // Changed while playing: the backend hears of it within the frame.
        s->volume = c.volume;
        s->mute = c.mute;
        engine::AudioListener::volume = c.listener;
        Frames(1);
        EXPECT_FLOAT_EQ(rec->last().gain, c.gain);
        EXPECT_TRUE(s->isPlaying());
        // A fresh start takes the same gain.
        s->Play();
        EXPECT_FLOAT_EQ(rec->last().gain, c.gain);
    }
}

TEST_F(AudioSourceTest, PitchScalesTheClock) {
    LoadSpeaker(R"("clip": "sound/half.wav", "pitch": 2)");
    AudioSource* s = Speaker();
    // At pitch 2 a frame of 0.125 s moves the clip by 0.25 s, so two frames finish it.
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    // At pitch 0 the clock does not move, so the source stays at 0 and never ends by itself: 40
    // frames are 5 s, ten times the clip.
    s->pitch = 0.0f;
    s->Play();
    Frames(40);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndSwitchingOnPlaysOnAwakeAgain) {
    RecordingBackend* rec = Record();
    LoadScene(R"({"objects": [
        {"name": "Speaker", "components": [{"type": "AudioSource", "clip": "sound/half.wav"}]},
        {"name": "Quiet", "components": [
            {"type": "AudioSource", "clip": "sound/half.wav", "playOnAwake": false}]},
        {"name": "Off", "active": false, "components": [
            {"type": "AudioSource", "clip": "sound/half.wav", "playOnAwake": false}]}]})");
    AudioSource* s = Speaker();
    EXPECT_FALSE(Get<AudioSource>("Quiet")->isPlaying());
    // Only Speaker has started. Quiet has playOnAwake off, and Off sits on an inactive object.
    ASSERT_EQ(rec->voices.size(), 1u);

    Frames(2);
    Find("Speaker")->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(rec->last().stopped);
    Find("Speaker")->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // The recorder never clears a voice's stopped flag, so one active voice here means that
    // switching on started a second voice.
    EXPECT_EQ(rec->activeVoices(), 1);

    // Disabling the component alone stops the sound as well, with its object still active.
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());

    // A source that is switched off does not play.
    AudioSource* off = Get<AudioSource>("Off");
    off->Play();
    EXPECT_FALSE(off->isPlaying());
    Frames(1);
    EXPECT_FALSE(off->isPlaying());
    EXPECT_EQ(rec->activeVoices(), 0);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilent) {
    RecordingBackend* rec = Record();
    LoadSpeaker(R"("clip": "sound/half.wav", "loop": true)");
    engine::Destroy(Find("Speaker"));
    // The checks come after a frame, which gives the destruction time to be carried out. The
    // source loops, so its silence cannot come from the clip running out.
    Frames(1);
    EXPECT_EQ(Find("Speaker"), nullptr);
    EXPECT_EQ(rec->activeVoices(), 0);
    EXPECT_EQ(engine::Audio::trackedSources(), 0);
    // Another frame with the source gone: the audio update must run without touching it.
    Frames(1);
}

TEST_F(AudioSourceTest, ClipSwappedWhilePlayingStopsUntilPlayedAgain) {
    WriteAsset("sound/other.wav", PcmWav(8000));
    LoadSpeaker(R"("clip": "sound/half.wav")");
    AudioSource* s = Speaker();
    Frames(1);
    auto other = engine::Audio::LoadClip("sound/other.wav");
    ASSERT_TRUE(other.ok()) << other.error();
    s->SetClip(other.value());
    EXPECT_EQ(s->clip.path, "sound/other.wav");
    // The swap is noticed by the end of the next frame, and the new clip does not start by itself.
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // 8000 frames at 8000 Hz last 1 s, or eight steps of 0.125 s, so the seventh leaves it playing
    // and the eighth ends it.
    Frames(7);  // the new clip lasts a second
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, NewBackendPicksUpPlayingSourcesWhereTheyAre) {
    LoadScene(R"({"objects": [
        {"name": "Music", "components": [
            {"type": "AudioSource", "clip": "sound/half.wav", "loop": true, "volume": 0.5}]},
        {"name": "Held", "components": [{"type": "AudioSource", "clip": "sound/half.wav"}]}]})");
    Frames(2);
    Get<AudioSource>("Held")->Pause();
    // Installing the backend mid-play must start a voice for each source at its current position,
    // here 0.25 s after two frames. The paused source gets one too.
    RecordingBackend* rec = Record();
    ASSERT_EQ(rec->voices.size(), 2u);
    int looping = 0;
    for (const auto& [serial, v] : rec->voices) {
        EXPECT_DOUBLE_EQ(v.offset, 0.25);
        // Music loops and Held is paused, so the two flags are opposites. This tells the voices
        // apart without relying on the order they were started in.
        EXPECT_EQ(v.paused, !v.loop);
        if (v.loop) {
            ++looping;
            EXPECT_FLOAT_EQ(v.gain, 0.5f);
        }
    }
    EXPECT_EQ(looping, 1);
}

}  // namespace
}  // namespace audio_test
