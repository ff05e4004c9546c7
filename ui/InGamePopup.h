// A floating text in the world (damage numbers, rewards, food gains): rises, faces the camera,
// fades and returns itself to the pool under "Popup".
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class TextMesh;
}

namespace pelagic {

class InGamePopup final : public engine::Component {
    PEL_COMPONENT(InGamePopup)
public:
    engine::Handle<engine::TextMesh> text;  // set in the template
    float TTL{};                            // seconds of life when a caller passes 0; template
    float speed{};                          // rising speed, units per second; template
    float fade_time = 1.0f;                 // seconds of fading at the end of the life
    engine::Color color;                    // from Show
    float special_ttl{};                    // this showing's life in seconds, from Show

    // Shows `val` at `point` in `col` for `ttl` seconds (0: TTL).
    void Show(const engine::Vector3& point, const engine::Color& col, const std::string& val,
              float ttl);

    // A floating text at a world position from the pool's "Popup" category (MonoPull::Instance);
    // nothing when there is no pool or the category is empty.
    static void PopupMessage(const engine::Vector3& point, const engine::Color& color,
                             const std::string& message, float showTime);

private:
    engine::Routine cr_Flash();
};

}  // namespace pelagic
