/*
 * Finds the app's package identifier anew on every call, trying the mutex-guarded setting first,
 * then the environment, then a built-in default.
 */
#include "engine/platform/AppInfo.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

constexpr std::string_view kDefaultPackageIdentifier = "com.pelagic.game";

struct AppInfoState {
    std::mutex mutex;
    std::string package_identifier;
};

AppInfoState& State() {
    static AppInfoState state;
    return state;
}

}  // namespace

std::string AppInfo::PackageIdentifier() {
    {
        // The returned copy is made before the lock is released, so a concurrent
        // SetPackageIdentifier cannot change it halfway.
        AppInfoState& state = State();
        std::lock_guard lock(state.mutex);
        if (!state.package_identifier.empty())
            return state.package_identifier;
    }
    const char* env = std::getenv("PELAGIC_PACKAGE_ID");
    if (env != nullptr && env[0] != '\0')
        return env;
    return std::string(kDefaultPackageIdentifier);
}

void AppInfo::SetPackageIdentifier(std::string_view identifier) {
    AppInfoState& state = State();
    std::lock_guard lock(state.mutex);
    state.package_identifier = std::string(identifier);
}

}  // namespace engine
