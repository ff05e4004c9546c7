// The state dump of a headless run: every live object with its path, activation, transform and
// reflected fields, plus the clocks and the progress store. Two runs of the same seed and script
// must write the same bytes, so nothing here may depend on addresses or wall-clock time.
#include "engine/platform/KeyValueStore.h"
#include "engine/runner/HeadlessRunner.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

nlohmann::json DumpObject(const GameObject& go) {
    nlohmann::json out;
    out["path"] = go.path();
    out["active"] = go.activeInHierarchy();
    out["activeSelf"] = go.activeSelf();
    out["tag"] = go.tag;
    out["layer"] = go.layer;
    DumpContext dc;
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : go.components()) {
        if (c->isDestroying())
            continue;
        nlohmann::json entry;
        entry["type"] = c->GetType().name;
        if (c.get() != go.transform())
            entry["enabled"] = c->enabled();
        entry["fields"] = DumpFields(c->GetType(), static_cast<const void*>(c.get()), dc);
        if (c.get() == go.transform()) {
            entry["world"] = {
                {"position", FieldTraits<Vector3>::Dump(go.transform()->position(), dc)},
                {"rotation", FieldTraits<Quaternion>::Dump(go.transform()->rotation(), dc)}};
        }
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    return out;
}

}  // namespace

nlohmann::json HeadlessRunner::DumpState() {
    nlohmann::json state;
    state["scene"] = Scene::Get().name();
    state["time"] = {{"frameCount", Time::frameCount},
                     {"time", Time::timeAsDouble},
                     {"unscaledTime", Time::unscaledTimeAsDouble},
                     {"realtimeSinceStartup", Time::realtimeAsDouble},
                     {"timeScale", Time::timeScale}};
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* go : Scene::Get().AllObjects(true))
        objects.push_back(DumpObject(*go));
    state["objects"] = std::move(objects);
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : KeyValueStore::Default().Dump())
        store[key] = value;
    state["store"] = std::move(store);
    return state;
}

}  // namespace engine
