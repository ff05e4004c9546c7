// The tutorial: a paused, tap-through tour of the game screen shown when mission 1 starts, 23
// messages in a popup, most with an arrow aimed at a HUD or main-menu control. Some steps open
// the main-menu window, lift one of its buttons above the dark overlay, or press a menu tab by
// themselves. Finishing the last step marks the tutorial as completed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace pelagic {

class TutorialController final : public engine::Component {
    PEL_COMPONENT(TutorialController)
public:
    struct TutorialStep {
        bool winActive = false;  // open the main-menu window while the step shows
        std::string message;
        // x, y: the arrow's anchored position in the overlay; z: its turn about the screen axis
        // in degrees.
        engine::Vector3 arrow_value;
        engine::Handle<engine::RectTransform> refered_object;  // lifted above the overlay
        engine::Handle<engine::GameObject> icons_parent;       // shown while the step shows
        bool show_arrow = true;
        engine::Vector2 popup_position;                  // the popup's anchored position
        engine::Handle<engine::Button> autoClickButton;  // its click fires when the step shows
        // The point of the screen (0..1 each way) the arrow keeps its distance to, as the control
        // it points at does; the centre unless the scene says otherwise.
        engine::Vector2 arrow_anchor{0.5f, 0.5f};

        engine::Vector2 ArrowPosition() const { return {arrow_value.x, arrow_value.y}; }
        engine::Vector3 ArrowRotation() const { return {0, 0, arrow_value.z}; }
    };

    // Scene-set.
    engine::Handle<engine::Text> message;              // the popup's text
    engine::Handle<engine::RectTransform> arrow;       // the pointer arrow
    engine::Handle<engine::RectTransform> animalMenu;  // the avatar button
    engine::Handle<engine::RectTransform> upgrages;    // the upgrades tab button
    engine::Handle<engine::RectTransform> map;         // the map tab button
    engine::Handle<engine::RectTransform> inventory;   // the inventory tab button
    engine::Handle<engine::RectTransform> window;      // the main-menu window
    engine::Handle<engine::Button> inventoryClick, mapClick, upgradeClick, statisticsClick;
    engine::Handle<engine::Button> clicker;  // the full-screen catcher; taps count while enabled
    engine::Handle<engine::RectTransform> popup;
    // Arrow placements for the steps with messages 1 to 17 (entry k for message k), at least 18,
    // as on a screen of the canvas's reference shape, from its centre.
    std::vector<engine::Vector3> arrow_values;
    // Entry k: the point of the screen (0..1 each way) arrow k keeps its distance to on screens
    // of other shapes, where the control it points at is anchored (the jump button's corner). A
    // missing entry is the centre.
    std::vector<engine::Vector2> arrow_anchors;
    // Entry 0: the popup's place for steps 1-8; entry 1: for steps 9-22.
    std::vector<engine::Vector2> popup_positions;
    std::vector<engine::Handle<engine::GameObject>> icons;  // not used

    // Run time.
    float currentTime = 0;  // real seconds since the last advance
    std::vector<TutorialStep> steps;
    int32_t step = 0;
    engine::Handle<engine::Transform> previous_parent;
    int32_t previous_sibling_index = 0;

    static const std::array<std::string, 23> messages;

    // Whether the game scene opens the tutorial on mission 1. On for a player; headless and
    // screenshot runs switch it off (unless asked with --tutorial) so scripts start in the sea.
    static inline bool shownOnFirstMission = true;

    // Builds the steps, switches the tutorial on and shows the current step.
    void Show();
    // Advances one step (a tap; taps closer than 0.3 s of real time are ignored).
    void OnClick();
    // The skip button: puts a lifted element back and hides the tutorial, unfinished.
    void SkipTutorial();
    void InitSteps();
    void ShowStep();
    void ClosePreviousStep();

protected:
    void Start() override;
    void Update() override;

private:
    static void CloseMenuWindow(engine::GameObject* window);
    bool TapWasForUs() const;
};

}  // namespace pelagic
