/*
 * Turns its own sphere collider into a zone at one of a list of places and keeps an arrow aimed at
 * it. SetMission chooses the entry and arms its zone through ArmZone; the trigger handlers then
 * track whether the player is inside and raise OnZoneReached on entry. Update reads the same ID,
 * so the arrow is turned only for an entry that has a radius.
 */
#include "quests/TaskAuxScript.h"

#include <fmt/format.h>

#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"

namespace pelagic {

namespace {
// The arrow tips this far down (degrees) once it faces the marker.
constexpr float kArrowPitch = 60.0f;
}  // namespace

PEL_REGISTER_COMPONENT(TaskAuxScript)
void TaskAuxScript::Reflect(engine::TypeBuilder<TaskAuxScript>& r) {
    PEL_FIELD(r, arrow);
    PEL_FIELD(r, positions);
    PEL_FIELD(r, radiuses);
    PEL_FIELD(r, special_names);
    PEL_FIELD(r, ID).AtLeast(0);
    PEL_METHOD(r, SetMission);
    PEL_METHOD(r, DebugActivateTask);
}

// An index outside the list gives 0, the same as an entry without a zone, so callers need no range
// check of their own.
float TaskAuxScript::Radius(int32_t id) const {
    if (id < 0 || id >= static_cast<int32_t>(radiuses.size()))
        return 0.0f;
    return radiuses[static_cast<size_t>(id)];
}

void TaskAuxScript::ArmZone(int32_t id) {
    auto* zone = gameObject()->GetComponent<engine::SphereCollider>();
    if (zone != nullptr) {
        zone->SetEnabled(true);
        zone->radius = Radius(id);
    }
    // positions and radiuses are separate lists that may differ in length, so this index is
    // checked on its own; without a place, the zone stays where it was.
    if (id >= 0 && id < static_cast<int32_t>(positions.size()))
        if (engine::GameObject* at = positions[static_cast<size_t>(id)].get())
            transform()->SetPosition(at->transform()->position());
    // Being inside the previous zone must not count for the new one.
    correct_zone = false;
}

void TaskAuxScript::SetMission(int32_t id) {
    ID = id;
    if (Radius(id) == 0.0f) {
        if (auto* zone = gameObject()->GetComponent<engine::SphereCollider>())
            zone->SetEnabled(false);
        // With no zone to reach, the player counts as being in the right place.
        correct_zone = true;
        if (engine::GameObject* a = arrow.get())
            a->SetActive(false);
        return;
    }
    ArmZone(id);
}

void TaskAuxScript::DebugActivateTask(int32_t id) {
    const float radius = Radius(id);
    std::string position = "-";
    std::string radius_text = "-";
    if (radius != 0.0f) {
        if (id >= 0 && id < static_cast<int32_t>(positions.size()))
            if (engine::GameObject* at = positions[static_cast<size_t>(id)].get()) {
                const engine::Vector3 p = at->transform()->position();
                // Two decimals each, for example (1.00, 2.50, -3.00); an entry with no radius or
                // no place keeps the dash.
                position = fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
            }
        radius_text = fmt::format("{}", radius);
    }
    const std::string special = id >= 0 && id < static_cast<int32_t>(special_names.size())
                                    ? special_names[static_cast<size_t>(id)]
                                    : std::string();
    // The finished line goes in as an argument, so braces inside a special name are not read as
    // format fields.
    engine::Log::Info("{}",
                      fmt::format(fmt::runtime(kDebugLine), id, position, radius_text, special));
    // ID is left alone, so Update still goes by the radius of the current entry, not of this one.
    ArmZone(id);
}

void TaskAuxScript::Update() {
    if (Radius(ID) == 0.0f)
        return;
    engine::GameObject* a = arrow.get();
    if (a == nullptr)
        return;
    engine::Transform* t = a->transform();
    t->LookAt(transform()->position());
    // LookAt supplies the heading; only the pitch is replaced.
    const engine::Vector3 e = t->eulerAngles();
    t->SetEulerAngles({kArrowPitch, e.y, e.z});
}

void TaskAuxScript::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr || !other->CompareTag("Player"))
        return;
    correct_zone = true;
    OnZoneReached.Raise();
}

void TaskAuxScript::OnTriggerExit(engine::Collider* other) {
    if (other != nullptr && other->CompareTag("Player"))
        correct_zone = false;
}

}  // namespace pelagic
