// A picture the UI draws: loaded by path from the assets folder (PNG), or made at run time from
// downloaded bytes or raw pixels. Loaded textures know their size at once and decode their pixels
// the first time the renderer asks; textures live for the whole run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"

namespace engine {

class Texture {
public:
    const std::string& path() const { return path_; }  // relative to assets/; "" for run-time ones
    const std::string& name() const { return name_; }
    int width() const { return width_; }        // pixels
    int height() const { return height_; }      // pixels
    int channels() const { return channels_; }  // of pixels(): 4 (RGBA) for loaded files

    // Rows top-down as in the file, `channels()` bytes a pixel, 8 bits a channel. Empty when a
    // loaded file can no longer be decoded (the failure is logged).
    const std::vector<std::uint8_t>& pixels() const;

    // Decodes a PNG or JPEG held in memory (a download) into `channels` (3 or 4) per pixel.
    static Result<const Texture*> Decode(const std::vector<std::uint8_t>& bytes, std::string name,
                                         int channels = 4);
    // Wraps pixels made by the game; `pixels` holds width * height * channels bytes.
    static const Texture* Create(int width, int height, int channels,
                                 std::vector<std::uint8_t> pixels, std::string name);
    // A PNG under the assets folder, read once and cached by path.
    static Result<const Texture*> Load(const std::string& relative_path);

private:
    std::string path_;
    std::string name_;
    std::filesystem::path file_;
    int width_ = 0;
    int height_ = 0;
    int channels_ = 4;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
};

template <>
struct AssetTraits<Texture> {
    static constexpr const char* kKind = "texture (PNG under assets/)";
    static Result<const Texture*> Load(const std::string& relative_path) {
        return Texture::Load(relative_path);
    }
};

}  // namespace engine
