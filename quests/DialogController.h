// Presents conversations: one line at a time in the dialog window with the speaker's portrait,
// the world frozen while it is open, and the item given or taken when it ends. A smaller window
// offers a side quest with OK and Cancel. The quest lines and the whale listen to its ends.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/ResType.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/Sprite.h"
#include "quests/Dialog.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace pelagic {

class NPC;

class DialogController final : public engine::Component {
    PEL_COMPONENT(DialogController)
public:
    engine::Handle<engine::GameObject> dialogGameObject;  // scene-set; child "Avatar" and a text
    engine::AssetRef<engine::Sprite> playerAvatar;        // scene-set; the whale's portrait
    engine::Handle<engine::GameObject> dialogGameObjectChoise;  // scene-set; the offer window
    engine::Handle<engine::Text> dialogTextChoise;
    engine::Handle<engine::GameObject> buttonOk;
    engine::Handle<engine::GameObject> buttonCancel;
    engine::Handle<engine::Image> avatarChoise;

    // A dialog was read to its end; raised while the world is still paused.
    engine::Event<DialogController, NPC*, DialogType, Dialog*> DialogFinished;
    // A reaction dialog was opened (the item the whale gave, the dialog shown).
    engine::Event<DialogController, NPC*, ResType, Dialog*> DialogReactionFinished;
    engine::Event<DialogController, NPC*, DialogType, Dialog*> OkPressed;
    engine::Event<DialogController, NPC*, DialogType, Dialog*> CancelPressed;

    // Found by Init.
    engine::Handle<engine::Image> avatar;
    engine::Handle<engine::Text> dialogText;
    std::vector<Dialog> blankDialog;  // the candidates of the last random pick
    engine::Handle<NPC> currentNPC;
    int32_t currentSpeechLine = 0;
    bool playerInDialog = false;

    // Small talk for a character that has none of its own, shared by every controller.
    static std::array<Dialog, 4> commonDialogs;

    // The dialog being shown (or last shown); null when none.
    Dialog* currentDialog() const;

    void Init();
    void StartDialog(NPC* npc);
    void StartDialogWithChoise(NPC* npc);
    void OkChoise();
    void CancelChoise();
    void StartDialogReaction(NPC* npc, ResType consumbableItem);
    void StartMakingBabyDialog(NPC* npc);
    void StartAllyDialog(NPC* npc);
    void ShowDialogOfType(NPC* npc, DialogType dialogType);
    void DialogNextLine();

    bool PlayerInDialog() const { return playerInDialog; }
    // Dialog mode: the time scale goes to 0 with it and back to 1 without it.
    void SetPlayerInDialog(bool value);

private:
    // Where currentDialog lives: on currentNPC's dialogs, or in commonDialogs.
    enum class DialogSource { None, Npc, Common };

    // The first task_key of the current step of the main quest line and of the running side
    // quest; none until those lines exist.
    std::optional<std::string> MainQuestStepKey() const;
    std::optional<std::string> SideQuestStepKey() const;
    void HideSideQuestMarkers();
    // Index of the first not-completed dialog of that type and key, or -1.
    static int32_t FindKeyed(const NPC& npc, DialogType type, const std::string& key);
    void Show(DialogSource source, int32_t index);
    void ChangeDialogView(int32_t line);

    DialogSource source_ = DialogSource::None;
    int32_t dialog_index_ = -1;
    std::mt19937 randomVal;
};

}  // namespace pelagic
