/*
 * Decodes a WAV file held in memory into interleaved 16-bit samples. One pass over the chunks
 * records where the format and the data lie; the format fields are then checked, and the samples
 * are copied only after every check has passed. A failure returns an error that starts with the
 * file's name, and no clip.
 */
#include "engine/audio/AudioClip.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/audio/Audio.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from single bytes, low byte first, so it depends on neither the host's byte
// order nor alignment: 34 12 in hex gives 0x1234.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
    // shift into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

}  // namespace

Result<AudioClip> AudioClip::FromWav(std::span<const uint8_t> bytes, std::string name,
                                     std::string file) {
    auto fail = [&file](std::string what) { return Error{file + ": " + what}; };
    if (bytes.size() < 12 || !IsTag(bytes.data(), "RIFF") || !IsTag(bytes.data() + 8, "WAVE")) {
        return fail("not a RIFF/WAVE file");
    }

    // Chunks follow the 12-byte header; odd-sized chunks carry a pad byte. Chunks other than
    // "fmt " and "data" (LIST, fact, cue ...) are skipped.
    const uint8_t* fmt = nullptr;
    uint32_t fmt_size = 0;
    const uint8_t* data = nullptr;
    uint32_t data_size = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + at;
        uint32_t size = ReadU32(header + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap. Past
        // this check the whole chunk is known to lie inside the buffer.
        if (size > bytes.size() - body) {
            return fail(fmt::format("the \"{}\" chunk is cut short ({} of {} bytes)",
                                    std::string(reinterpret_cast<const char*>(header), 4),
                                    bytes.size() - body, size));
        }
        // The first chunk of each kind counts; later duplicates are skipped.
        if (IsTag(header, "fmt ") && fmt == nullptr) {
            fmt = bytes.data() + body;
            fmt_size = size;
        } else if (IsTag(header, "data") && data == nullptr) {
            data = bytes.data() + body;
            data_size = size;
        }
        // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the final pad byte
        // is absent, `at` lands past the end and the loop simply stops.
        at = body + size + (size & 1u);
    }
    if (fmt == nullptr)
        return fail("no \"fmt \" chunk");
    // The fields read below take up the first 16 bytes, ending with the sample size at offset 14.
    if (fmt_size < 16)
        return fail("the \"fmt \" chunk is too short");

    uint16_t tag = ReadU16(fmt);
    uint16_t channels = ReadU16(fmt + 2);
    uint32_t rate = ReadU32(fmt + 4);
    uint16_t block_align = ReadU16(fmt + 12);
    uint16_t bits = ReadU16(fmt + 14);
    if (tag == kFormatExtensible && fmt_size >= 40) {
        // The sub-format GUID starts with the plain format tag.
        tag = ReadU16(fmt + 24);
    }
    if (tag != kFormatPcm) {
        return fail(
            fmt::format("unsupported WAV encoding (format tag {}); clips must be 16-bit PCM", tag));
    }
    if (bits != 16) {
        return fail(
            fmt::format("unsupported sample size of {} bits; clips must be 16-bit PCM", bits));
    }
    if (channels != 1 && channels != 2) {
        return fail(fmt::format("unsupported {} channels; clips must be mono or stereo", channels));
    }
    if (rate == 0)
        return fail("sample rate of 0");
    // Mono needs 2 and stereo 4. This also rules out a zero block size before the modulo and
    // division below.
    if (block_align != channels * 2) {
        return fail(fmt::format("block size {} does not fit {} channels of 16 bits", block_align,
                                channels));
    }
    if (data == nullptr)
        return fail("no \"data\" chunk");
    if (data_size % block_align != 0) {
        return fail(fmt::format("the \"data\" chunk of {} bytes is not a whole number of frames",
                                data_size));
    }

    AudioClip clip;
    clip.name_ = std::move(name);
    clip.channels_ = channels;
    clip.frequency_ = static_cast<int>(rate);
    // For stereo at 44100 Hz, 176400 data bytes make 44100 frames of 4 bytes, a length of 1.0
    // second, and 88200 entries in pcm_.
    clip.samples_ = static_cast<int>(data_size / block_align);
    clip.length_ = static_cast<double>(clip.samples_) / rate;
    clip.pcm_.resize(data_size / 2);
    for (size_t i = 0; i < clip.pcm_.size(); ++i) {
        clip.pcm_[i] = static_cast<int16_t>(ReadU16(data + 2 * i));
    }
    return clip;
}

Result<const AudioClip*> AssetTraits<AudioClip>::Load(const std::string& relative_path) {
    return Audio::LoadClip(relative_path);
}

}  // namespace engine
