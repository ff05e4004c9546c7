/*
 * Counts the scene's live creatures and turns one frame's figures into the overlay's text lines.
 * The functions share no state: a count reaches the text only through the figures passed in.
 */
#include "app/DevOverlay.h"

#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace pelagic_app {

int CountLiveCreatures() {
    const int layer = engine::Layers::NameToLayer("Creature");
    if (layer < 0)
        return 0;
    int count = 0;
    for (const engine::GameObject* go : engine::Scene::Get().AllObjects(false)) {
        // Objects already being destroyed can still be listed, so they are left out.
        if (go->layer == layer && go->activeInHierarchy() && !go->isDestroying())
            ++count;
    }
    return count;
}

std::vector<std::string> DevOverlayLines(const DevOverlayFigures& f) {
    char frame[64];
    // The zero check avoids a division by zero; 16.7 ms reads as 60 fps.
    std::snprintf(frame, sizeof frame, "frame %.1f ms (%.0f fps)", f.frameMs,
                  f.frameMs > 0 ? 1000.0 / f.frameMs : 0.0);
    return {frame, "fixed steps " + std::to_string(f.fixedSteps),
            "creatures " + std::to_string(f.creatures),
            "draw calls " + std::to_string(f.drawCalls)};
}

}  // namespace pelagic_app
