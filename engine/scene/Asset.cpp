#include "engine/scene/Asset.h"

#include <cstdlib>

namespace engine {
namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("PELAGIC_ASSETS_DIR"); env != nullptr && *env != '\0') {
            return std::filesystem::path(env);
        }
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
