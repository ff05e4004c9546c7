// The audio clocks' cost per frame with many sources playing at once (headless backend), and
// decoding a second of CD-quality stereo WAV.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace {

// Builds a whole WAV file in memory: a 44-byte header, then 4 bytes for each frame (two 16-bit
// channels). One second at 44100 frames makes 176,400 bytes of samples and a file of 176,444.
std::vector<uint8_t> StereoWav(uint32_t frames, uint32_t rate) {
    std::vector<uint8_t> b;
    // Writes the low byte first, since RIFF numbers are little-endian; put(16, 4) gives 10 00 00
    // 00 in hex.
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    uint32_t data = frames * 4;
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so 36 of the 44 header bytes count.
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    // Two values a frame, one for each channel. Only the low 16 bits are written, so the ramp
    // wraps round instead of running out of range.
    for (uint32_t i = 0; i < frames * 2; ++i)
        put(i * 37u, 2);
    return b;
}

void BM_AdvancePlayingSources(benchmark::State& state) {
    engine::Scene& scene = engine::Scene::Get();
    scene.Clear();
    auto clip = engine::Audio::LoadClip("sound/swim.wav");
    if (!clip) {
        state.SkipWithError(clip.error().c_str());
        return;
    }
    for (int i = 0; i < state.range(0); ++i) {
        auto* source = scene.CreateGameObject("Source")->AddComponent<engine::AudioSource>();
        // Without looping, a source could reach the end of its clip during a long run, and later
        // iterations would time silent sources.
        source->loop = true;
        source->SetClip(clip.value());
        source->Play();
    }
    for (auto _ : state)
        engine::Audio::Advance(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    scene.Clear();
}
BENCHMARK(BM_AdvancePlayingSources)->Arg(8)->Arg(256);

void BM_DecodeOneSecondOfStereoWav(benchmark::State& state) {
    std::vector<uint8_t> file = StereoWav(44100, 44100);
    for (auto _ : state) {
        auto clip = engine::AudioClip::FromWav(file, "bench", "bench.wav");
        benchmark::DoNotOptimize(clip);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeOneSecondOfStereoWav);

}  // namespace
BENCHMARK_MAIN();
