// A spot in the sea that starts a conversation when the whale swims in, while the main quest's
// current step asks for its first dialog. Side-quest variants derive from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ResType.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/Sprite.h"
#include "quests/Dialog.h"

namespace engine {
class Collider;
}

namespace pelagic {

class NPC;

class DialogTrigger : public engine::Component {
    PEL_COMPONENT(DialogTrigger)
public:
    bool triggerWithFadeIn = false;           // scene-set; blur in and talk 2.5 s (game) later
    std::string characterName;                // scene-set; never shown
    engine::AssetRef<engine::Sprite> avatar;  // scene-set; the speaker's portrait
    std::vector<Dialog> dialogs;              // scene-set; the first one decides when it fires
    ResType consumeableResource{};            // scene-set; unused

    ~DialogTrigger() override;

    virtual void TriggerLogic(engine::Collider* other);
    virtual void StartDialog();

protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDisable() override;  // a fade cut short by switching off leaves the trigger armed

    // True when a counter of the main quest line's current step has this task_key.
    static bool MainStepHasKey(const std::string& key);
    // The same for the running side quest's current step; false while none runs.
    static bool SideStepHasKey(const std::string& key);
    // Talks at once, or blurs the screen in and talks 2.5 s (game time) later.
    void BeginTalk();
    // Always through the fade: blurs the screen in and talks 2.5 s (game time) later. Swimming
    // out and back in while it runs does not start a second one.
    void BeginTalkAfterFade();
    // The stand-in carrying this trigger's name, portrait and dialogs.
    NPC* Proxy();

private:
    engine::Routine cr_StartAfterFade();
    void OnDialogFinished(NPC* npc, DialogType type, Dialog* dialog);

    // The bodiless stand-in handed to the presenter; its dialogs are copied back when it ends.
    std::unique_ptr<NPC> proxy_;
    engine::Connection dialog_finished_;
    bool fading_in_ = false;
};

}  // namespace pelagic
