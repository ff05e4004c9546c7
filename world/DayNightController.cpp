#include "world/DayNightController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace pelagic {

PEL_REGISTER_COMPONENT(DayNightController)
void DayNightController::Reflect(engine::TypeBuilder<DayNightController>& r) {
    PEL_FIELD(r, dayCycleLength).Positive();
    PEL_FIELD(r, currentCycleTime);
    PEL_FIELD(r, currentPhase);
    PEL_FIELD(r, hoursPerDay).Positive();
    PEL_FIELD(r, dawnTimeOffset);
    PEL_FIELD(r, worldTimeHour);
    PEL_FIELD(r, fullLight);
    PEL_FIELD(r, fullDark);
    PEL_FIELD(r, dawnDuskSkybox);
    PEL_FIELD(r, dawnDuskFog);
    PEL_FIELD(r, daySkybox);
    PEL_FIELD(r, dayFog);
    PEL_FIELD(r, nightSkybox);
    PEL_FIELD(r, nightFog);
    PEL_METHOD(r, Initialize);
    PEL_METHOD(r, SetDawn);
    PEL_METHOD(r, SetDay);
    PEL_METHOD(r, SetDusk);
    PEL_METHOD(r, SetNight);
}

void DayNightController::Start() {
    lightComponent = GetComponentInChildren<engine::Light>();
    Initialize();
    currentCycleTime = dayCycleLength * 0.5f;
}

void DayNightController::Initialize() {
    quarterDay = dayCycleLength * 0.25f;
    dawnTime = 0.0f;
    dayTime = quarterDay;
    duskTime = 2.0f * quarterDay;
    nightTime = 3.0f * quarterDay;
    if (engine::Light* light = lightComponent.get())
        lightIntensity = light->intensity;
}

void DayNightController::SetDawn() {
    engine::RenderSettings::skybox = dawnDuskSkybox.get();
    if (engine::Light* light = lightComponent.get())
        light->SetEnabled(true);
    currentPhase = DayPhase::Dawn;
}

void DayNightController::SetDay() {
    engine::RenderSettings::skybox = daySkybox.get();
    engine::RenderSettings::ambientLight = fullLight;
    if (engine::Light* light = lightComponent.get())
        light->intensity = lightIntensity;
    currentPhase = DayPhase::Day;
}

void DayNightController::SetDusk() {
    engine::RenderSettings::skybox = dawnDuskSkybox.get();
    currentPhase = DayPhase::Dusk;
}

void DayNightController::SetNight() {
    engine::RenderSettings::skybox = nightSkybox.get();
    engine::RenderSettings::ambientLight = fullDark;
    if (engine::Light* light = lightComponent.get())
        light->SetEnabled(false);
    currentPhase = DayPhase::Night;
}

// Everything in a frame reads the clock as it was when the frame began, so a clock pushed past
// the end of the day (sleep, a pinned level) still drives one phase step before it is folded.
void DayNightController::Update() {
    const float t = currentCycleTime;
    const float dt = engine::Time::deltaTime;

    if (AdvancePhase(t))
        DayPhaseChanged.Raise();

    const float hour =
        std::fmod(std::ceil(t / dayCycleLength * hoursPerDay) + dawnTimeOffset, hoursPerDay);
    worldTimeHour = static_cast<int32_t>(hour) + 1;

    BlendDaylight(t);
    transform()->Rotate(engine::Vector3::up, 360.0f * dt / dayCycleLength, engine::Space::Self);

    currentCycleTime = std::fmod(t + dt, dayCycleLength);
    TintSky(currentCycleTime);
}

// One step at most: a clock that jumped several quarters ahead is caught up a phase per frame,
// and night turns to dawn only inside the dawn quarter, so a jump past dawn waits for the next.
bool DayNightController::AdvancePhase(float t) {
    if (t > nightTime && currentPhase == DayPhase::Dusk) {
        SetNight();
    } else if (t > duskTime && currentPhase == DayPhase::Day) {
        SetDusk();
    } else if (t > dayTime && currentPhase == DayPhase::Dawn) {
        SetDay();
    } else if (t > dawnTime && t < dayTime && currentPhase == DayPhase::Night) {
        SetDawn();
    } else {
        return false;
    }
    return true;
}

// The sun's share is clamped like the ambient blend: a clock pinned before the dusk quarter
// while the phase is still dusk would otherwise drive the sun above its authored brightness.
void DayNightController::BlendDaylight(float t) {
    engine::Light* light = lightComponent.get();
    if (currentPhase == DayPhase::Dusk) {
        const float k = engine::Mathf::Clamp01((t - duskTime) / quarterDay);
        engine::RenderSettings::ambientLight = engine::Color::Lerp(fullLight, fullDark, k);
        if (light != nullptr)
            light->intensity = lightIntensity * (1.0f - k);
    } else if (currentPhase == DayPhase::Dawn) {
        const float k = engine::Mathf::Clamp01((t - dawnTime) / quarterDay);
        engine::RenderSettings::ambientLight = engine::Color::Lerp(fullDark, fullLight, k);
        if (light != nullptr)
            light->intensity = lightIntensity * k;
    }
}

// Darkest around midnight (both ends of the day), brightest around noon, with flat stretches at
// both: 0.1 up to 5 % of the day, up to 0.9 at 45 %, 0.9 until 55 %, down to 0.1 at 95 %.
void DayNightController::TintSky(float t) const {
    const float f = t / dayCycleLength;
    float c;
    if (f < 0.5f) {
        c = engine::Mathf::Clamp(2.0f * f, 0.1f, 0.9f);
    } else if (f > 0.5f) {
        c = 1.0f - engine::Mathf::Clamp(2.0f * (f - 0.5f), 0.1f, 0.9f);
    } else {
        return;
    }
    if (const engine::Material* sky = engine::RenderSettings::skybox) {
        sky->SetColor("_Tint", engine::Color(c, c, c, 1.0f));
    }
}

}  // namespace pelagic
