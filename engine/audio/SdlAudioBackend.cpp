/*
 * Turns clips into device-format bytes and plays them on SDL_mixer channels. Open must succeed
 * first, because it records the device format that Converted resamples to. Start takes bytes from
 * Converted, wraps them in a chunk and returns a voice made of a channel number and a serial.
 * Stop, SetPaused and SetGain pass that voice through Find, so a voice whose channel has been
 * reused does nothing. Update lets finished sounds go through Release, which also serves Stop,
 * Start and the destructor.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
constexpr int kDeviceChunkSamples = 1024;
}  // namespace

Result<std::unique_ptr<SdlAudioBackend>> SdlAudioBackend::Open() {
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // An audio subsystem that already runs belongs to the caller and is left running on close.
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return Error{std::string("SDL audio: cannot initialise: ") + SDL_GetError()};
        }
        backend->own_subsystem_ = true;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kDeviceChunkSamples) != 0) {
        // Copied before the shutdown below, since later SDL calls may replace the error text.
        std::string why = Mix_GetError();
        if (backend->own_subsystem_)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backend->own_subsystem_ = false;
        return Error{"SDL audio: cannot open the device: " + why};
    }
    int frequency = 0;
    uint16_t format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    backend->frequency_ = frequency;
    backend->format_ = format;
    backend->device_channels_ = channels;
    // Bytes of one sample for every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    backend->frame_bytes_ = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    backend->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)));
    Log::Info("audio: {} ({} Hz, {} channels)", SDL_GetCurrentAudioDriver(), frequency, channels);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Open sets the frame size only once the device is open and undoes its own failures, so a
    // failed backend has nothing to close here.
    if (frame_bytes_ == 0)
        return;  // never opened
    // The mixer must stop reading before the bytes it plays from are dropped.
    Mix_HaltChannel(-1);
    for (size_t i = 0; i < channels_.size(); ++i)
        Release(static_cast<int>(i));
    Mix_CloseAudio();
    if (own_subsystem_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Looks up the bytes by clip address and rate, and converts on a miss. Null means the conversion
// failed; nothing is stored then, so the next start tries again. An empty clip is stored as an
// empty vector.
const std::vector<uint8_t>* SdlAudioBackend::Converted(const AudioClip& clip, int source_rate) {
    auto key = std::make_pair(&clip, source_rate);
    if (auto it = converted_.find(key); it != converted_.end())
        return &it->second;
    std::vector<uint8_t> bytes;
    if (!clip.pcm().empty()) {
        // Resampling from `source_rate` instead of the clip's own rate is what plays it faster
        // or slower.
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip.channels()), source_rate,
                               format_, static_cast<Uint8>(device_channels_), frequency_);
        if (stream == nullptr) {
            Log::Warning("audio: cannot convert clip \"{}\": {}", clip.name(), SDL_GetError());
            return nullptr;
        }
        int put = SDL_AudioStreamPut(stream, clip.pcm().data(),
                                     static_cast<int>(clip.pcm().size() * sizeof(int16_t)));
        // The stream holds back samples for resampling; without the flush the end of the clip
        // would be missing.
        if (put == 0)
            put = SDL_AudioStreamFlush(stream);
        if (put == 0) {
            bytes.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
            int got = SDL_AudioStreamGet(stream, bytes.data(), static_cast<int>(bytes.size()));
            bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
        SDL_FreeAudioStream(stream);
        if (put != 0) {
            Log::Warning("audio: cannot convert clip \"{}\": {}", clip.name(), SDL_GetError());
            return nullptr;
        }
        // Cuts a partial frame, so the buffer holds whole frames only: with 4-byte frames, 4098
        // bytes become 4096.
        bytes.resize(bytes.size() - bytes.size() % frame_bytes_);
    }
    // Map nodes do not move, so chunks may keep pointing at these bytes while other clips are
    // added.
    return &converted_.emplace(key, std::move(bytes)).first->second;
}

AudioVoice SdlAudioBackend::Start(const AudioClip& clip, double offset, bool loop, float pitch,
                                  float gain) {
    if (pitch <= 0.0f || clip.frequency() <= 0)
        return {};
    // Pitch 2 on a 44100 Hz clip reads it as 88200 Hz, which yields half as many device frames.
    // The lower bound keeps a tiny pitch from giving rate 0.
    int source_rate = std::max(1, static_cast<int>(std::lround(clip.frequency() * double(pitch))));
    const std::vector<uint8_t>* bytes = Converted(clip, source_rate);
    if (bytes == nullptr || bytes->empty())
        return {};

    // The clock counts clip seconds; the converted bytes span the clip at any pitch.
    const size_t frames = bytes->size() / frame_bytes_;
    const double fraction = clip.lengthAsDouble() > 0.0 ? offset / clip.lengthAsDouble() : 0.0;
    // Half a second into a 2 second clip is 0.25, so 1000 frames start at frame 250.
    size_t first = static_cast<size_t>(std::clamp(fraction, 0.0, 1.0) * double(frames));
    if (first >= frames) {
        if (!loop)
            return {};
        first = 0;
    }
    std::vector<uint8_t> rotated;
    Uint8* memory = const_cast<Uint8*>(bytes->data()) + first * frame_bytes_;
    size_t length = bytes->size() - first * frame_bytes_;
    if (loop && first > 0) {
        // SDL_mixer loops a chunk from its own start: give it the clip from here, wrapped round.
        rotated.reserve(bytes->size());
        rotated.insert(rotated.end(), bytes->begin() + first * frame_bytes_, bytes->end());
        rotated.insert(rotated.end(), bytes->begin(), bytes->begin() + first * frame_bytes_);
        memory = rotated.data();
        length = rotated.size();
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(memory, static_cast<Uint32>(length));
    if (chunk == nullptr)
        return {};
    // Each start makes its own chunk, so the chunk volume changes this sound alone; gain 0.5 gives
    // 64 of 128.
    Mix_VolumeChunk(chunk,
                    static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // No free channel: double the pool, 16 to 32 and so on up to 256, and try again. At the limit
    // the sound is not played.
    while (channel < 0 && static_cast<int>(channels_.size()) < kMaxChannels) {
        int more = std::min(kMaxChannels, static_cast<int>(channels_.size()) * 2);
        channels_.resize(static_cast<size_t>(Mix_AllocateChannels(more)));
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Mix_FreeChunk(chunk);
        return {};
    }
    // The channel was free, so whatever it played before is done with.
    Release(channel);
    Channel& slot = channels_[static_cast<size_t>(channel)];
    // A new serial on each start makes older voices of this channel fail in Find.
    slot.serial = next_serial_++;
    slot.chunk = chunk;
    // Moving the vector keeps its buffer in place, so the chunk's pointer into it stays valid.
    slot.rotated = std::move(rotated);
    return AudioVoice{channel, slot.serial};
}

SdlAudioBackend::Channel* SdlAudioBackend::Find(AudioVoice voice) {
    if (!voice || voice.channel >= static_cast<int>(channels_.size()))
        return nullptr;
    Channel& slot = channels_[static_cast<size_t>(voice.channel)];
    if (slot.chunk == nullptr || slot.serial != voice.serial)
        return nullptr;
    return &slot;
}

void SdlAudioBackend::Stop(AudioVoice voice) {
    if (Find(voice) == nullptr)
        return;
    Mix_HaltChannel(voice.channel);
    Release(voice.channel);
}

void SdlAudioBackend::SetPaused(AudioVoice voice, bool paused) {
    if (Find(voice) == nullptr)
        return;
    if (paused) {
        Mix_Pause(voice.channel);
    } else {
        Mix_Resume(voice.channel);
    }
}

void SdlAudioBackend::SetGain(AudioVoice voice, float gain) {
    Channel* slot = Find(voice);
    if (slot == nullptr)
        return;
    Mix_VolumeChunk(slot->chunk,
                    static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::Update() {
    // A paused channel still counts as playing, so only finished sounds are let go.
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].chunk != nullptr && Mix_Playing(static_cast<int>(i)) == 0) {
            Release(static_cast<int>(i));
        }
    }
}

int SdlAudioBackend::activeVoices() const {
    int count = 0;
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].chunk != nullptr && Mix_Playing(static_cast<int>(i)) != 0)
            ++count;
    }
    return count;
}

void SdlAudioBackend::Release(int channel) {
    Channel& slot = channels_[static_cast<size_t>(channel)];
    // A chunk from Mix_QuickLoad_RAW does not own its bytes: this frees the header only.
    if (slot.chunk != nullptr)
        Mix_FreeChunk(slot.chunk);
    slot.chunk = nullptr;
    slot.rotated = {};
}

}  // namespace engine
