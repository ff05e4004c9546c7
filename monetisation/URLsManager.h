// Backs the two store buttons: this game's page and the maker's page of free games.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class URLsManager final : public engine::Component {
    PEL_COMPONENT(URLsManager)
public:
    static inline engine::Handle<URLsManager> instance;

    // Scene-set links; left empty, they come from assets/settings/links.json at wake-up.
    std::string gameURL;
    std::string freeGamesURL;

    void OpenGameURL();
    void OpenFreeGamesURL();

protected:
    void Awake() override;
};

}  // namespace pelagic
