/*
 * Keeps the enabled lights in one list, which Live() exposes and sun() searches from the front.
 * With two directional lights enabled the earlier one is the sun; switching it off and on again
 * moves it behind the other.
 */
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Light*>& LiveList() {
    static std::vector<Light*> live;
    return live;
}
}  // namespace

PEL_REGISTER_COMPONENT(Light)

void Light::Reflect(TypeBuilder<Light>& r) {
    PEL_FIELD(r, lightType);
    PEL_FIELD(r, color);
    PEL_FIELD(r, intensity);
    PEL_FIELD(r, range).AtLeast(0);
}

const std::vector<Light*>& Light::Live() {
    return LiveList();
}

Light* Light::sun() {
    for (Light* l : LiveList()) {
        if (l->lightType == LightType::Directional)
            return l;
    }
    return nullptr;
}

void Light::OnEnable() {
    LiveList().push_back(this);
}

void Light::OnDisable() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

}  // namespace engine
