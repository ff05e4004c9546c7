// A one-off speech when its object starts: an item may leave and another join the inventory,
// then its dialogs go to the presenter like a trigger's. It shows only when one of them is keyed
// to the current quest step, since a stand-in gets no small talk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ResType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/Sprite.h"
#include "quests/Dialog.h"

namespace pelagic {

class NPC;

class StartMonolog final : public engine::Component {
    PEL_COMPONENT(StartMonolog)
public:
    int32_t startMonologOnLevel = 0;          // scene-set; unused
    std::string characterName;                // scene-set; never shown
    engine::AssetRef<engine::Sprite> avatar;  // scene-set; the speaker's portrait
    std::vector<Dialog> dialogs;              // scene-set
    ResType removeItem{};                     // scene-set; one unit leaves if held
    ResType addItem{};                        // scene-set; one unit joins

    ~StartMonolog() override;

protected:
    void Start() override;

private:
    void OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog);

    std::unique_ptr<NPC> proxy_;  // the bodiless stand-in; its dialogs are copied back at the end
    engine::Connection dialog_finished_;
};

}  // namespace pelagic
