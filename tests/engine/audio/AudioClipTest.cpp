// Clips from WAV files: decoding, the errors a bad file gives, clips named in scene files and the
// folder loader that fills the game's clip table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace audio_test {
namespace {

using engine::Audio;
using engine::AudioClip;
using ::testing::HasSubstr;

using AudioClipTest = AudioTest;

// Each case pairs a file built in memory with the numbers it was built from, so the expected
// values come from the builder's arguments. FromWav gets the bytes directly and nothing is written
// to the assets folder.
TEST_F(AudioClipTest, DecodesSixteenBitPcmWav) {
    // Riff states a size of 7 but writes 8 body bytes. A decoder that steps by the stated size
    // alone would start reading the next tag one byte early, on the pad.
    Chunk odd_list{"LIST", Bytes(7, 'x')};  // odd size: a pad byte follows
    struct Case {
        const char* label;
        Bytes file;
        int channels;
        int frequency;
        int samples;
    };
    const Case cases[] = {
        {"mono 8 kHz", PcmWav(4000, 8000, 1), 1, 8000, 4000},
        {"stereo 44.1 kHz", PcmWav(22050, 44100, 2), 2, 44100, 22050},
        {"chunks before and between",
         Riff({odd_list, FmtChunk(1, 1, 16000, 16), odd_list, DataChunk(1600, 1)}), 1, 16000, 1600},
        {"extensible layout", Riff({FmtChunk(1, 2, 22050, 16, true), DataChunk(2205, 2)}), 2, 22050,
         2205},
        {"empty data", Riff({FmtChunk(1, 1, 8000, 16), DataChunk(0, 1)}), 1, 8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto clip = AudioClip::FromWav(c.file, "clip", "clip.wav");
        ASSERT_TRUE(clip.ok()) << clip.error();
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        EXPECT_EQ(clip->samples(), c.samples);
        // Length is frames over rate and ignores the channel count: 22050 stereo frames at 44100
        // Hz last 0.5 s, and the empty clip lasts 0 s.
        EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), double(c.samples) / c.frequency);
        // samples() counts frames while pcm() holds interleaved values, so the 22050 stereo frames
        // give 44100 entries. This asserts because front() and back() below need a filled vector.
        ASSERT_EQ(clip->pcm().size(), size_t(c.samples * c.channels));
        // The empty data chunk is a valid clip, but its vector has no first or last element to
        // read.
        if (c.samples > 0) {
            EXPECT_EQ(clip->pcm().front(), 1);
            // DataChunk counts up from 1 in 16 bits, so the last value equals the number of values
            // written. The cast repeats the wrap for long clips: 44100 is stored as 44100 - 65536
            // = -21436.
            EXPECT_EQ(clip->pcm().back(), static_cast<int16_t>(c.samples * c.channels));
        }
    }
}

TEST_F(AudioClipTest, BadWavFileGivesAnErrorNamingTheFileAndTheFault) {
    // The whole file is 244 bytes: 12 of RIFF header, 24 of "fmt " and 208 of "data". Dropping 10
    // leaves a data header that still states 200 bytes with 190 behind it.
    Bytes cut = PcmWav(100);
    cut.resize(cut.size() - 10);
    Bytes ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* file;
        Bytes bytes;
        const char* message;
    };
    // Each case breaks one thing. The adpcm file is extensible, so its first field holds 0xFFFE
    // and the 2 in the message has to come from the sub-format. In half-frame.wav a stereo 16-bit
    // frame takes 4 bytes, so 6 bytes make one and a half frames.
    const Case cases[] = {
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a RIFF/WAVE file"},
        {"avi.wav", Riff({FmtChunk(1, 1, 8000, 16), DataChunk(10, 1)}, "AVI "),
         "not a RIFF/WAVE file"},
        {"float.wav", Riff({FmtChunk(3, 1, 8000, 32), DataChunk(10, 1)}),
         "unsupported WAV encoding (format tag 3); clips must be 16-bit PCM"},
        {"adpcm.wav", Riff({FmtChunk(2, 1, 8000, 4, true), DataChunk(10, 1)}), "format tag 2"},
        {"8bit.wav", Riff({FmtChunk(1, 1, 8000, 8), DataChunk(10, 1)}),
         "sample size of 8 bits; clips must be 16-bit PCM"},
        {"24bit.wav", Riff({FmtChunk(1, 1, 8000, 24), DataChunk(10, 1)}), "24 bits"},
        {"surround.wav", Riff({FmtChunk(1, 6, 8000, 16), DataChunk(10, 6)}),
         "6 channels; clips must be mono or stereo"},
        {"silent-rate.wav", Riff({FmtChunk(1, 1, 0, 16), DataChunk(10, 1)}), "sample rate of 0"},
        {"no-fmt.wav", Riff({DataChunk(10, 1)}), "no \"fmt \" chunk"},
        {"no-data.wav", Riff({FmtChunk(1, 1, 8000, 16)}), "no \"data\" chunk"},
        {"cut.wav", cut, "the \"data\" chunk is cut short"},
        {"half-frame.wav", Riff({FmtChunk(1, 2, 8000, 16), Chunk{"data", Bytes(6, 0)}}),
         "not a whole number of frames"},
        {"music.ogg", ogg, "an Ogg file; sound clips must be 16-bit PCM WAV"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string("sound/") + c.file;
        // The bytes go through a real file here, unlike the decoding test, because the error has
        // to carry the path that LoadClip opened.
        WriteAsset(path, c.bytes);
        auto clip = Audio::LoadClip(path);
        ASSERT_FALSE(clip.ok());
        EXPECT_THAT(clip.error(), HasSubstr((assets_ / path).string() + ": "));
        EXPECT_THAT(clip.error(), HasSubstr(c.message));
    }
}

TEST_F(AudioClipTest, ClipPathsStayInsideTheAssetsFolder) {
    // This file exists, and the first path below leads back to it through the parent folder. That
    // path must therefore be refused for its shape, not because nothing is there.
    WriteAsset("sound/ok.wav", PcmWav(10));
    for (const char* path : {"../assets/sound/ok.wav", "sound/../../x.wav", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        auto clip = Audio::LoadClip(path);
        ASSERT_FALSE(clip.ok());
        EXPECT_THAT(clip.error(), HasSubstr("not a path inside the assets folder"));
    }
    // The folder loader also refuses a path that climbs out of the assets folder.
    EXPECT_FALSE(Audio::LoadClipsFromFolder("../sound").ok());
}

TEST_F(AudioClipTest, SceneFieldLoadsTheClipOnceOrFailsWithFileAndPointer) {
    WriteAsset("sound/bite.wav", PcmWav(800));
    LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "sound/bite.wav"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "sound/bite.wav"}]},
        {"name": "C", "components": [{"type": "AudioSource", "clip": null}]}]})");
    auto* a = Get<engine::AudioSource>("A");
    ASSERT_TRUE(a->clip);
    EXPECT_EQ(a->clip->name(), "bite");
    EXPECT_EQ(a->clip->path(), "sound/bite.wav");
    // Compares pointers: two sources naming the same path share one clip object instead of
    // decoding the file twice.
    EXPECT_EQ(a->clip.get(), Get<engine::AudioSource>("B")->clip.get());
    // A null clip is a valid field value. The source loads without a clip and does not start,
    // although playOnAwake is left at its default.
    EXPECT_FALSE(Get<engine::AudioSource>("C")->clip);
    EXPECT_FALSE(Get<engine::AudioSource>("C")->isPlaying());

    WriteAsset("sound/bad.wav", Bytes{'n', 'o', 'p', 'e'});
    struct Case {
        // Raw JSON text pasted into the scene, so a case can hold a quoted path or a bare number.
        const char* clip;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {R"("sound/missing.wav")",
         {"level.json: /objects/0/children/0/components/1/clip: ",
          "missing sound clip \"sound/missing.wav\"", (assets_ / "sound/missing.wav").string()}},
        {R"("sound/bad.wav")",
         {"level.json: /objects/0/children/0/components/1/clip: ",
          (assets_ / "sound/bad.wav").string() + ": not a RIFF/WAVE file"}},
        {"3", {"/clip: expected null or a path to a sound clip, found number 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // The bad clip sits on the second component of a child object, which gives the pointer
        // /objects/0/children/0/components/1/clip. The first AudioSource has no clip field and
        // must not be the one blamed.
        auto loaded = TryLoadScene(std::string(R"({"objects": [{"name": "World", "children": [
            {"name": "Speaker", "components": [{"type": "AudioSource"},
                {"type": "AudioSource", "clip": )") +
                                       c.clip + "}]}]}]}",
                                   "level.json");
        ASSERT_FALSE(loaded.ok());
        for (const std::string& part : c.parts)
            EXPECT_THAT(loaded.error(), HasSubstr(part));
    }
}

TEST_F(AudioClipTest, FolderLoaderNamesEachClipByItsFileStem) {
    WriteAsset("sound/bite.wav", PcmWav(800));
    WriteAsset("sound/get_coins.wav", PcmWav(1600, 16000, 2));
    // A subfolder and an upper-case extension: the clip is still found, and its key is the bare
    // stem without the folder.
    WriteAsset("sound/ui/BtnDown.WAV", PcmWav(80));
    WriteAsset("sound/README.txt", Bytes{'h', 'i'});
    WriteAsset("elsewhere/fireball.wav", PcmWav(80));

    auto table = Audio::LoadClipsFromFolder("sound");
    ASSERT_TRUE(table.ok()) << table.error();
    std::vector<std::string> names;
    for (const auto& [name, clip] : table.value()) {
        names.push_back(name);
        EXPECT_EQ(clip->name(), name);
    }
    // The order matters in this comparison. The table iterates by character value, so "BtnDown"
    // comes before "bite". README.txt is passed over, and fireball.wav lies outside the folder
    // asked for.
    EXPECT_EQ(names, (std::vector<std::string>{"BtnDown", "bite", "get_coins"}));
    // 1600 frames at 16000 Hz make 0.1 s; the second channel does not lengthen the clip.
    EXPECT_FLOAT_EQ(table->at("get_coins")->length(), 0.1f);
    EXPECT_EQ(table->at("BtnDown")->path(), "sound/ui/BtnDown.WAV");
    // The table holds the same clips scene fields get.
    EXPECT_EQ(table->at("bite"), Audio::LoadClip("sound/bite.wav").value());
}

TEST_F(AudioClipTest, FolderLoaderFailsOnAClashABadClipOrNoFolder) {
    auto missing = Audio::LoadClipsFromFolder("nosuch");
    ASSERT_FALSE(missing.ok());
    EXPECT_THAT(missing.error(), HasSubstr("no such sound folder"));

    // Keys are stems without folders, so these two files would claim the same table entry. The
    // loader has to fail and name both paths instead of letting one replace the other.
    WriteAsset("clash/bite.wav", PcmWav(80));
    WriteAsset("clash/creatures/bite.wav", PcmWav(80));
    auto clash = Audio::LoadClipsFromFolder("clash");
    ASSERT_FALSE(clash.ok());
    EXPECT_THAT(clash.error(), HasSubstr("sound clips \"clash/bite.wav\" and "
                                         "\"clash/creatures/bite.wav\" share the name \"bite\""));

    WriteAsset("broken/good.wav", PcmWav(80));
    // Unlike a .txt file, an .ogg file is not skipped. It fails the whole load even though
    // good.wav beside it is fine.
    WriteAsset("broken/splash.ogg", Bytes{'O', 'g', 'g', 'S', 0, 0});
    auto broken = Audio::LoadClipsFromFolder("broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_THAT(broken.error(), HasSubstr((assets_ / "broken/splash.ogg").string()));
}

// The game's own clip folder: every clip loads, and the names the game plays by literal are there.
TEST(ShippedSounds, EveryClipLoadsAndTheGamesNamedSoundsExist) {
    // A plain TEST without the AudioTest fixture, so no per-test assets folder is put in place and
    // "sound" is looked up under the normal root.
    auto table = Audio::LoadClipsFromFolder("sound");
    ASSERT_TRUE(table.ok()) << table.error();
    for (const char* name : {"get_loot", "get_coins", "break_wood", "event", "sleep", "fireball",
                             "dragon_distance", "BtnDown"}) {
        SCOPED_TRACE(name);
        // Asserted first because the at() call below needs the name to be in the table.
        ASSERT_EQ(table->count(name), 1u);
        EXPECT_GT(table->at(name)->length(), 0.0f);
    }
}

}  // namespace
}  // namespace audio_test
