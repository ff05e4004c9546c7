// The looping day of the sea world: four equal quarters (dawn, day, dusk, night) that swap the
// sky, move the ambient light and the sun's brightness, turn the sun once a day and tint the sky.
// Creatures listen to the phase changes to become more or less aggressive; the whale's sleep
// moves the clock forward. Lives on the sun object (the sun light is on it or below it).
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace engine {
class Light;
}

namespace pelagic {

enum class DayPhase : int32_t {
    Night = 0,
    Dawn = 1,
    Day = 2,
    Dusk = 3,
};
PEL_ENUM(DayPhase, Night, Dawn, Day, Dusk)

class DayNightController final : public engine::Component {
    PEL_COMPONENT(DayNightController)
public:
    // Seconds of game time for one full day, > 0; scene-set.
    float dayCycleLength = 120.0f;
    // Seconds into the day, 0 <= t < dayCycleLength after each frame. Set to half a day at start;
    // the whale's sleep adds to it and StopDaytimeOnLevel pins it, both between frames.
    float currentCycleTime{};
    // Current quarter; keeps its scene value until the clock reaches the next quarter.
    DayPhase currentPhase = DayPhase::Night;
    float hoursPerDay = 24.0f;    // hours of the hour readout
    float dawnTimeOffset = 3.0f;  // hours added to the hour readout
    int32_t worldTimeHour{};      // 1..hoursPerDay, recomputed every frame; nothing reads it
    // Ambient light by full day and by night; scene-set.
    engine::Color fullLight{253.0f / 255.0f, 248.0f / 255.0f, 223.0f / 255.0f, 1.0f};
    engine::Color fullDark{32.0f / 255.0f, 28.0f / 255.0f, 46.0f / 255.0f, 1.0f};
    // Sky materials by quarter ("skybox" materials); scene-set. The fog colours are kept with
    // them as authored data; the fog itself belongs to the underwater camera.
    engine::AssetRef<engine::Material> dawnDuskSkybox;
    engine::Color dawnDuskFog{133.0f / 255.0f, 124.0f / 255.0f, 102.0f / 255.0f, 1.0f};
    engine::AssetRef<engine::Material> daySkybox;
    engine::Color dayFog{180.0f / 255.0f, 208.0f / 255.0f, 209.0f / 255.0f, 1.0f};
    engine::AssetRef<engine::Material> nightSkybox;
    engine::Color nightFog{12.0f / 255.0f, 15.0f / 255.0f, 91.0f / 255.0f, 1.0f};

    // Raised after every phase change; listeners read currentPhase.
    engine::Event<DayNightController> DayPhaseChanged;

    // Quarter boundaries in seconds of the day, from Initialize.
    float dawnTime{};
    float dayTime{};
    float duskTime{};
    float nightTime{};
    float quarterDay{};
    // The sun's intensity as authored, taken by Initialize; the blends scale it.
    float lightIntensity{};
    // The first light on this object or below it, found at start; none in a sunless scene.
    engine::Handle<engine::Light> lightComponent;

    // Recomputes the quarters from dayCycleLength and takes the sun's current intensity.
    void Initialize();
    // Force the look and the phase of one quarter.
    void SetDawn();
    void SetDay();
    void SetDusk();
    void SetNight();

protected:
    void Start() override;
    void Update() override;

private:
    // The first rule that matches the clock and the phase moves to the next phase. True when
    // the phase changed.
    bool AdvancePhase(float t);
    void BlendDaylight(float t);
    void TintSky(float t) const;
};

}  // namespace pelagic
