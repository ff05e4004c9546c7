// Content files by path relative to the assets folder (sprites, textures, sound clips, animator
// controllers). Each kind of asset says how it loads; scene fields name assets by path.
#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/Result.h"

namespace engine {

class Assets {
public:
    // The assets folder: set by --assets or $PELAGIC_ASSETS_DIR, else the installed one beside
    // the binary (../share/pelagic/assets from its folder), else the source tree's assets/.
    static const std::filesystem::path& Root();
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path Resolve(const std::string& relative) { return Root() / relative; }
    static bool Exists(const std::string& relative);
};

// Specialise for every asset kind:
//   static constexpr const char* kKind = "sound clip";
//   static Result<const T*> Load(const std::string& relative_path);  // cached, lives for the run
template <class T>
struct AssetTraits;

template <class T>
struct AssetRef {
    std::string path;
    const T* asset = nullptr;

    const T* get() const { return asset; }
    const T* operator->() const { return asset; }
    explicit operator bool() const { return asset != nullptr; }
};

}  // namespace engine
