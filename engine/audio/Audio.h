// The audio module: clips by asset path and by folder, the backend that makes them heard, and the
// clocks of the sources that are playing. Headless by default; the client calls UseSdlBackend()
// once SDL is up and Shutdown() before SDL_Quit.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Result.h"

namespace engine {

class AudioBackend;
class AudioClip;
class AudioSource;

class Audio {
public:
    // Clips by name (the file stem), sorted by name.
    using ClipTable = std::map<std::string, const AudioClip*, std::less<>>;

    // A clip by path relative to the assets folder ("sound/bite.wav"), decoded on first use and
    // kept for the run. Fails naming the file when it is missing or not a 16-bit PCM WAV.
    static Result<const AudioClip*> LoadClip(const std::string& relative_path);
    // Every clip in the assets folder `folder` and its subfolders, each under its file stem.
    // Fails on a missing folder, on a clip that does not load, and on two clips with one name.
    // Files that are not sound files are left alone.
    static Result<ClipTable> LoadClipsFromFolder(const std::string& folder);

    static AudioBackend& backend();
    // Puts `backend` in place of the current one; sources that are playing go on in the new one
    // from where their clocks are.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static void UseHeadlessBackend();
    // Opens the audio device through SDL_mixer (initialising SDL's audio subsystem if the caller
    // has not). On failure the current backend stays and the error says why.
    static Result<void> UseSdlBackend();
    // Releases the device; the headless backend takes over.
    static void Shutdown() { UseHeadlessBackend(); }

    // Moves the clocks of playing sources by `unscaled_dt` seconds and lets the backend tidy up.
    // The audio system calls it once a frame.
    static void Advance(float unscaled_dt);
    // Sources whose clocks are running or paused.
    static int trackedSources();

private:
    friend class AudioSource;
    static void Track(AudioSource* source);
};

}  // namespace engine
