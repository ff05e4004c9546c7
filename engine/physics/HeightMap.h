// A grey-scale height image (PNG or PGM, 8 or 16 bits) under the assets folder, read once and
// cached by path. Values run from 0 (black) to 1 (white).
#pragma once

#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Asset.h"

namespace engine {

struct HeightMap {
    std::string path;
    int width = 0;              // pixels, along world x
    int height = 0;             // pixels (rows top-down), along world z
    std::vector<float> values;  // width * height, row by row, 0..1

    static Result<const HeightMap*> Load(const std::string& relative_path);
};

template <>
struct AssetTraits<HeightMap> {
    static constexpr const char* kKind = "height image (grey PNG or PGM under assets/)";
    static Result<const HeightMap*> Load(const std::string& relative_path) {
        return HeightMap::Load(relative_path);
    }
};

}  // namespace engine
