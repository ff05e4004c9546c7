/*
 * Fills a LinksSettings from one JSON settings file, stopping at the first error and handing it to
 * the caller, so no half-filled settings get out. Keys the file leaves out give empty members
 * rather than errors.
 */
#include "monetisation/LinksSettings.h"

#include <utility>

#include "monetisation/SettingsFile.h"

namespace pelagic {

engine::Result<LinksSettings> LinksSettings::Load() {
    engine::Result<SettingsFile> file =
        SettingsFile::Read(kFile, {"crossPromoListUrl", "storeAppPage", "facebookSharePage",
                                   "vkSharePage", "gameURL", "freeGamesURL", "privacyPages"});
    if (!file)
        return engine::Error{file.error()};
    LinksSettings s;
    // A new string setting needs a row here and its key in the list given to Read, which rejects a
    // file holding a key it wasn't told of.
    for (auto [key, value] :
         {std::pair<const char*, std::string*>{"crossPromoListUrl", &s.crossPromoListUrl},
          {"storeAppPage", &s.storeAppPage},
          {"facebookSharePage", &s.facebookSharePage},
          {"vkSharePage", &s.vkSharePage},
          {"gameURL", &s.gameURL},
          {"freeGamesURL", &s.freeGamesURL}}) {
        engine::Result<std::string> read = file->String(key);
        if (!read)
            return engine::Error{read.error()};
        *value = std::move(read).value();
    }
    auto pages = file->StringMap("privacyPages");
    if (!pages)
        return engine::Error{pages.error()};
    s.privacyPages = std::move(pages).value();
    return s;
}

}  // namespace pelagic
