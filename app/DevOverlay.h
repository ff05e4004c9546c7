// The developer overlay (`--dev`): frame time, fixed steps run in the frame, live creatures
// (active objects on the "Creature" layer: the client knows no game code) and draw calls.
#pragma once

#include <string>
#include <vector>

namespace pelagic_app {

struct DevOverlayFigures {
    double frameMs = 0;
    int fixedSteps = 0;
    int creatures = 0;
    int drawCalls = 0;
};

// Active objects of the running scene on the "Creature" layer (0 when the layer is not named).
int CountLiveCreatures();
std::vector<std::string> DevOverlayLines(const DevOverlayFigures& f);

}  // namespace pelagic_app
