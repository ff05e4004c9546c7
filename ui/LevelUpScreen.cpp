/*
 * Stops game time, brings up the panel and writes the level and experience it was handed. Close is
 * the counterpart and has to follow each Show, since Show itself leaves the time scale at 0.
 */
#include "ui/LevelUpScreen.h"

#include <string>

#include "core/Sea.h"
#include "core/Sounder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(LevelUpScreen)
void LevelUpScreen::Reflect(engine::TypeBuilder<LevelUpScreen>& r) {
    PEL_FIELD(r, experienceScreen);
    PEL_FIELD(r, levelScreen);
    PEL_METHOD(r, Close);
}

void LevelUpScreen::Show(int32_t level, int32_t experience) {
    engine::Time::timeScale = 0.0f;
    gameObject()->SetActive(true);
    // The sound is optional: without a Sounder the panel still appears.
    if (Sounder* s = Sounder::Instance.get())
        s->Play("event");
    if (engine::Text* t = experienceScreen.get())
        t->text = "XP: " + std::to_string(experience);
    if (engine::Text* t = levelScreen.get())
        t->text = "LEVEL: " + std::to_string(level);
}

void LevelUpScreen::Close() {
    gameObject()->SetActive(false);
    Sea::Play();
}

}  // namespace pelagic
