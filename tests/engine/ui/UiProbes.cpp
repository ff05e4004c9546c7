/*
 * Turns calls and pointer notifications into text lines in one shared list, so a test can compare
 * what was heard and in what order, across several probes. CallProbe also keeps the last or summed
 * arguments, and PointerProbe can switch its own object off in the middle of a release.
 */
#include "tests/engine/ui/UiProbes.h"

#include <fmt/format.h>

#include "engine/scene/Reflection.h"

namespace ui_probes {

// The list is built on first use and outlives any one scene, so entries stay in it until a caller
// clears them.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

PEL_REGISTER_COMPONENT(CallProbe)

void CallProbe::Reflect(engine::TypeBuilder<CallProbe>& r) {
    PEL_FIELD(r, label);
    PEL_METHOD(r, Count);
    PEL_METHOD(r, AddInt);
    PEL_METHOD(r, TakeFloat);
}

void CallProbe::Count() {
    ++count;
    Log().push_back(label + ".Count");
}
// Sums its arguments, so two calls with 2 and 3 leave 5, whereas TakeFloat keeps just the latest
// one.
void CallProbe::AddInt(int value) {
    last_int += value;
    Log().push_back(label + ".AddInt");
}
void CallProbe::TakeFloat(float value) {
    last_float = value;
    Log().push_back(label + ".TakeFloat");
}

PEL_REGISTER_COMPONENT(PointerProbe)

void PointerProbe::Reflect(engine::TypeBuilder<PointerProbe>& r) {
    // Tests put several on one object: every live handler of an object hears a press.
    r.AllowMultiple();
    PEL_FIELD(r, label);
    PEL_FIELD(r, deactivate_on_up);
}

namespace {
std::string At(const engine::PointerEventData& d) {
    return fmt::format("@{},{}", d.position.x, d.position.y);
}
}  // namespace

void PointerProbe::OnPointerDown(const engine::PointerEventData& d) {
    Log().push_back(label + ".down" + At(d));
}
void PointerProbe::OnPointerUp(const engine::PointerEventData& d) {
    Log().push_back(label + ".up" + At(d));
    // The release is logged first, so the entry is there even when the object goes inactive.
    if (deactivate_on_up)
        gameObject()->SetActive(false);
}
void PointerProbe::OnPointerClick(const engine::PointerEventData& d) {
    Log().push_back(label + ".click" + At(d));
}
void PointerProbe::OnDrag(const engine::PointerEventData& d) {
    // Logs the movement rather than the position, and so without the @ of the other entries.
    Log().push_back(label + fmt::format(".drag{},{}", d.delta.x, d.delta.y));
}

}  // namespace ui_probes
