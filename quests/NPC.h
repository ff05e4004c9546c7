// A character the whale can talk to: its portrait, its authored conversations and the item it
// wants to be given. Triggers and monologues make bodiless stand-ins of this type.
#pragma once

#include <string>
#include <vector>

#include "core/IInterractable.h"
#include "core/ResType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/ui/Sprite.h"
#include "quests/Dialog.h"

namespace pelagic {

class NPC final : public engine::Component, public IInterractable {
    PEL_COMPONENT(NPC)
public:
    std::string characterName;                // scene-set; never shown
    engine::AssetRef<engine::Sprite> avatar;  // scene-set; the portrait beside its lines
    std::vector<Dialog> dialogs;              // scene-set; small talk, reactions, quest talks
    ResType consumeableResource{};            // scene-set; the item it wants from the whale

    InterractableType interractale_type() const override { return InterractableType::NPC; }
    engine::Component* GetMB() override { return this; }
    // False for the stand-ins triggers and monologues make: they sit in no scene object.
    bool IsLive() const { return gameObject() != nullptr; }
};

}  // namespace pelagic
