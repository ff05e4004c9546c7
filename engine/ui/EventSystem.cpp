/*
 * Turns the frame's pointer samples into down, drag, up and click calls on UI components. A press
 * raycasts once and stores in that pointer's PointerState the objects that will get the later
 * events; the release raycasts again to decide on the click. The state outlives the frame, so it
 * refers to objects through handles, which may have gone null by the time they are used. The
 * public queries use the same raycast, so they agree with what a press would hit.
 */
#include "engine/ui/EventSystem.h"

#include <map>

#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/platform/Log.h"
#include "engine/runner/ScriptHooks.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// What one pointer remembers between samples. The handles are chosen at the press and stay fixed
// until the release, wherever the pointer moves meanwhile.
struct PointerState {
    Vector2 position;
    bool has_position = false;
    bool pressed = false;
    Vector2 press_position;
    Handle<GameObject> press;  // gets the release
    Handle<GameObject> click;  // the click handler that was under the press
    Handle<GameObject> drag;
    bool press_hit = false;       // the press landed on a graphic
    Handle<GameObject> press_on;  // and this is its object
};

std::map<int, PointerState>& Pointers() {
    static std::map<int, PointerState> pointers;
    return pointers;
}

std::vector<EventSystem::Release>& Releases() {
    static std::vector<EventSystem::Release> releases;
    return releases;
}

// One enabled graphic that is a raycast target and accepts the point is enough to make the whole
// object catch the pointer.
bool CatchesPointer(const UiElement& e, Vector2 screen) {
    for (const auto& c : e.object->components()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g != nullptr && g->raycastTarget && g->enabled() && !g->isDestroying() &&
            g->IsHit(e, screen)) {
            return true;
        }
    }
    return false;
}

template <class I>
bool HasLiveHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr && !c->isDestroying() && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The first object from `from` up through its parents with a live handler of I.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* go = from; go != nullptr;) {
        if (HasLiveHandler<I>(*go))
            return go;
        Transform* parent = go->transform()->parent();
        go = parent != nullptr ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls every live handler of I on `go`. Handlers may destroy or switch off anything, so the
// list is taken first and each entry is checked again before its call.
template <class I, class F>
void Send(GameObject* go, F&& call) {
    if (go == nullptr)
        return;
    std::vector<Handle<Component>> handlers;
    for (const auto& c : go->components()) {
        if (dynamic_cast<I*>(c.get()) != nullptr)
            handlers.emplace_back(c.get());
    }
    for (const Handle<Component>& h : handlers) {
        Component* c = h.get();
        if (c == nullptr || c->isDestroying() || !c->isActiveAndEnabled())
            continue;
        // The interface is reached from Component by a cross-cast. It cannot give null here, since
        // the same cast on the same component succeeded when the list was built.
        call(*dynamic_cast<I*>(c));
    }
}

bool Moved(Vector2 delta) {
    return delta.x != 0 || delta.y != 0;
}

// Handles one sample of one pointer. A change from up to down is a press, down to down is a
// possible drag, down to up is a release, and up to up only updates the position.
void Process(const PointerSample& sample) {
    PointerState& p = Pointers()[sample.pointerId];
    // A pointer's first sample has no earlier position, so its delta is zero instead of a jump
    // from the origin.
    const Vector2 delta = p.has_position ? sample.position - p.position : Vector2();
    p.position = sample.position;
    p.has_position = true;
    PointerEventData data;
    data.position = sample.position;
    data.delta = delta;
    data.pressPosition = p.press_position;
    data.pointerId = sample.pointerId;

    if (sample.pressed && !p.pressed) {
        p.pressed = true;
        p.press_position = sample.position;
        data.pressPosition = sample.position;
        GameObject* hit = EventSystem::RaycastTopmost(sample.position);
        p.press_hit = hit != nullptr;
        p.press_on = hit;
        GameObject* down = FindHandler<IPointerDownHandler>(hit);
        GameObject* click = FindHandler<IPointerClickHandler>(hit);
        // With no down handler above the hit, the click handler's object becomes the pressed one,
        // so it still gets the pointer-up if it handles that. The down call below goes to real
        // down handlers only.
        p.press = down != nullptr ? down : click;
        p.click = click;
        p.drag = FindHandler<IDragHandler>(hit);
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        return;
    }
    if (!p.pressed)
        return;  // hovering: nothing listens to that
    // Everything needed is taken out of `p` before any handler runs: handlers may feed input or
    // reset the event system.
    const Handle<GameObject> drag = p.drag;
    Handle<GameObject> press, click;
    if (!sample.pressed) {
        press = p.press;
        click = p.click;
        // Recorded before the handlers run, and also when the press hit nothing, so a poller sees
        // each release of a held pointer.
        Releases().push_back({sample.pointerId, p.press_hit, p.press_on});
        p.pressed = false;
        p.press.Reset();
        p.click.Reset();
        p.drag.Reset();
    }
    // A release that also moved sends its last drag before the pointer-up.
    if (Moved(delta)) {
        Send<IDragHandler>(drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
    if (sample.pressed)
        return;
    Send<IPointerUpHandler>(press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Looked up after the up handlers: one may have switched the clicked control off.
    if (GameObject* clicked = click.get()) {
        // Raycasts at the release point and climbs to a click handler again. Pressing a button's
        // label and releasing on its icon still clicks, because both lead to the same button;
        // releasing outside it, or under something that now covers it, does not.
        GameObject* over =
            FindHandler<IPointerClickHandler>(EventSystem::RaycastTopmost(data.position));
        if (over == clicked) {
            Send<IPointerClickHandler>(clicked,
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
}

class EventSystemRunner final : public EngineSystem {
public:
    int order() const override { return -100; }  // right after input (-200)
    void OnFrameStart() override {
        // Cleared at the start of the frame, not the end, so the list stays readable through every
        // later stage of the frame.
        Releases().clear();
        // Copied: a handler may feed more input, which belongs to the next frame.
        const std::vector<PointerSample> samples = Input::frameSamples();
        for (const PointerSample& s : samples) {
            Process(s);
            // A lifted finger is forgotten, so a later touch with the same id starts with no old
            // position and no false delta. The mouse stays, since it has a position even when no
            // button is down.
            if (s.pointerId != PointerSample::kMouse && !s.pressed)
                Pointers().erase(s.pointerId);
        }
    }
    void OnSceneUnloaded() override {
        // Only the object handles are dropped; position and pressed state stay. A pointer held
        // across the unload is therefore not taken for a new press, and its release reaches no
        // object of the old scene.
        for (auto& [id, p] : Pointers()) {
            p.press.Reset();
            p.click.Reset();
            p.drag.Reset();
            p.press_on.Reset();
        }
        Releases().clear();
    }
};
PEL_REGISTER_SYSTEM(EventSystemRunner);

// An object counts as being under itself, and a null object is under nothing.
bool IsUnder(const GameObject* go, const GameObject& ancestor) {
    for (; go != nullptr;) {
        if (go == &ancestor)
            return true;
        Transform* parent = go->transform()->parent();
        go = parent != nullptr ? parent->gameObject() : nullptr;
    }
    return false;
}

// Scripts press a control at the centre of its rectangle, as a finger would.
[[maybe_unused]] const bool script_pointer_hook_installed = [] {
    // Returns false when the path finds no object or the object has no place in the UI layout; no
    // input is fed then.
    ScriptHooks::pointer = [](const std::string& path, bool down) {
        GameObject* go = Scene::Get().FindPath(path);
        Vector2 at;
        if (go == nullptr || !EventSystem::ScreenCenterOf(*go, &at))
            return false;
        if (down) {
            // A covered control is only logged. The press is still fed, and whatever lies on top
            // receives it, as with a real pointer.
            GameObject* top = EventSystem::RaycastTopmost(at);
            if (!IsUnder(top, *go)) {
                Log::Info("press at \"{}\" lands on \"{}\"", path,
                          top != nullptr ? top->path() : std::string("nothing"));
            }
        }
        InputFeed::SetPointer(at, down);
        return true;
    };
    return true;
}();

}  // namespace

GameObject* EventSystem::RaycastTopmost(Vector2 screen) {
    GameObject* top = nullptr;
    // The walk visits elements from back to front, so a later hit replaces an earlier one and the
    // last is the topmost. RaycastAll reverses its list for the same reason.
    UiLayout::Walk([&](const UiElement& e) {
        if (CatchesPointer(e, screen))
            top = e.object;
    });
    return top;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screen) {
    std::vector<GameObject*> hits;
    UiLayout::Walk([&](const UiElement& e) {
        if (CatchesPointer(e, screen))
            hits.push_back(e.object);
    });
    return {hits.rbegin(), hits.rend()};
}

bool EventSystem::IsPointerOverGameObject(int pointer_id) {
    const auto& pointers = Pointers();
    auto it = pointers.find(pointer_id);
    // A pointer that has sent no sample, or a finger already lifted, is over nothing. Otherwise
    // its last position is tested against the current layout, not the one at the time of the
    // sample.
    if (it == pointers.end() || !it->second.has_position)
        return false;
    return RaycastTopmost(it->second.position) != nullptr;
}

bool EventSystem::ScreenCenterOf(const GameObject& object, Vector2* screen) {
    // The centre is taken in the element's own rectangle and then mapped to the screen. When
    // nothing is located, the output is left untouched.
    auto e = UiLayout::Locate(object);
    if (!e)
        return false;
    *screen = e->toScreen.Apply(e->rect.center());
    return true;
}

bool EventSystem::TapReaches(const GameObject& object) {
    Vector2 at;
    return ScreenCenterOf(object, &at) && IsUnder(RaycastTopmost(at), object);
}

const std::vector<EventSystem::Release>& EventSystem::ReleasesThisFrame() {
    return Releases();
}

void EventSystem::Reset() {
    // Unlike a scene unload, this forgets that a pointer is held, so its next pressed sample
    // counts as a new press.
    Pointers().clear();
    Releases().clear();
}

}  // namespace engine
