/*
 * Compares the whale's height with the water's each frame and acts only when the answer changes,
 * so fog, surface, music and screen effect are set once per crossing. Update detects the crossing
 * through underwater_prev_frame and SetUnderwaterEffect applies it, skipping the surface, music or
 * effect when its handle is empty.
 */
#include "player/CameraUnderwater.h"

#include "core/PlayerSettings.h"
#include "core/Sea.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "player/PlayerController.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(CameraUnderwater)
void CameraUnderwater::Reflect(engine::TypeBuilder<CameraUnderwater>& r) {
    PEL_FIELD(r, water_trans);
    PEL_FIELD(r, shaders);
    PEL_FIELD(r, underwater_prev_frame);
    PEL_FIELD(r, music);
    PEL_FIELD(r, underwater_music);
    PEL_FIELD(r, abovewater_music);
    PEL_METHOD(r, SetUnderwaterEffect);
}

void CameraUnderwater::Start() {
    if (engine::GameObject* water = Sea::Water())
        water_trans = water->transform();
    // The opposite of the truth, so the first frame applies the effect either way.
    underwater_prev_frame = !IsUnderwater();
}

void CameraUnderwater::Update() {
    const bool under = IsUnderwater();
    if (under != underwater_prev_frame)
        SetUnderwaterEffect(under);
    underwater_prev_frame = under;
}

bool CameraUnderwater::IsUnderwater() const {
    const PlayerController* whale = PlayerController::Instance();
    const engine::Transform* water = water_trans.get();
    // Without a whale or water the answer is above water, so the first Update applies the
    // above-water state.
    if (whale == nullptr || water == nullptr)
        return false;
    // With the water at 0, a whale at -0.5 still counts as above and one at -0.6 as under.
    return whale->position().y < water->position().y - 0.5f;
}

void CameraUnderwater::SetUnderwaterEffect(bool value) {
    engine::RenderSettings::fog = value;
    if (engine::Transform* water = water_trans.get()) {
        // The surface is seen from below with its vertical scale turned over.
        water->localScale.y = value ? -1.0f : 1.0f;
    }
    if (engine::AudioSource* source = music.get()) {
        source->Stop();
        source->SetClip(value ? underwater_music.get() : abovewater_music.get());
        // The setting is read at the switch: when MusicVolume() gives 0.5, the source plays at 0.4
        // below and 0.45 above.
        source->volume = (value ? 0.8f : 0.9f) * PlayerSettings::MusicVolume();
        source->Play();
    }
    if (!shaders.empty()) {
        if (engine::Component* effect = shaders.front().get())
            effect->SetEnabled(value);
    }
}

}  // namespace pelagic
