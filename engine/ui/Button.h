// A control that runs its onClick listeners when pressed and released on it while interactable.
// The scene file sets onClick calls; game code adds and removes run-time listeners.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
    PEL_COMPONENT(Button)
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
