// Marks the lose screen. The whale's death shows it and its resurrection hides it; the screen's
// own buttons (resurrect for gold, resurrect for a video, restart, menu) are scene wiring.
#pragma once

#include "engine/scene/Component.h"

namespace pelagic {

class LooseScrin final : public engine::Component {
    PEL_COMPONENT(LooseScrin)
};

}  // namespace pelagic
