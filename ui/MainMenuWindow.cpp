/*
 * Runs a tabbed window by switching game objects on and off. Open and Close mirror each other: one
 * hides the covered buttons and pauses the sea, the other brings them back and lets it play.
 * ShowTab activates the page whose index matches and recolours the tab buttons.
 */
#include "ui/MainMenuWindow.h"

#include "core/Sea.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"

namespace pelagic {

namespace {

const engine::Color kTabShown{0.2f, 0.5f, 0.78f, 1.0f};
const engine::Color kTabHidden{0.1f, 0.26f, 0.42f, 0.95f};

}  // namespace

PEL_REGISTER_COMPONENT(MainMenuWindow)
void MainMenuWindow::Reflect(engine::TypeBuilder<MainMenuWindow>& r) {
    PEL_FIELD(r, window);
    PEL_FIELD(r, pages);
    PEL_FIELD(r, tabs);
    PEL_FIELD(r, covered);
    PEL_METHOD(r, Open);
    PEL_METHOD(r, ShowTab);
    PEL_METHOD(r, Close);
}

// Asks the window object itself, so there is no separate open flag to keep in step.
bool MainMenuWindow::isOpen() const {
    const engine::GameObject* w = window.get();
    return w != nullptr && w->activeSelf();
}

void MainMenuWindow::Open() {
    if (engine::GameObject* w = window.get())
        w->SetActive(true);
    ShowCovered(false);
    Sea::Pause();
    ShowTab(0);
}

void MainMenuWindow::ShowTab(int32_t tab) {
    current_tab_ = tab;
    // An index outside the list hides every page: 4 does so with four pages.
    for (int32_t i = 0; i < static_cast<int32_t>(pages.size()); ++i) {
        if (engine::GameObject* page = pages[i].get())
            page->SetActive(i == tab);
    }
    // A separate loop, because the two lists may differ in length.
    for (int32_t i = 0; i < static_cast<int32_t>(tabs.size()); ++i) {
        engine::GameObject* button = tabs[i].get();
        auto* image = button != nullptr ? button->GetComponent<engine::Image>() : nullptr;
        if (image != nullptr)
            image->color = i == tab ? kTabShown : kTabHidden;
    }
}

void MainMenuWindow::Close() {
    for (const auto& page : pages) {
        if (engine::GameObject* p = page.get())
            p->SetActive(false);
    }
    if (engine::GameObject* w = window.get())
        w->SetActive(false);
    ShowCovered(true);
    // Makes currentTab report -1 while the window is closed.
    current_tab_ = -1;
    Sea::Play();
}

void MainMenuWindow::ShowCovered(bool shown) {
    for (const auto& object : covered) {
        if (engine::GameObject* o = object.get())
            o->SetActive(shown);
    }
}

}  // namespace pelagic
