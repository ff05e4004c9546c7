#include "engine/scene/Asset.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

// An installed game keeps its assets beside the binary's folder, the way `cmake --install`
// lays them out: <prefix>/bin/pelagic and <prefix>/share/pelagic/assets.
std::filesystem::path InstalledAssets() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    std::filesystem::path assets = exe.parent_path() / PELAGIC_INSTALLED_ASSETS;
    if (!std::filesystem::is_directory(assets, ec))
        return {};
    return assets.lexically_normal();
}

std::filesystem::path& RootPath() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("PELAGIC_ASSETS_DIR"); env != nullptr && *env != '\0') {
            return std::filesystem::path(env);
        }
        if (std::filesystem::path installed = InstalledAssets(); !installed.empty())
            return installed;
        return std::filesystem::path(PELAGIC_ASSETS_DIR);
    }();
    return root;
}

}  // namespace

const std::filesystem::path& Assets::Root() {
    return RootPath();
}
void Assets::SetRoot(std::filesystem::path root) {
    RootPath() = std::move(root);
}

bool Assets::Exists(const std::string& relative) {
    // Asset paths stay inside the assets folder.
    std::filesystem::path rel(relative);
    if (rel.is_absolute())
        return false;
    for (const auto& part : rel) {
        if (part == "..")
            return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(Resolve(relative), ec);
}

}  // namespace engine
