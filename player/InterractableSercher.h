// The whale's reach: a trigger volume carried by the whale that reports every interactable thing
// coming into reach and leaving it. Colliders whose object carries no IInterractable are ignored.
#pragma once

#include <utility>
#include <vector>

#include "core/IInterractable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace pelagic {

class InterractableSercher final : public engine::Component {
    PEL_COMPONENT(InterractableSercher)
public:
    engine::Event<InterractableSercher, IInterractable*> OnObjectEnter;
    engine::Event<InterractableSercher, IInterractable*> OnObjectExit;

    // Subscribes the two handlers.
    void Init(engine::Delegate<IInterractable*> OnEnter, engine::Delegate<IInterractable*> OnExit);

protected:
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    // Colliders of each thing now overlapping the reach: a thing with several colliders enters
    // with the first and leaves with the last.
    std::vector<std::pair<engine::Handle<IInterractable>, int>> overlaps_;
};

}  // namespace pelagic
