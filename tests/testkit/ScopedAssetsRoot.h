// Points the assets folder somewhere else (the test fixtures, usually) and puts the old one back.
#pragma once

#include <filesystem>

#include "engine/scene/Asset.h"

namespace engine::testing {

class ScopedAssetsRoot {
public:
    explicit ScopedAssetsRoot(const std::filesystem::path& root) : old_(Assets::Root()) {
        Assets::SetRoot(root);
    }
    ~ScopedAssetsRoot() { Assets::SetRoot(old_); }
    ScopedAssetsRoot(const ScopedAssetsRoot&) = delete;
    ScopedAssetsRoot& operator=(const ScopedAssetsRoot&) = delete;

private:
    std::filesystem::path old_;
};

}  // namespace engine::testing
