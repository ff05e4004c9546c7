#include "engine/scene/Component.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return game_object_->transform(); }
const std::string& Component::name() const { return game_object_->name; }
const std::string& Component::tag() const { return game_object_->tag; }
bool Component::CompareTag(std::string_view tag) const { return game_object_->CompareTag(tag); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (game_object_ != nullptr) game_object_->scene().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && game_object_ != nullptr && game_object_->activeInHierarchy();
}

void Component::StartCoroutine(std::string name, Routine routine) {
    // A switched-off object runs no routines, as the game expects of its engine.
    if (!game_object_->activeInHierarchy() || destroying_) return;
    RoutineScheduler::Get().Start(this, std::move(name), std::move(routine));
}
void Component::StopCoroutine(std::string_view name) { RoutineScheduler::Get().Stop(this, name); }
void Component::StopAllCoroutines() { RoutineScheduler::Get().StopAll(this); }
bool Component::IsRunning(std::string_view name) const {
    return RoutineScheduler::Get().IsRunning(this, name);
}

void Component::Invoke(std::string name, float delay) {
    RoutineScheduler::Get().Invoke(this, std::move(name), delay);
}
void Component::InvokeRepeating(std::string name, float delay, float rate) {
    RoutineScheduler::Get().Invoke(this, std::move(name), delay, rate);
}
void Component::CancelInvoke(std::string_view name) {
    RoutineScheduler::Get().CancelInvoke(this, name);
}
void Component::CancelInvoke() { RoutineScheduler::Get().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view name) const {
    return RoutineScheduler::Get().IsInvoking(this, name);
}

bool Component::CallMethod(std::string_view method, const nlohmann::json* argument) {
    const MethodInfo* m = GetType().FindMethod(method);
    if (m == nullptr) return false;
    m->call(this, argument);
    return true;
}

}  // namespace engine
