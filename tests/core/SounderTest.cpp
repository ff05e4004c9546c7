/*
 * Runs a Sounder component inside small JSON scenes and checks how it spreads clips over its
 * channels. The fixture loads the sound folder into the static StaticData::Audio map before each
 * test and empties it afterwards, so tests can play by name and turn a channel's clip pointer back
 * into that name. The tests cover filling and overflowing the channels, adopting or replacing
 * child objects, and what counts as playing once a clip has ended.
 */
#include <gtest/gtest.h>

#include "core/Sounder.h"
#include "core/StaticData.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "tests/testkit/GameTest.h"

namespace {

using pelagic::Sounder;
using pelagic::StaticData;

class SounderTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto clips = engine::Audio::LoadClipsFromFolder("sound");
        ASSERT_TRUE(clips.ok()) << clips.error();
        StaticData::Audio = clips.value();
    }
    void TearDown() override {
        StaticData::Audio.clear();
        GameTest::TearDown();
    }
    std::string ClipOn(const Sounder& s, size_t channel) {
        // Clips are matched by address, so a channel must hold the very object stored in the map.
        // A channel without a clip gives an empty string.
        const auto* clip = s.channels()[channel]->clip.get();
        for (const auto& [name, c] : StaticData::Audio) {
            if (c == clip)
                return name;
        }
        return "";
    }
};

TEST_F(SounderTest, SixRequestsInOneFrameFillFiveChannelsThenCutARandomOne) {
    LoadScene(R"({"objects": [{"name": "Sound", "components": [{"type": "Sounder"}]}]})");
    Sounder* s = Get<Sounder>("Sound");
    ASSERT_EQ(s->channels().size(), 5u);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NE(Find("Sound/Source" + std::to_string(i)), nullptr);
    }
    // No frame runs between these calls, so no clip has ended and each one takes the next channel
    // in order.
    const char* names[] = {"get_loot", "get_coins", "break_wood", "event", "sleep"};
    for (const char* name : names)
        s->Play(name);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(ClipOn(*s, i), names[i]) << "channel " << i + 1;
    // A fixed seed makes the choice of the channel to cut repeatable.
    engine::Random::InitState(3);
    s->Play("fireball");
    int fireballs = 0;
    for (size_t i = 0; i < 5; ++i)
        fireballs += ClipOn(*s, i) == "fireball" ? 1 : 0;
    EXPECT_EQ(fireballs, 1);
    EXPECT_TRUE(s->IsPlaying("fireball"));
}

TEST_F(SounderTest, AdoptsExactlyFiveChildrenAndReplacesAnyOtherNumber) {
    LoadScene(R"({"objects": [
      {"name": "Five", "components": [{"type": "Sounder"}], "children": [
        {"name": "a", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "b", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "c", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "d", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"name": "e", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
      {"name": "Two", "components": [{"type": "Sounder"}], "children": [{"name": "x"}, {"name": "y"}]}]})");
    Sounder* five = Get<Sounder>("Five");
    ASSERT_EQ(five->channels().size(), 5u);
    EXPECT_EQ(five->channels()[0]->gameObject(), Find("Five/a"));
    Sounder* two = Get<Sounder>("Two");
    // The old children are looked up after a frame has run, so a removal that waits for the
    // frame's end counts too.
    Step();
    EXPECT_EQ(Find("Two/x"), nullptr);
    ASSERT_EQ(Find("Two")->transform()->childCount(), 5);
    EXPECT_EQ(Find("Two")->transform()->GetChild(0)->gameObject()->name, "Source1");
    EXPECT_EQ(Find("Two")->transform()->GetChild(4)->gameObject()->name, "Source5");
    EXPECT_FALSE(two->channels()[0]->playOnAwake);
}

TEST_F(SounderTest, FinishedClipIsNotPlayingAndUnknownNamesPlayNothing) {
    LoadScene(R"({"objects": [{"name": "Sound", "components": [{"type": "Sounder"}]}]})");
    Sounder* s = Get<Sounder>("Sound");
    s->PlayButtonSound();
    EXPECT_TRUE(s->IsPlaying("BtnDown"));
    // Five seconds must outlast the button clip.
    StepSeconds(5.0f);
    EXPECT_FALSE(s->IsPlaying("BtnDown"));
    EXPECT_EQ(ClipOn(*s, 0), "BtnDown") << "the channel still holds the clip";
    s->Play("no_such_sound");
    for (const auto& channel : s->channels())
        EXPECT_FALSE(channel->isPlaying());
}

}  // namespace
