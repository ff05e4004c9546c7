// The game's fade through black and blur around sleep, breeding and some dialogs: into black
// over fadeTime, straight back out over fadeTime. Starting it resumes a paused game.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Image;
}

namespace pelagic {

class FadeEffect final : public engine::Component {
    PEL_COMPONENT(FadeEffect)
public:
    // The one in the game scene; none outside it.
    static inline engine::Handle<FadeEffect> Instance;

    float screenBlurSize = 7;  // blur radius at the darkest point (ScreenBlur units, 0..20)
    float fadeTime = 3;        // seconds of scaled time for each half, > 0
    engine::Handle<engine::Image> blackScreen;  // the full-screen black overlay; scene-set

    void StartBlurEffect();
    // Starts one transition on whichever fade the scene has; nothing when it has none.
    static void StartFade();
    // The transition's routine (callers may also start it directly).
    engine::Routine ScreenStartGameBlur();
    // A transition is running.
    bool running() const { return running_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool running_ = false;
};

}  // namespace pelagic
