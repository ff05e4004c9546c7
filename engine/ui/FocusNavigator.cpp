/*
 * Moves a focus mark among the buttons below this object and presses the marked one from the
 * keyboard. Enabled navigators share one list, and only the last entry reads keys, so a panel
 * takes over when it is enabled and hands back when it is disabled. The candidates are gathered
 * anew for each move, so buttons shown, hidden or switched off in between are accounted for.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Live navigators in the order they were switched on; the last one acts.
std::vector<Handle<FocusNavigator>>& Live() {
    static std::vector<Handle<FocusNavigator>> live;
    return live;
}

Vector2 CentreOf(const Button& button) {
    const auto* rt = button.gameObject()->GetComponent<RectTransform>();
    if (rt == nullptr)
        return {};
    const Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// An inactive object ends the search of its whole branch, while a button that is not interactable
// is left out but its children are still searched. Parents come before children, which makes the
// front entry the first in hierarchy order.
void Collect(Transform* t, std::vector<Button*>& out) {
    if (!t->gameObject()->activeInHierarchy())
        return;
    if (auto* b = t->gameObject()->GetComponent<Button>(); b != nullptr && b->IsInteractable())
        out.push_back(b);
    for (Transform* child : t->children())
        Collect(child, out);
}

}  // namespace

PEL_REGISTER_COMPONENT(FocusNavigator)
void FocusNavigator::Reflect(TypeBuilder<FocusNavigator>& r) {
    PEL_FIELD(r, firstSelected);
    PEL_FIELD(r, back);
}

bool FocusNavigator::AnyLive() {
    for (const Handle<FocusNavigator>& h : Live()) {
        if (h)
            return true;
    }
    return false;
}

void FocusNavigator::OnEnable() {
    Live().emplace_back(this);
}

void FocusNavigator::OnDisable() {
    // Clears the flag on the button itself, which would otherwise stay marked after its navigator
    // is off.
    Focus(nullptr);
    auto& live = Live();
    // Also sweeps out handles whose navigator is gone, not just this one.
    live.erase(
        std::remove_if(live.begin(), live.end(),
                       [this](const Handle<FocusNavigator>& h) { return !h || h.get() == this; }),
        live.end());
}

std::vector<Button*> FocusNavigator::Candidates() const {
    std::vector<Button*> out;
    Collect(transform(), out);
    return out;
}

void FocusNavigator::Focus(Button* button) {
    // The old mark is cleared before the new one is set, so focusing the same button again leaves
    // it marked.
    if (Button* old = focused_.get())
        old->focused = false;
    focused_ = button;
    if (button != nullptr)
        button->focused = true;
}

void FocusNavigator::Move(Vector2 direction) {
    const std::vector<Button*> candidates = Candidates();
    if (candidates.empty())
        return;
    Button* from = focused_.get();
    // With no focus, or when the focused button is no longer a candidate, the key press only
    // places the focus and its direction is ignored.
    if (from == nullptr ||
        std::find(candidates.begin(), candidates.end(), from) == candidates.end()) {
        Button* first = firstSelected.get();
        Focus(first != nullptr && first->IsInteractable() ? first : candidates.front());
        return;
    }
    const Vector2 at = CentreOf(*from);
    Button* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Button* b : candidates) {
        if (b == from)
            continue;
        const Vector2 d = CentreOf(*b) - at;
        const float along = d.x * direction.x + d.y * direction.y;
        // A button must lie more than one unit ahead, which rules out those level with the current
        // one or behind it.
        if (along <= 1.0f)
            continue;
        // The distance to the side of the direction. Going up, a button at (0, 100) scores 100,
        // while one at (40, 60) scores 60 + 2 * 40 = 140 and loses although it is nearer.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.0f * across;  // straight ahead beats off to the side
        if (score < best_score) {
            best_score = score;
            best = b;
        }
    }
    // With nothing ahead the focus stays where it is; it does not wrap round.
    if (best != nullptr)
        Focus(best);
}

void FocusNavigator::Update() {
    const auto& live = Live();
    if (live.empty() || live.back().get() != this)
        return;
    if (Input::GetKeyDown(Key::UpArrow))
        Move({0, 1});
    else if (Input::GetKeyDown(Key::DownArrow))
        Move({0, -1});
    else if (Input::GetKeyDown(Key::LeftArrow))
        Move({-1, 0});
    else if (Input::GetKeyDown(Key::RightArrow))
        Move({1, 0});
    else if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) {
        // Checked again because the button may have stopped being interactable since it got the
        // focus. The click carries default pointer data, as no pointer is involved.
        if (Button* b = focused_.get(); b != nullptr && b->IsInteractable())
            b->OnPointerClick(PointerEventData{});
    } else if (Input::GetKeyDown(Key::Escape)) {
        back.Invoke();
    }
}

}  // namespace engine
