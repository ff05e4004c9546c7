// The mission panel of the HUD: the main mission's line, the side quest's line and one progress
// line the two quest lines share.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace pelagic {

class MissionBox final : public engine::Component {
    PEL_COMPONENT(MissionBox)
public:
    engine::Handle<engine::Text> task;      // scene-set; the main mission's line
    engine::Handle<engine::Text> progress;  // scene-set; "Completed: n/m", shared
    engine::Handle<engine::Text> sideTask;  // scene-set; the side quest's line

    static constexpr const char* kProgressText = "Completed: {0}/{1}";

    // `narrative` true: the main line shows `text`; false: the side line does.
    void SetText(const std::string& text, bool narrative);
    void SetProgress(int32_t now, int32_t req);
    void HideProgress();
};

}  // namespace pelagic
