/*
 * Opens the two store addresses through the engine's URL opener. Awake settles both fields first,
 * and the two methods registered for the buttons pass on whatever their field holds at that
 * moment. A failed open is only logged as a warning.
 */
#include "monetisation/URLsManager.h"

#include "engine/platform/DevBuild.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Reflection.h"
#include "monetisation/LinksSettings.h"

namespace pelagic {
namespace {

void Open(const char* what, const std::string& url) {
    if (engine::DevBuild::IsDevelopment())
        engine::Log::Info("{}", what);
    if (engine::Result<void> opened = engine::UrlOpener::OpenURL(url); !opened)
        engine::Log::Warning("URLsManager: {}", opened.error());
}

}  // namespace

PEL_REGISTER_COMPONENT(URLsManager)

void URLsManager::Reflect(engine::TypeBuilder<URLsManager>& r) {
    PEL_FIELD(r, gameURL);
    PEL_FIELD(r, freeGamesURL);
    PEL_METHOD(r, OpenGameURL);
    PEL_METHOD(r, OpenFreeGamesURL);
}

void URLsManager::Awake() {
    instance = this;
    // Links set in the scene win: the settings are loaded only when at least one field is empty,
    // and fill only what is empty.
    if (!gameURL.empty() && !freeGamesURL.empty())
        return;
    engine::Result<LinksSettings> links = LinksSettings::Load();
    if (!links) {
        engine::Log::Error("URLsManager: {}", links.error());
        return;
    }
    if (gameURL.empty())
        gameURL = links->gameURL;
    if (freeGamesURL.empty())
        freeGamesURL = links->freeGamesURL;
}

void URLsManager::OpenGameURL() {
    Open("GameURL", gameURL);
}

void URLsManager::OpenFreeGamesURL() {
    Open("FreeGamesURL", freeGamesURL);
}

}  // namespace pelagic
