/*
 * Pauses and resumes on the pause key and on window focus, and writes the text of the controls
 * card. When the scene has the overlay, requests go to it as messages; otherwise the key drives
 * menu_ and the window focus drives focus_. The focus_paused_ flag records that the overlay was
 * opened by losing focus, so regaining it does not undo a pause the player chose.
 */
#include "app/PauseControl.h"

#include <SDL.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Text.h"

namespace pelagic_app {

namespace {

// The path is looked up on each call, so no pointer is kept from one scene to the next.
engine::GameObject* Overlay() {
    return engine::Scene::Get().FindPath(PauseControl::kOverlay);
}

bool OverlayShown() {
    const engine::GameObject* panel = engine::Scene::Get().FindPath(PauseControl::kOverlayPanel);
    return panel != nullptr && panel->activeSelf();
}

// The physical keys and controller buttons that report `key`, as the player reads them.
std::vector<std::string> Physical(const InputBindings& b, engine::Key key) {
    std::vector<std::string> names;
    // Unbound slots in both tables hold None, so without this test an unset key would list every
    // unbound key and button.
    if (key == engine::Key::None)
        return names;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (b.keys[static_cast<size_t>(code)] == key)
            names.emplace_back(SDL_GetScancodeName(static_cast<SDL_Scancode>(code)));
    }
    // Controller buttons come after the keyboard keys and are marked, so SDL's "a" reads "pad a"
    // and is not taken for the A key.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (b.buttons[static_cast<size_t>(button)] == key) {
            names.push_back(std::string("pad ") +
                            SDL_GameControllerGetStringForButton(
                                static_cast<SDL_GameControllerButton>(button)));
        }
    }
    return names;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    // The dash keeps a line readable when nothing is bound to it.
    return out.empty() ? "-" : out;
}

void Add(std::vector<std::string>& names, const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
}

// The keys of a HUD button's shortcut in the running scene.
std::vector<std::string> ShortcutOf(const InputBindings& b, const char* path) {
    std::vector<std::string> names;
    const engine::GameObject* go = engine::Scene::Get().FindPath(path);
    const auto* shortcut = go != nullptr ? go->GetComponent<engine::KeyShortcut>() : nullptr;
    // A missing button or shortcut leaves the list empty, and an unset altKey adds nothing because
    // Physical returns early on None.
    if (shortcut != nullptr) {
        Add(names, Physical(b, shortcut->key));
        Add(names, Physical(b, shortcut->altKey));
    }
    return names;
}

}  // namespace

// Movement lines join the letter and the arrow for one direction. With "W" giving W and "Up"
// giving UpArrow, the first line reads "Swim forward: W, Up".
std::string ControlsCardText(const InputBindings& b) {
    using engine::Key;
    std::vector<std::string> forward = Physical(b, Key::W), back = Physical(b, Key::S);
    Add(forward, Physical(b, Key::UpArrow));
    Add(back, Physical(b, Key::DownArrow));
    std::vector<std::string> left = Physical(b, Key::A), right = Physical(b, Key::D);
    Add(left, Physical(b, Key::LeftArrow));
    Add(right, Physical(b, Key::RightArrow));
    std::vector<std::string> up, down;
    // The dive lists already hold physical codes, so they are named directly without a search
    // through Physical.
    for (SDL_Scancode code : b.dive.upKeys)
        up.emplace_back(SDL_GetScancodeName(code));
    for (SDL_GameControllerButton button : b.dive.upButtons)
        up.push_back(std::string("pad ") + SDL_GameControllerGetStringForButton(button));
    for (SDL_Scancode code : b.dive.downKeys)
        down.emplace_back(SDL_GetScancodeName(code));
    for (SDL_GameControllerButton button : b.dive.downButtons)
        down.push_back(std::string("pad ") + SDL_GameControllerGetStringForButton(button));

    std::string card;
    auto line = [&](const char* what, const std::vector<std::string>& names) {
        card += std::string(what) + ": " + Join(names) + "\n";
    };
    line("Swim forward", forward);
    line("Swim back", back);
    line("Turn left", left);
    line("Turn right", right);
    line("Rise", up);
    line("Dive", down);
    line("Bite", ShortcutOf(b, "HUD/AttackButton"));
    line("Jump", ShortcutOf(b, "HUD/JumpButton"));
    line("Dash", ShortcutOf(b, "HUD/DashButton"));
    line("Eat, take, talk, give, sleep", Physical(b, b.context.key));
    line("Pause", Physical(b, b.pause));
    line("Full screen", Physical(b, b.fullscreen));
    card += "The controller's left stick swims and turns.";
    return card;
}

void PauseControl::OnPauseKey() {
    if (engine::GameObject* overlay = Overlay()) {
        // A window with focus navigation (the main-menu window, the settings) takes Escape
        // itself as its way back; the overlay does not open over it as well.
        if (engine::FocusNavigator::AnyLive())
            return;
        overlay->SendMessage("Toggle");
        // The player has now decided the pause state, so a later focus gain must not resume it.
        focus_paused_ = false;
        return;
    }
    // menu_ is separate from focus_, so a pause made with the key is not lifted when the window
    // regains focus.
    if (menu_.paused())
        menu_.OnFocusGained();
    else
        menu_.OnFocusLost();
}

void PauseControl::OnFocusLost() {
    if (engine::GameObject* overlay = Overlay()) {
        // If the panel is already up, the flag is left alone, and a pause the player opened is not
        // marked as caused by focus.
        if (!OverlayShown()) {
            overlay->SendMessage("Pause");
            focus_paused_ = true;
        }
        return;
    }
    focus_.OnFocusLost();
}

void PauseControl::OnFocusGained() {
    if (engine::GameObject* overlay = Overlay()) {
        // A pause the player chose stays until the player resumes.
        if (focus_paused_ && OverlayShown())
            overlay->SendMessage("Resume");
        // Cleared even when nothing was resumed, so an old focus loss cannot lift a later pause.
        focus_paused_ = false;
        return;
    }
    focus_.OnFocusGained();
}

void PauseControl::Update() {
    engine::GameObject* go = engine::Scene::Get().FindPath(kCardText);
    auto* text = go != nullptr ? go->GetComponent<engine::Text>() : nullptr;
    // The text is built only while the field is empty, so calling this repeatedly does not rebuild
    // the card. It shows the bindings as they were when it was filled.
    if (text != nullptr && text->text.empty())
        text->text = ControlsCardText(bindings_);
}

// Any one source is enough, since the overlay, the focus pause and the key pause are tracked
// separately.
bool PauseControl::paused() const {
    return OverlayShown() || focus_.paused() || menu_.paused();
}

}  // namespace pelagic_app
