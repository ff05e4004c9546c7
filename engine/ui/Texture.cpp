/*
 * Supplies pixels from asset files, encoded bytes or raw pixels. Load reads only the header and
 * leaves decoding to the first pixels() call, while Decode decodes at once and hands the result to
 * Create. Two static stores own the textures, so returned pointers stay valid; Loaded is also the
 * cache by path, whereas Create makes a new texture on each call. Load and Decode return their
 * failures as errors, but a failed late decode is only logged.
 */
#include "engine/ui/Texture.h"

#include <stb/stb_image.h>

#include <array>
#include <fstream>
#include <limits>
#include <map>
#include <memory>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Downloaded pictures (cross-promotion) are a few hundred pixels; a side past this is refused
// before decoding allocates it.
constexpr int kMaxDecodedSide = 4096;

// Loaded files by resolved path (so a changed assets root loads afresh), run-time ones in order.
std::map<std::string, std::unique_ptr<Texture>>& Loaded() {
    // Built on first use, so a call made while other files' statics are initialised finds it
    // ready.
    static std::map<std::string, std::unique_ptr<Texture>> loaded;
    return loaded;
}
std::vector<std::unique_ptr<Texture>>& Made() {
    static std::vector<std::unique_ptr<Texture>> made;
    return made;
}

bool HasPngSignature(const std::filesystem::path& file) {
    static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                                '\r', '\n', 0x1a, '\n'};
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 8> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file that did not open or is shorter than 8 bytes leaves gcount below 8 and is refused.
    return in.gcount() == static_cast<std::streamsize>(head.size()) && head == kSignature;
}

// Takes over `data`: it is copied and then freed, so the caller must not use it afterwards.
std::vector<std::uint8_t> TakePixels(stbi_uc* data, int width, int height, int channels) {
    // Widening the width first makes the whole product size_t; 30000 x 30000 x 4 is 3.6 billion,
    // more than a 32-bit int holds.
    std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(width) * height * channels);
    stbi_image_free(data);
    return pixels;
}

}  // namespace

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (!decoded_ && !file_.empty()) {
        // Set before the attempt, so a file that cannot be decoded is tried and logged once, and
        // the pixels stay empty from then on.
        decoded_ = true;
        int w = 0, h = 0, comp = 0;
        // The last argument makes stb_image deliver channels_ per pixel whatever the file holds;
        // `comp` gets the file's own count and must not be used for the size.
        stbi_uc* data = stbi_load(file_.string().c_str(), &w, &h, &comp, channels_);
        if (data == nullptr) {
            Log::Error("texture \"{}\": cannot decode: {}", path_, stbi_failure_reason());
        } else {
            pixels_ = TakePixels(data, w, h, channels_);
        }
    }
    return pixels_;
}

Result<const Texture*> Texture::Decode(const std::vector<std::uint8_t>& bytes, std::string name,
                                       int channels) {
    if (channels != 3 && channels != 4)
        return Error{"a texture has 3 or 4 channels"};
    if (bytes.empty())
        return Error{"texture \"" + name + "\": no image data"};
    int w = 0, h = 0, comp = 0;
    // The header first: a small file may claim a picture of gigabytes.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) != 1) {
        return Error{"texture \"" + name + "\": cannot decode: not an image we read"};
    }
    // The largest picture let through is 4096 x 4096, which takes 64 MiB at 4 channels.
    if (w > kMaxDecodedSide || h > kMaxDecodedSide) {
        return Error{fmt::format("texture \"{}\": {}x{} pixels, more than {} on a side", name, w, h,
                                 kMaxDecodedSide)};
    }
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                          &comp, channels);
    if (data == nullptr) {
        return Error{"texture \"" + name + "\": cannot decode: " + stbi_failure_reason()};
    }
    return Create(w, h, channels, TakePixels(data, w, h, channels), std::move(name));
}

const Texture* Texture::Create(int width, int height, int channels,
                               std::vector<std::uint8_t> pixels, std::string name) {
    PEL_ASSERT(width > 0 && height > 0, "a texture needs a size");
    // One byte per channel with no row padding: a 2 x 2 texture of 4 channels needs exactly 16.
    PEL_ASSERT(pixels.size() == static_cast<size_t>(width) * height * channels,
               "pixel count does not match the texture size");
    auto texture = std::make_unique<Texture>();
    texture->name_ = std::move(name);
    texture->width_ = width;
    texture->height_ = height;
    texture->channels_ = channels;
    texture->pixels_ = std::move(pixels);
    // Marks the pixels as final, so pixels() returns them without looking for a file.
    texture->decoded_ = true;
    Made().push_back(std::move(texture));
    return Made().back().get();
}

Result<const Texture*> Texture::Load(const std::string& relative_path) {
    // Exists() also keeps the path inside the assets folder (no absolute paths, no "..").
    if (!Assets::Exists(relative_path)) {
        return Error{"texture \"" + relative_path + "\" is not a file under the assets folder"};
    }
    const std::filesystem::path file = Assets::Resolve(relative_path);
    // Folds spellings such as a/./b into a/b, so that they share one entry.
    const std::string key = file.lexically_normal().string();
    auto& loaded = Loaded();
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second.get();
    // stb_image reads other formats too; this check is what limits assets to PNG.
    if (!HasPngSignature(file))
        return Error{"texture \"" + relative_path + "\" is not a PNG image"};
    int w = 0, h = 0, comp = 0;
    if (stbi_info(file.string().c_str(), &w, &h, &comp) == 0) {
        return Error{"texture \"" + relative_path + "\" cannot be read: " + stbi_failure_reason()};
    }
    auto texture = std::make_unique<Texture>();
    texture->path_ = relative_path;
    texture->name_ = file.stem().string();
    texture->file_ = file;
    texture->width_ = w;
    texture->height_ = h;
    // Fixed at 4 whatever `comp` says, and pixels() decodes to match: a file without alpha gets
    // 255 there.
    texture->channels_ = 4;
    // Taken before the move below empties `texture`; the object itself stays where it is.
    const Texture* out = texture.get();
    loaded.emplace(key, std::move(texture));
    return out;
}

}  // namespace engine
