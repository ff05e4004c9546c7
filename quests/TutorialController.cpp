/*
 * Walks the player through 23 messages with the game stopped, one tap per step. Show builds the
 * steps from the scene-set lists and opens the current one; each counted tap goes from Update to
 * OnClick, which undoes the open step with ClosePreviousStep, moves the index on and opens the
 * next with ShowStep. Opening and closing must alternate, because one pair of fields remembers
 * where a lifted control came from. After the last step OnClick saves the completed flag, closes
 * the menu window and calls Sea::Play; SkipTutorial leaves without doing so.
 */
#include "quests/TutorialController.h"

#include "core/Sea.h"
#include "core/StaticData.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MainMenuWindow.h"

namespace pelagic {

namespace {

// Real seconds a step shows before a tap counts.
constexpr float kDebounce = 0.3f;

}  // namespace

// The texts keep their trailing spaces.
const std::array<std::string, 23> TutorialController::messages = {
    "Now you are Whale! In a sea world... Here you will complete quests to help your friends. ",
    "You can easily move your whale with joystick.",
    "Tap the button to jump out the water.",
    "It is a speed button. Tap to accelerate your character.",
    "Tap the button to hit enemies.",
    "Watch health, energy, hunger and oxygen bars! It is vital.",
    "You spend energy on moves and attack. Without energy you are slow. Rest to recharge.",
    "It is your hunger level. If you are extremely hungry you will lose your health. So, eat "
    "tuna.",
    "Also you can find snacks for other animals and give them.",
    "It is a radar. Here you can see yourself",
    "Avoid red objects. They are enemies.",
    "Green objects are food and friends.",
    "Click your avatar to open main menu.",
    "Here you can see the main statistics of your game.",
    "If you are level 5, you can ask other whales to join your herd and breed babies.",
    "It is a mini map of the world.",
    "It is upgrade menu. Here you can spend coins on increasing your powers.",
    "It is an inventory. Here you keep everything you found. If there are not enough slots - "
    "drop some items.",
    "Some objects give you additional powers. ",
    "You can recognize them by green back in the inventory.",
    "Tap the item once to read useful information about this thing.",
    "Adventures are already waiting for you!",
    "Good luck.",
};

PEL_REGISTER_COMPONENT(TutorialController)
void TutorialController::Reflect(engine::TypeBuilder<TutorialController>& r) {
    // Registered are the scene-set fields and three callable methods; steps, step, currentTime and
    // the lifted control's former place are run-time state and stay out.
    PEL_FIELD(r, message);
    PEL_FIELD(r, arrow);
    PEL_FIELD(r, animalMenu);
    PEL_FIELD(r, upgrages);
    PEL_FIELD(r, map);
    PEL_FIELD(r, inventory);
    PEL_FIELD(r, window);
    PEL_FIELD(r, inventoryClick);
    PEL_FIELD(r, mapClick);
    PEL_FIELD(r, upgradeClick);
    PEL_FIELD(r, statisticsClick);
    PEL_FIELD(r, clicker);
    PEL_FIELD(r, popup);
    PEL_FIELD(r, arrow_values);
    PEL_FIELD(r, popup_positions);
    PEL_FIELD(r, arrow_anchors);
    PEL_FIELD(r, icons);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, OnClick);
    PEL_METHOD(r, SkipTutorial);
}

// Rebuilds the list from the scene fields but leaves step alone, so a Show after a skip opens the
// step that was showing when it was skipped.
void TutorialController::InitSteps() {
    steps.clear();
    steps.resize(messages.size());
    // The three lookups accept lists shorter than the steps need: with 10 arrow entries, step 17
    // gets a default placement instead of a read past the end.
    auto arrow_at = [&](size_t k) {
        return k < arrow_values.size() ? arrow_values[k] : engine::Vector3{};
    };
    auto anchor_at = [&](size_t k) {
        return k < arrow_anchors.size() ? arrow_anchors[k] : engine::Vector2{0.5f, 0.5f};
    };
    auto popup_at = [&](size_t k) {
        return k < popup_positions.size() ? popup_positions[k] : engine::Vector2{};
    };
    for (size_t s = 0; s < steps.size(); ++s) {
        TutorialStep& t = steps[s];
        t.message = messages[s];
        if (s >= 1 && s <= 17) {
            t.arrow_value = arrow_at(s);
            t.arrow_anchor = anchor_at(s);
        }
        t.popup_position = s == 0 ? engine::Vector2{0, 0} : popup_at(s <= 8 ? 0 : 1);
        // Step 8 is given a placement above yet keeps its arrow hidden, like step 0 and steps 18
        // to 22, which leaves 16 steps with an arrow.
        t.show_arrow = !(s == 0 || s == 8 || s >= 18);
        t.winActive = s >= 13;
    }
    // Steps 15 to 17 both lift their tab button and press it. Step 12 only lifts the avatar
    // button, and the last step presses the statistics button without lifting it.
    steps[12].refered_object = animalMenu;
    steps[15].refered_object = map;
    steps[15].autoClickButton = mapClick;
    steps[16].refered_object = upgrages;
    steps[16].autoClickButton = upgradeClick;
    steps[17].refered_object = inventory;
    steps[17].autoClickButton = inventoryClick;
    steps[22].autoClickButton = statisticsClick;
}

void TutorialController::Start() {
    Show();
}

void TutorialController::Show() {
    InitSteps();
    gameObject()->SetActive(true);
    ShowStep();
}

void TutorialController::ShowStep() {
    // Before InitSteps has run, or past the last step, nothing changes, the time scale included.
    if (step < 0 || step >= static_cast<int32_t>(steps.size()))
        return;
    // The reference points into steps, so a listener run by the automatic click below must not
    // call Show, whose InitSteps clears that vector.
    const TutorialStep& s = steps[step];
    engine::Time::timeScale = 0.0f;
    if (engine::Text* t = message.get())
        t->text = s.message;
    if (engine::RectTransform* p = popup.get())
        p->anchoredPosition = s.popup_position;
    engine::RectTransform* a = arrow.get();
    if (a != nullptr)
        a->gameObject()->SetActive(s.show_arrow);
    // Pressed before the window is switched on, so the window ends up active even if a listener
    // turned it off.
    if (engine::Button* b = s.autoClickButton.get())
        b->onClick.Invoke();
    if (s.winActive) {
        if (engine::RectTransform* w = window.get())
            w->gameObject()->SetActive(true);
    }
    if (s.show_arrow && a != nullptr) {
        // Authored from the centre of a screen of the reference shape; kept at that distance from
        // its anchor, so on a wider or taller screen it moves out with the control it points at.
        const engine::Canvas* canvas = GetComponent<engine::Canvas>();
        const engine::Vector2 size =
            canvas != nullptr ? canvas->referenceResolution : engine::Vector2{1920, 1080};
        // With a 1920x1080 reference and anchor (1, 0), from_centre is (0.5, -0.5), or (960, -540)
        // in units. An arrow authored at (800, -400) becomes (-160, 140) from the bottom right
        // corner, the same spot on a screen of the reference shape.
        const engine::Vector2 from_centre = s.arrow_anchor - engine::Vector2{0.5f, 0.5f};
        a->anchorMin = a->anchorMax = s.arrow_anchor;
        a->anchoredPosition =
            s.ArrowPosition() - engine::Vector2{from_centre.x * size.x, from_centre.y * size.y};
        a->rotation = s.ArrowRotation().z;
    }
    if (engine::GameObject* icons_parent = s.icons_parent.get())
        icons_parent->SetActive(true);
    if (engine::RectTransform* lifted = s.refered_object.get()) {
        engine::Transform* t = lifted->transform();
        // Parent and index are read before SetParent changes them. As a child of the tutorial, the
        // control also passes the IsChildOf test in TapWasForUs, so tapping it advances the tour.
        previous_parent = t->parent();
        previous_sibling_index = t->GetSiblingIndex();
        t->SetParent(transform(), false);
        if (a != nullptr)
            a->gameObject()->SetActive(s.show_arrow);
    }
}

void TutorialController::Update() {
    // Unscaled, because ShowStep sets timeScale to 0 and a scaled clock would stand still, so the
    // debounce would never run out.
    currentTime += engine::Time::unscaledDeltaTime;
    const engine::Button* c = clicker.get();
    if (engine::Input::GetMouseButtonUp(0) && c != nullptr && c->enabled() && TapWasForUs())
        OnClick();
}

// A release counts unless every press released this frame landed on something drawn over the
// tutorial (the house ad's close button at a first start, the pause overlay): closing the ad
// must not skip the message the ad was covering.
bool TutorialController::TapWasForUs() const {
    const auto& releases = engine::EventSystem::ReleasesThisFrame();
    if (releases.empty())
        return true;  // a release the UI did not route
    // One fitting release is enough: if two fingers lift in the same frame, one off the ad and one
    // off the tutorial, the tap counts.
    for (const engine::EventSystem::Release& r : releases) {
        if (!r.hitGraphic)
            return true;
        const engine::GameObject* on = r.on.get();
        if (on != nullptr && on->transform()->IsChildOf(*transform()))
            return true;
    }
    return false;
}

void TutorialController::OnClick() {
    // The clock restarts only on an accepted tap, so a tap at 0.2 s is dropped without lengthening
    // the wait, and one at 0.35 s advances.
    if (currentTime <= kDebounce)
        return;
    currentTime = 0;
    // Has to precede the increment, since it reads steps[step] to find what to undo. It also sets
    // time running; ShowStep stops it again unless this was the last step.
    ClosePreviousStep();
    step += 1;
    // From step 22 the index becomes 23, equal to steps.size(), and the tour ends below.
    if (step < static_cast<int32_t>(steps.size())) {
        ShowStep();
        return;
    }
    StaticData::TutorialCompleted = true;
    StaticData::Save();
    gameObject()->SetActive(false);
    if (engine::RectTransform* w = window.get())
        CloseMenuWindow(w->gameObject());
    Sea::Play();
}

// A player may have opened the window from a lifted button, which hides the buttons it covers;
// its own Close gives them back. A window with no menu component above it is simply switched off.
void TutorialController::CloseMenuWindow(engine::GameObject* w) {
    // Starts at the window itself and climbs. A menu that owns some other window is passed over,
    // as only the owner's Close fits this one.
    for (engine::Transform* t = w->transform(); t != nullptr; t = t->parent()) {
        auto* menu = t->gameObject()->GetComponent<MainMenuWindow>();
        if (menu != nullptr && menu->window.get() == w) {
            menu->Close();
            return;
        }
    }
    w->SetActive(false);
}

void TutorialController::ClosePreviousStep() {
    if (step < 0 || step >= static_cast<int32_t>(steps.size()))
        return;
    const TutorialStep& s = steps[step];
    if (engine::GameObject* icons_parent = s.icons_parent.get())
        icons_parent->SetActive(false);
    if (engine::RectTransform* lifted = s.refered_object.get()) {
        engine::Transform* t = lifted->transform();
        // The parent is restored first, because a sibling index counts among the children of the
        // current parent. If the old parent is gone, the control stays under the tutorial.
        if (engine::Transform* parent = previous_parent.get()) {
            t->SetParent(parent, false);
            t->SetSiblingIndex(previous_sibling_index);
        }
        if (auto* button = lifted->gameObject()->GetComponent<engine::Button>())
            button->onClick.RemoveListener(this, &TutorialController::OnClick);
        if (engine::Button* c = clicker.get())
            c->SetEnabled(true);
    }
    engine::Time::timeScale = 1.0f;
}

void TutorialController::SkipTutorial() {
    ClosePreviousStep();
    gameObject()->SetActive(false);
    // Needed even after ClosePreviousStep, which returns before touching the time scale when step
    // is out of range.
    engine::Time::timeScale = 1.0f;
}

}  // namespace pelagic
