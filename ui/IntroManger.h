// The intro scene: four illustrated slides with text, changed by a fade through black and blur,
// then the game scene loading in the background. The slide counter starts at 0 and a first
// SetNextScreen only counts, so the first slide's play button presses it twice (see intro.json).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Texture.h"

namespace engine {
struct AsyncOperation;
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace pelagic {

class IntroManger final : public engine::Component {
    PEL_COMPONENT(IntroManger)
public:
    // The four slides' texts and pictures; scene-set.
    std::string text1, text2, text3, text4;
    engine::AssetRef<engine::Texture> screen1, screen2, screen3, screen4;
    engine::Handle<engine::RawImage> img;            // shows the slide picture
    engine::Handle<engine::Text> msgArea;            // shows the slide text
    engine::Handle<engine::GameObject> textAreaImg;  // the panel behind msgArea
    engine::Handle<engine::GameObject> skipBtn;
    engine::Handle<engine::GameObject> nextBtn;
    engine::Handle<engine::GameObject> playBtn;
    engine::Handle<engine::GameObject> loadingScreen;  // shown while the game scene loads
    // Blur radius at the darkest point of a transition (ScreenBlur units, 0..20).
    float screenBlurSize = 7;
    // Seconds of scaled time for each half of a transition, > 0.
    float fadeTime = 3;
    engine::Handle<engine::Image> blackScreen;  // the full-screen black overlay
    int32_t index = 0;                          // the slide counter

    void SetNextScreen();
    // Loads the game scene in the background and says so in the text area.
    void SkipIntro();

    // The background load SkipIntro started; null before.
    const std::shared_ptr<engine::AsyncOperation>& loading() const { return loading_; }

protected:
    void Start() override;

private:
    // The change to slide 2, 3 or 4 (the last, which offers no skip).
    engine::Routine cr_ChangeScreen(int slide);
    void SetOverlay(float alpha, float blur);

    std::shared_ptr<engine::AsyncOperation> loading_;
};

}  // namespace pelagic
