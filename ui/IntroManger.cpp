/*
 * Plays a slide show of four pictures with texts, then loads the game scene. Start sets up the
 * first slide, SetNextScreen picks the next step from index, and cr_ChangeScreen swaps picture and
 * text behind a black, blurred overlay. SkipIntro is the common exit: both the skip control and
 * the end of the slides go through it.
 */
#include "ui/IntroManger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/ScreenFade.h"

namespace pelagic {

namespace {

// Tolerates an empty handle, so a scene may leave out a button or panel.
void SetShown(const engine::Handle<engine::GameObject>& obj, bool shown) {
    if (engine::GameObject* o = obj.get())
        o->SetActive(shown);
}

}  // namespace

PEL_REGISTER_COMPONENT(IntroManger)
void IntroManger::Reflect(engine::TypeBuilder<IntroManger>& r) {
    PEL_FIELD(r, text1);
    PEL_FIELD(r, text2);
    PEL_FIELD(r, text3);
    PEL_FIELD(r, text4);
    PEL_FIELD(r, screen1);
    PEL_FIELD(r, screen2);
    PEL_FIELD(r, screen3);
    PEL_FIELD(r, screen4);
    PEL_FIELD(r, img);
    PEL_FIELD(r, msgArea);
    PEL_FIELD(r, textAreaImg);
    PEL_FIELD(r, skipBtn);
    PEL_FIELD(r, nextBtn);
    PEL_FIELD(r, playBtn);
    PEL_FIELD(r, loadingScreen);
    PEL_FIELD(r, screenBlurSize).AtLeast(0);
    PEL_FIELD(r, fadeTime);
    PEL_FIELD(r, blackScreen);
    PEL_FIELD(r, index);
    PEL_METHOD(r, SetNextScreen);
    PEL_METHOD(r, SkipIntro);
}

void IntroManger::Start() {
    engine::Time::timeScale = 1.0f;
    if (engine::RawImage* i = img.get())
        i->SetTexture(screen1.get());
    if (engine::Text* t = msgArea.get())
        t->text = text1;
    index = 0;
}

void IntroManger::SetNextScreen() {
    // The switch tests index before it is raised: 1 brings slide 2, 3 brings slide 4, and 4 leaves
    // for the game. Past 4 nothing happens.
    switch (index++) {
        case 1:
            PEL_START_ROUTINE(cr_ChangeScreen, 2);
            break;
        case 2:
            PEL_START_ROUTINE(cr_ChangeScreen, 3);
            break;
        case 3:
            PEL_START_ROUTINE(cr_ChangeScreen, 4);
            break;
        case 4:
            SetShown(loadingScreen, true);
            SkipIntro();
            break;
        default:
            break;
    }
}

void IntroManger::SetOverlay(float alpha, float blur) {
    screen_fade::Set(blackScreen.get(), alpha, blur);
}

// Takes slide 2 to 4; slide 1 is set by Start and has no entry in the tables below.
engine::Routine IntroManger::cr_ChangeScreen(int slide) {
    const bool last = slide == 4;
    // The buttons stay hidden for the whole change, so the player cannot press one and start a
    // second change over this one.
    SetShown(nextBtn, false);
    SetShown(skipBtn, false);
    SetShown(playBtn, false);
    SetShown(textAreaImg, false);
    // The fade counts scaled time and would stand still at a time scale of 0.
    engine::Time::timeScale = 1.0f;
    screen_fade::Enable(blackScreen.get(), true);
    float t = 0.0f;
    SetOverlay(0.0f, 0.0f);
    co_await engine::NextFrame{};
    // Into black.
    for (t += engine::Time::deltaTime / fadeTime; t < 1.0f;
         t += engine::Time::deltaTime / fadeTime) {
        SetOverlay(t, t * screenBlurSize);
        co_await engine::NextFrame{};
    }
    // Slide 2 is entry 0 in both tables, hence slide - 2 below. The swap and the full-black write
    // share one frame, so the new slide is not seen before the overlay covers it.
    const engine::AssetRef<engine::Texture>* pictures[] = {&screen2, &screen3, &screen4};
    const std::string* texts[] = {&text2, &text3, &text4};
    if (engine::RawImage* i = img.get())
        i->SetTexture(pictures[slide - 2]->get());
    if (engine::Text* m = msgArea.get())
        m->text = *texts[slide - 2];
    t = 0.0f;
    SetOverlay(1.0f, screenBlurSize);
    co_await engine::NextFrame{};
    // And out again on the new slide.
    for (t += engine::Time::deltaTime / fadeTime; t < 1.0f;
         t += engine::Time::deltaTime / fadeTime) {
        SetOverlay(1.0f - t, screenBlurSize * (1.0f - t));
        co_await engine::NextFrame{};
    }
    screen_fade::Enable(blackScreen.get(), false);
    // The last slide offers no skip, since the next press already leaves the intro.
    SetShown(skipBtn, !last);
    SetShown(nextBtn, true);
    SetShown(textAreaImg, true);
}

void IntroManger::SkipIntro() {
    SetShown(nextBtn, false);
    SetShown(skipBtn, false);
    SetShown(playBtn, false);
    if (engine::Text* m = msgArea.get())
        m->text = "\nLOADING . . .";
    // A change still running would bring the buttons back and could write its slide's text over
    // the loading message.
    StopAllCoroutines();
    // A repeated call must not load the scene a second time, so the first load is remembered.
    if (!loading_)
        loading_ = engine::Scene::Get().LoadSceneAsync("game");
}

}  // namespace pelagic
