// Shared pieces of the audio tests: WAV files built byte by byte, a fixture with its own assets
// folder, and a backend that records what the engine asks of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "tests/testkit/GameTest.h"

namespace audio_test {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string tag;  // four characters
    Bytes body;
};

// "fmt " chunk: 16 bytes, or 40 in the extensible layout (whose sub-format carries the tag).
Chunk FmtChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
               bool extensible = false);
// "data" chunk of `frames` frames of 16-bit samples counting up from 1 (channels interleaved).
Chunk DataChunk(uint32_t frames, uint16_t channels);
// RIFF/WAVE around the chunks; `form` replaces "WAVE".
Bytes Riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE");
// A plain 16-bit PCM clip of `frames` frames.
Bytes PcmWav(uint32_t frames, uint32_t rate = 8000, uint16_t channels = 1);

// What the engine asked of the recording backend about one voice.
struct VoiceLog {
    std::string clip;
    double offset = 0.0;
    bool loop = false;
    float pitch = 1.0f;
    float gain = 0.0f;
    bool paused = false;
    bool stopped = false;
};

class RecordingBackend final : public engine::AudioBackend {
public:
    const char* name() const override { return "recording"; }
    engine::AudioVoice Start(const engine::AudioClip& clip, double offset, bool loop, float pitch,
                             float gain) override;
    void Stop(engine::AudioVoice voice) override;
    void SetPaused(engine::AudioVoice voice, bool paused) override;
    void SetGain(engine::AudioVoice voice, float gain) override;
    int activeVoices() const override;

    // Every voice started, oldest first, by serial.
    std::map<uint32_t, VoiceLog> voices;
    // The voice started last.
    const VoiceLog& last() const { return voices.rbegin()->second; }

private:
    uint32_t next_ = 1;
};

class AudioTest : public engine::testing::GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the test's own assets folder ("sound/bite.wav").
    void WriteAsset(const std::string& relative, const Bytes& bytes);
    // Installs a recording backend and returns it (owned by the audio module).
    RecordingBackend* Record();
    // A scene with one object "Speaker" carrying an AudioSource with `fields` (JSON members).
    void LoadSpeaker(const std::string& fields);

    std::filesystem::path assets_;

private:
    std::filesystem::path old_root_;
};

}  // namespace audio_test
