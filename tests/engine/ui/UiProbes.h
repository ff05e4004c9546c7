// Components the UI tests listen with: a call counter reachable by name from scene files, and a
// recorder of every pointer notification.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ui_probes {

// Everything the probes heard, in order ("label.Count", "label.down@960,540", ...).
std::vector<std::string>& Log();

class CallProbe final : public engine::Component {
    PEL_COMPONENT(CallProbe)
public:
    std::string label;
    int count{};
    int last_int{};
    float last_float{};

    void Count();
    void AddInt(int value);
    void TakeFloat(float value);
};

class PointerProbe final : public engine::Component,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerClickHandler,
                           public engine::IDragHandler {
    PEL_COMPONENT(PointerProbe)
public:
    std::string label;
    bool deactivate_on_up{};  // switches its own object off in OnPointerUp

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
};

}  // namespace ui_probes
