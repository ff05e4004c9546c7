/*
 * Creates a scene object, attaches the fake inventory and registers it through a handle before
 * returning a raw pointer, so a test edits the very object that is registered.
 */
#include "FakeInventory.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace pelagic::testing {

PEL_REGISTER_COMPONENT(FakeInventory)

void FakeInventory::Reflect(engine::TypeBuilder<FakeInventory>&) {}

FakeInventory* FakeInventory::CreateRegistered() {
    engine::GameObject* go = engine::Scene::Get().CreateGameObject("Inventory");
    auto* inventory = go->AddComponent<FakeInventory>();
    StaticData::RegisterInventory(engine::Handle<IPlayerItems>(inventory));
    return inventory;
}

}  // namespace pelagic::testing
