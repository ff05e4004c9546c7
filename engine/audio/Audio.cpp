/*
 * Loads clips once into a cache, holds the current backend, and keeps the list of sources whose
 * clocks need moving. All three live in one state object. A source that starts playing enters the
 * list through Track; Advance then moves its clock and drops it once it reports that it is done.
 * Voices belong to the backend that made them, so swapping backends stops them in the old one and
 * starts them again in the new one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Handle.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each clip sits behind its own pointer, so the raw pointers handed out stay valid when the map
// rehashes. Nothing here removes a clip.
struct AudioState {
    // Keyed by the resolved file, so tests that move the assets folder get their own clips.
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips;
    // Declared after the clips, so at exit it is destroyed before the samples it may have been
    // given.
    std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudioBackend>();
    // Handles, not pointers: a source that is gone reads as null and is skipped, then dropped by
    // Advance.
    std::vector<Handle<AudioSource>> tracked;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Asset paths stay inside the assets folder.
bool InsideAssets(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute())
        return false;
    // Refuses ".." anywhere, even where the path would end up inside again, as in
    // "sound/../sound/bite.wav".
    return std::none_of(relative.begin(), relative.end(),
                        [](const fs::path& part) { return part == ".."; });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Accepts more formats than LoadClip can decode, so that an Ogg or MP3 in a sound folder is
// reported as an error instead of being silently left out of the table.
bool IsSoundFile(const fs::path& file) {
    static const char* const kExtensions[] = {".wav", ".ogg", ".mp3", ".flac", ".aif", ".aiff"};
    std::string ext = Lower(file.extension().string());
    return std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions);
}

Result<std::vector<uint8_t>> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Error{file.string() + ": cannot open the file"};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad())
        return Error{file.string() + ": cannot read the file"};
    return bytes;
}

}  // namespace

Result<const AudioClip*> Audio::LoadClip(const std::string& relative_path) {
    fs::path relative(relative_path);
    if (!InsideAssets(relative)) {
        return Error{"sound clip \"" + relative_path + "\" is not a path inside the assets folder"};
    }
    fs::path file = Assets::Resolve(relative_path);
    // Normalising makes "sound/./bite.wav" and "sound/bite.wav" share one entry, and so one clip.
    std::string key = file.lexically_normal().string();
    AudioState& state = State();
    if (auto it = state.clips.find(key); it != state.clips.end())
        return it->second.get();

    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return Error{"missing sound clip \"" + relative_path + "\" (no file " + file.string() +
                     ")"};
    }
    auto bytes = ReadBytes(file);
    if (!bytes)
        return Error{bytes.error()};
    const auto& data = bytes.value();
    // Goes by the content, not the extension, so an Ogg file renamed to .wav gets this message
    // instead of the decoder's general one.
    if (data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "OggS")) {
        return Error{file.string() + ": an Ogg file; sound clips must be 16-bit PCM WAV"};
    }
    auto clip = AudioClip::FromWav(data, relative.stem().string(), file.string());
    if (!clip)
        return Error{clip.error()};
    auto owned = std::make_unique<AudioClip>(std::move(clip).value());
    owned->path_ = relative.generic_string();
    const AudioClip* result = owned.get();
    state.clips.emplace(key, std::move(owned));
    return result;
}

Result<Audio::ClipTable> Audio::LoadClipsFromFolder(const std::string& folder) {
    fs::path relative(folder);
    if (!InsideAssets(relative)) {
        return Error{"sound folder \"" + folder + "\" is not a path inside the assets folder"};
    }
    fs::path dir = Assets::Resolve(folder);
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return Error{dir.string() + ": no such sound folder"};

    std::vector<fs::path> files;
    // With an error code the iterator does not throw; a failed step ends the loop, and the check
    // after it turns that into an error.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (it->is_regular_file(ec) && IsSoundFile(it->path())) {
            files.push_back(it->path().lexically_relative(dir));
        }
    }
    if (ec)
        return Error{dir.string() + ": cannot list the folder: " + ec.message()};
    // Directory order is unspecified; sorting makes the same file the one reported on every run
    // when several would fail.
    std::sort(files.begin(), files.end());

    ClipTable table;
    std::map<std::string, std::string> first_file;  // clip name → the file that gave it
    for (const fs::path& file : files) {
        std::string path = (relative / file).generic_string();
        auto clip = LoadClip(path);
        if (!clip)
            return Error{clip.error()};
        const std::string& name = clip.value()->name();
        // emplace leaves an existing entry alone, so on a clash `it` still holds the earlier file:
        // "a/bite.wav" and "b/bite.wav" both give "bite", and the message names both.
        auto [it, added] = first_file.emplace(name, path);
        if (!added) {
            return Error{dir.string() + ": sound clips \"" + it->second + "\" and \"" + path +
                         "\" share the name \"" + name + "\""};
        }
        table.emplace(name, clip.value());
    }
    return table;
}

AudioBackend& Audio::backend() {
    return *State().backend;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    AudioState& state = State();
    if (backend == nullptr)
        backend = std::make_unique<HeadlessAudioBackend>();
    // Must run before the old backend is replaced, because StopVoice sends each voice to whichever
    // backend is current. Only the voices stop; clocks and playing flags stay, which lets
    // StartVoice resume at the same position.
    for (const Handle<AudioSource>& h : state.tracked) {
        if (AudioSource* source = h.get())
            source->StopVoice();
    }
    state.backend = std::move(backend);
    for (const Handle<AudioSource>& h : state.tracked) {
        if (AudioSource* source = h.get())
            source->StartVoice();
    }
}

void Audio::UseHeadlessBackend() {
    SetBackend(std::make_unique<HeadlessAudioBackend>());
}

Result<void> Audio::UseSdlBackend() {
    // Already on SDL: keep the open device, so repeated calls do not interrupt what is playing.
    if (dynamic_cast<SdlAudioBackend*>(State().backend.get()) != nullptr)
        return Ok();
    auto opened = SdlAudioBackend::Open();
    if (!opened)
        return Error{opened.error()};
    SetBackend(std::move(opened).value());
    return Ok();
}

void Audio::Advance(float unscaled_dt) {
    AudioState& state = State();
    auto& tracked = state.tracked;
    // `i` moves on only when the source stays. A finished one is overwritten by the last entry,
    // which is then examined at the same index: with [A, B, C] and A done, the list becomes [C, B]
    // and C is next.
    for (size_t i = 0; i < tracked.size();) {
        AudioSource* source = tracked[i].get();
        if (source != nullptr && source->Advance(unscaled_dt)) {
            ++i;
            continue;
        }
        // Clearing the flag lets a later Play put the source back in the list.
        if (source != nullptr)
            source->tracked_ = false;
        tracked[i] = tracked.back();
        tracked.pop_back();
    }
    state.backend->Update();
}

// A stopped source still counts until the next Advance removes it; destroyed ones do not.
int Audio::trackedSources() {
    const auto& tracked = State().tracked;
    return static_cast<int>(std::count_if(tracked.begin(), tracked.end(),
                                          [](const Handle<AudioSource>& h) { return bool(h); }));
}

// The flag keeps a source to one entry when it is played again before Advance has dropped it; two
// entries would move its clock twice a frame.
void Audio::Track(AudioSource* source) {
    if (source->tracked_)
        return;
    source->tracked_ = true;
    State().tracked.emplace_back(source);
}

}  // namespace engine
