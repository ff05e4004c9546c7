/*
 * Builds WAV files in memory, logs backend calls and gives each test its own assets folder. PcmWav
 * joins a format and a data chunk through Riff, and WriteAsset puts the bytes where the engine
 * will load them. Record hands a RecordingBackend to the audio module and keeps a plain pointer,
 * through which tests read the log. SetUp and TearDown change engine-wide state (assets root,
 * listener volume, backend), so each change has to be undone.
 */
#include "tests/engine/audio/AudioTestSupport.h"

#include <fstream>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/Asset.h"

namespace audio_test {
namespace {
// RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
void PutTag(Bytes& b, const std::string& tag) {
    b.insert(b.end(), tag.begin(), tag.end());
}
}  // namespace

Chunk FmtChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible) {
    Bytes b;
    Put16(b, extensible ? 0xFFFE : format);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    if (extensible) {
        // Counts the bytes that follow it: 2 + 4 + 2 + 14 = 22. With its own 2 bytes and the first
        // 16, the chunk body is 40 bytes.
        Put16(b, 22);    // extension size
        Put16(b, bits);  // valid bits
        Put32(b, 0);     // channel mask
        Put16(b, format);
        static const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), std::begin(kGuidTail), std::end(kGuidTail));
    }
    return {"fmt ", b};
}

Chunk DataChunk(uint32_t frames, uint16_t channels) {
    Bytes b;
    for (uint32_t i = 0; i < frames * channels; ++i)
        Put16(b, static_cast<uint16_t>(i + 1));
    return {"data", b};
}

Bytes Riff(const std::vector<Chunk>& chunks, const std::string& form) {
    Bytes body;
    PutTag(body, form);
    for (const Chunk& c : chunks) {
        PutTag(body, c.tag);
        Put32(body, static_cast<uint32_t>(c.body.size()));
        body.insert(body.end(), c.body.begin(), c.body.end());
        // The pad byte is written after the size, which does not count it.
        if (c.body.size() % 2 == 1)
            body.push_back(0);
    }
    Bytes out;
    PutTag(out, "RIFF");
    // The size leaves out the 8 bytes of "RIFF" and the size itself: a file of 244 bytes states
    // 236.
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes PcmWav(uint32_t frames, uint32_t rate, uint16_t channels) {
    return Riff({FmtChunk(1, channels, rate, 16), DataChunk(frames, channels)});
}

engine::AudioVoice RecordingBackend::Start(const engine::AudioClip& clip, double offset, bool loop,
                                           float pitch, float gain) {
    // Serials only grow, so the map's last entry is the newest voice, which last() relies on.
    uint32_t serial = next_++;
    voices[serial] = VoiceLog{clip.name(), offset, loop, pitch, gain};
    return engine::AudioVoice{0, serial};
}

void RecordingBackend::Stop(engine::AudioVoice voice) {
    // The entry stays in the log after stopping, so tests can still inspect it. at() throws for a
    // serial that was never started.
    voices.at(voice.serial).stopped = true;
}

void RecordingBackend::SetPaused(engine::AudioVoice voice, bool paused) {
    voices.at(voice.serial).paused = paused;
}

void RecordingBackend::SetGain(engine::AudioVoice voice, float gain) {
    voices.at(voice.serial).gain = gain;
}

int RecordingBackend::activeVoices() const {
    int count = 0;
    for (const auto& [serial, v] : voices)
        count += v.stopped ? 0 : 1;
    return count;
}

void AudioTest::SetUp() {
    GameTest::SetUp();
    old_root_ = engine::Assets::Root();
    assets_ = dataDir() / "assets";
    std::filesystem::create_directories(assets_ / "sound");
    std::error_code ec;
    // The error code overload keeps a failed copy from throwing, so set-up carries on without the
    // file.
    std::filesystem::copy_file(old_root_ / "layers.json", assets_ / "layers.json", ec);
    engine::Assets::SetRoot(assets_);
    engine::AudioListener::volume = 1.0f;
    engine::Audio::UseHeadlessBackend();
}

void AudioTest::TearDown() {
    // The scene goes first, while the backend its sources play on still exists. Replacing the
    // backend then ends the life of any recorder a test points to.
    engine::Scene::Get().Clear();
    engine::Audio::UseHeadlessBackend();
    engine::AudioListener::volume = 1.0f;
    engine::Assets::SetRoot(old_root_);
    GameTest::TearDown();
}

void AudioTest::WriteAsset(const std::string& relative, const Bytes& bytes) {
    std::filesystem::path file = assets_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

RecordingBackend* AudioTest::Record() {
    auto backend = std::make_unique<RecordingBackend>();
    // Taken before the move, and valid only until another backend is installed.
    RecordingBackend* raw = backend.get();
    engine::Audio::SetBackend(std::move(backend));
    return raw;
}

void AudioTest::LoadSpeaker(const std::string& fields) {
    // The text is pasted after a comma, so it needs at least one JSON member and no trailing
    // comma.
    LoadScene(R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" +
              fields + "}]}]}");
}

}  // namespace audio_test
