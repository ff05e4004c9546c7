/*
 * Registers the object list for reflection and switches its members, resolving each handle at the
 * moment of the call.
 */
#include "core/ObjectSet.h"

namespace pelagic {

PEL_REGISTER_RECORD(ObjectSet)
void ObjectSet::Reflect(engine::TypeBuilder<ObjectSet>& r) {
    PEL_FIELD(r, objects);
}

void ObjectSet::SetActive(bool value) const {
    for (const engine::Handle<engine::GameObject>& handle : objects)
        if (engine::GameObject* obj = handle.get())
            obj->SetActive(value);
}

}  // namespace pelagic
