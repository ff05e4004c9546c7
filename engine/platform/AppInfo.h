// Facts about the installed app that the game shows or sends, such as its package identifier
// (the cross-promotion list skips entries naming this app).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class AppInfo {
public:
    // The identifier set by SetPackageIdentifier, else $PELAGIC_PACKAGE_ID, else
    // "com.pelagic.game".
    static std::string PackageIdentifier();
    // An empty identifier clears the setting.
    static void SetPackageIdentifier(std::string_view identifier);
};

}  // namespace engine
