// The addresses the cross-promotion banner, the store buttons and the share buttons use, and the
// publisher table for privacy pages: read from assets/settings/links.json.
#pragma once

#include <map>
#include <string>

#include "engine/platform/Result.h"

namespace pelagic {

struct LinksSettings {
    static constexpr const char* kFile = "settings/links.json";

    // Format of the cross-promotion list's address: {0} the company name, {1} the platform.
    std::string crossPromoListUrl;
    // The store's app page; "?id=<package identifier>" is appended.
    std::string storeAppPage;
    // Share pages: Facebook takes "?u=<address>", VKontakte
    // "?url=<address>[&title=][&description=]".
    std::string facebookSharePage;
    std::string vkSharePage;
    std::string gameURL;
    std::string freeGamesURL;
    // The first 10 characters of a package identifier to its publisher's privacy page.
    std::map<std::string, std::string> privacyPages;

    static engine::Result<LinksSettings> Load();
};

}  // namespace pelagic
