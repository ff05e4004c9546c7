/*
 * Decodes a height image into floats once per path and hands out pointers to the cached result; a
 * failed load is not cached, so asking again reads the file again.
 */
#include "engine/physics/HeightMap.h"

#include <stb/stb_image.h>

#include <map>
#include <memory>

namespace engine {

Result<const HeightMap*> HeightMap::Load(const std::string& relative_path) {
    static std::map<std::string, std::unique_ptr<HeightMap>> cache;  // lives for the run
    if (auto it = cache.find(relative_path); it != cache.end())
        return it->second.get();
    const std::string file = Assets::Resolve(relative_path).string();
    int width = 0, height = 0, channels = 0;
    // 16 bits a sample whatever the file holds, so 16-bit terrain keeps its precision.
    stbi_us* pixels = stbi_load_16(file.c_str(), &width, &height, &channels, 1);
    if (pixels == nullptr) {
        const char* why = stbi_failure_reason();
        return Error{file + ": cannot read the height image (" +
                     std::string(why != nullptr ? why : "unknown reason") + ")"};
    }
    if (width < 2 || height < 2) {
        stbi_image_free(pixels);
        return Error{file + ": a height image needs at least 2 × 2 pixels"};
    }
    auto map = std::make_unique<HeightMap>();
    map->path = relative_path;
    map->width = width;
    map->height = height;
    // Widened before multiplying, so that a large image cannot overflow int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    map->values.resize(count);
    // Sample 65535 becomes 1.0 and 13107 becomes 0.2.
    for (size_t i = 0; i < count; ++i)
        map->values[i] = static_cast<float>(pixels[i]) / 65535.0f;
    stbi_image_free(pixels);
    // Taken before the move: emplace takes over the unique_ptr, but the HeightMap itself stays at
    // this address.
    const HeightMap* out = map.get();
    cache.emplace(relative_path, std::move(map));
    return out;
}

}  // namespace engine
