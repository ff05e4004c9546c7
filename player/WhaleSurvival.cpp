/*
 * Drains and refills the whale's stats in endless coroutines and handles damage, death, revival,
 * sleep and upgrades as separate calls. Running out of health or water leads to Death, which sets
 * dead_, stops the game and records whether a paid revival is affordable. Revive clears dead_,
 * resumes the game, refills the stats, takes the price if there is one and puts the whale back at
 * a start position. The stats object belongs to PlayerController and must exist before the
 * coroutines or UpdateIndicator run, since they use it unchecked.
 */
#include "player/WhaleSurvival.h"

#include <cmath>

#include "core/IEnemy.h"
#include "core/Sea.h"
#include "core/Sounder.h"
#include "core/StaticData.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "items/Res.h"
#include "player/PlayerController.h"
#include "ui/DamagePopup.h"
#include "ui/FadeEffect.h"
#include "ui/Indicator.h"
#include "ui/PopupInfo.h"
#include "world/DayNightController.h"
#include "quests/TaskController.h"

namespace pelagic {

using engine::Vector3;

engine::Routine WhaleSurvival::cr_EnergyConsume() {
    // One accumulator: time beyond a threshold is dropped at each step.
    float t = 0.0f;
    while (true) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime;
        // Resting refills and swimming drains, the faster the sooner. With a normal time of 2 s
        // and a base speed of 10, a speed of 20 costs a point every 1 s and a speed of 5 every 4
        // s. The absolute value makes backward motion cost the same. Time gathered in one state
        // carries over into the other.
        if (w_.motion_speed == 0.0f) {
            if (t > w_.energy_refill_time) {
                w_.stats->Incriment(StatType::energy);
                t = 0.0f;
            }
        } else if (t >
                   w_.normal_energy_consume_time / (std::abs(w_.motion_speed) / w_.base_speed)) {
            w_.stats->Decriment(StatType::energy);
            t = 0.0f;
        }
    }
}

engine::Routine WhaleSurvival::cr_HungerConsume() {
    while (true) {
        co_await engine::WaitForSeconds{w_.hunger_consume_time};
        // With hunger at 1 this round only brings it to 0; the damage begins one full
        // hunger_consume_time later.
        if (w_.stats->GetCurrentValue(StatType::hunger) > 0) {
            w_.stats->Decriment(StatType::hunger);
            if (Indicator* bar = w_.hunger_indicator.get())
                bar->Panic(false);
        } else {
            // Starving hurts also during a dialog.
            w_.stats->AddValue(StatType::health, -w_.out_of_food_damage);
            if (Indicator* bar = w_.hunger_indicator.get())
                bar->Panic(true);
        }
    }
}

engine::Routine WhaleSurvival::cr_WaterConsume() {
    while (true) {
        // Decided before the wait, applied after it.
        const bool surface = w_.OnSurface();
        // Judged before this round's change: at 20 there is no alarm yet, and the step down to 19
        // raises it a round later.
        const bool low = w_.stats->GetCurrentValue(StatType::water) < 20;
        // Surfacing during a long underwater wait has no effect until that wait ends; from then on
        // water refills about ten times a second.
        co_await engine::WaitForSeconds{surface ? 0.1f : w_.water_consume_time};
        if (Indicator* bar = w_.water_indicator.get())
            bar->Panic(low);
        if (low) {
            if (DamagePopup* flash = w_.damage_popup.get())
                flash->Show();
        }
        // The surface refill borrows out_of_food_damage as its step, so tuning that field changes
        // both starvation and drinking. At 5 it adds 5 every 0.1 s.
        w_.stats->AddValue(StatType::water, surface ? w_.out_of_food_damage : -1);
        // The loop keeps running after a death, and dead_ makes repeated calls do nothing.
        if (w_.stats->GetCurrentValue(StatType::water) == 0)
            Death();
    }
}

engine::Routine WhaleSurvival::cr_HealthWarning() {
    while (true) {
        const float max = static_cast<float>(w_.stats->GetMaxValue(StatType::health));
        const float current = static_cast<float>(w_.stats->GetCurrentValue(StatType::health));
        // The comparison is strict: with a maximum of 100 the warning comes at 19, not at 20.
        if (w_.health_info_popup_enable && max / 5.0f > current) {
            if (PopupInfo* popup = Sea::popup.get())
                popup->Show(PlayerController::kHealthWarningText);
            w_.health_info_popup_enable = false;
            // The timer is invoked by name, so renaming the method means changing this string. If
            // health is still low when it fires, the next check warns again.
            w_.Invoke("HealthWarningTimer", 60.0f);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

engine::Routine WhaleSurvival::cr_HungerWarning() {
    while (true) {
        const float max = static_cast<float>(w_.stats->GetMaxValue(StatType::hunger));
        const float current = static_cast<float>(w_.stats->GetCurrentValue(StatType::hunger));
        // With a maximum of 100 the limit is about 14.3, so the warning starts at 14. Its flag is
        // separate from the health one, and neither warning mutes the other.
        if (w_.hunger_info_popup_enable && max / 7.0f > current) {
            if (PopupInfo* popup = Sea::popup.get())
                popup->Show(PlayerController::kHungerWarningText);
            w_.hunger_info_popup_enable = false;
            w_.Invoke("HungerWarningTimer", 60.0f);
        }
        co_await engine::WaitForSeconds{1.0f};
    }
}

void WhaleSurvival::HealthWarningTimer() {
    w_.health_info_popup_enable = true;
}

void WhaleSurvival::HungerWarningTimer() {
    w_.hunger_info_popup_enable = true;
}

void WhaleSurvival::UpdateIndicator(StatType type, int32_t val) {
    auto it = w_.indicators.find(type);
    if (it == w_.indicators.end())
        return;
    Indicator* bar = it->second.get();
    const int32_t max = w_.stats->GetMaxValue(type);
    // The maximum is checked because it is the divisor, and the casts keep the fraction: 30 of 120
    // gives 0.25, where integer division would give 0.
    if (bar != nullptr && max > 0) {
        bar->Value(static_cast<float>(val) / static_cast<float>(max));
        bar->SetNumbers(val, max);
    }
}

void WhaleSurvival::DeathCheck(StatType type, int32_t val) {
    // Reacts to health alone; cr_WaterConsume calls Death itself when the water runs out.
    if (type == StatType::health && val <= 0)
        Death();
}

void WhaleSurvival::TakeDamege(int32_t dmg, IEnemy* sender) {
    if (!w_.stats)
        return;
    // A dialog shields health only: the allies are still alerted and the damage flash still shows.
    if (!PlayerInDialog())
        (*w_.stats)[StatType::health] = w_.stats->GetCurrentValue(StatType::health) - dmg;
    if (w_.stats->GetCurrentValue(StatType::health) <= 0)
        Death();
    // Allies turn on the attacker.
    if (sender != nullptr)
        w_.AnnounceAttack(sender);
    if (DamagePopup* flash = w_.damage_popup.get())
        flash->Show();
}

void WhaleSurvival::Death() {
    // One death pauses once and asks for one ad, however many hits brought it.
    if (w_.dead_)
        return;
    w_.dead_ = true;
    if (engine::AudioSource* s = w_.step_snd.get())
        s->mute = true;
    if (Sea::controller) {
        if (engine::GameObject* screen = Sea::lose_screen.get())
            screen->SetActive(true);
        Sea::Pause();
    } else {
        engine::Time::timeScale = 0.0f;
    }
    if (engine::Button* b = w_.ressurectionButton.get())
        b->interactable = true;
    // Decided once, at death, and Revive relies on the stored answer. Five gold and five
    // experience are enough; four of either is not.
    w_.canRessurect = StaticData::GoldCurrent >= 5 && StaticData::ExperienceWhole() > 4;
    w_.AnnounceDeath(w_.canRessurect);
}

void WhaleSurvival::Ressurection() {
    Revive(true);
}

void WhaleSurvival::RessurectionForReward() {
    // The free path skips the price check, so this test is what keeps a living whale from being
    // sent back to the start.
    if (w_.dead_)
        Revive(false);
}

void WhaleSurvival::Revive(bool paid) {
    if (!w_.stats)
        return;
    // A refusal returns before anything changes: the whale stays dead and the game stays paused.
    if (paid && !w_.canRessurect) {
        // The game is paused: the refusal counts down on unscaled time.
        if (PopupInfo* popup = w_.ressurectionPopup.get())
            popup->ShowTimeIndependent(PlayerController::kRessurectionRefusalText);
        return;
    }
    w_.dead_ = false;
    const bool game = static_cast<bool>(Sea::controller);
    if (game) {
        Sea::Play();
        if (engine::GameObject* screen = Sea::lose_screen.get())
            screen->SetActive(false);
    } else {
        engine::Time::timeScale = 1.0f;
    }
    RefillStats();
    if (!paid) {
        RestartFromTheStart();
        return;
    }
    // A fifth of the gold, of the whole experience and of every stat level is the price.
    StaticData::GoldCurrent -= engine::Mathf::RoundToInt(StaticData::GoldCurrent * 0.2f);
    if (game)
        Sea::ShowGold();
    // Experience is stored as a level plus a remainder, so the price is taken from the whole and
    // the rest split again. From 103 the price is 20.6, rounded to 21, which leaves 82.
    const int32_t whole = StaticData::ExperienceWhole();
    const int32_t left = whole - engine::Mathf::RoundToInt(whole * 0.2f);
    StaticData::PlayerLevel = StaticData::LevelFromExperience(left);
    StaticData::GoldTotal = StaticData::ExperienceOnLevel(left);
    // Rounding spares low levels: level 2 loses nothing (0.4), level 3 drops to 2 (0.6), level 10
    // drops to 8.
    for (StatType type : {StatType::energy, StatType::health, StatType::hunger, StatType::water}) {
        auto it = StaticData::StatLevels.find(type);
        if (it != StaticData::StatLevels.end())
            it->second -= engine::Mathf::RoundToInt(it->second * 0.2f);
    }
    RestartFromTheStart();
}

void WhaleSurvival::RestartFromTheStart() {
    // A whale that died stranded after a jump would otherwise never swim again.
    w_.jumping = false;
    w_.motionBlock = false;
    // Back at the current mission's start; where the quest line has none, at the whale's own
    // start in the scene.
    const TaskController* quest = Sea::task_controller.get();
    if (engine::Transform* start =
            quest != nullptr ? quest->StartPosition(StaticData::MissionLevel) : nullptr)
        w_.transform()->SetPositionAndRotation(start->position(), start->rotation());
    else
        w_.transform()->SetPositionAndRotation(w_.start_position_, w_.start_rotation_);
    // Without this the whale would keep the speed and spin it died with and drift off from the
    // start.
    if (engine::Rigidbody* body = w_.rb.get()) {
        body->velocity = Vector3::zero;
        body->angularVelocity = Vector3::zero;
    }
    // Announced last, so that listeners find the whale already refilled, in place and at rest.
    w_.AnnounceRessurection();
}

void WhaleSurvival::RefillStats() {
    if (!w_.stats)
        return;
    // StatLevels serves only as the list of stats to fill; a stat with no entry there is left as
    // it is.
    for (const auto& [type, level] : StaticData::StatLevels)
        w_.stats->SetCurrentValue(type, w_.stats->GetMaxValue(type));
}

void WhaleSurvival::StatIncreased(StatType s_type) {
    if (!w_.stats)
        return;
    // The maximum goes first, so the new value does not exceed the limit at the moment it is
    // assigned.
    w_.stats->SetMaxValue(s_type, StaticData::GetStatValue(s_type));
    (*w_.stats)[s_type] = StaticData::GetStatValue(s_type);
}

void WhaleSurvival::OnButtonSleepClicked() {
    // The sleeping place may have gone since the button was lit; in that case the press just hides
    // the button.
    if (!w_.reach_.AnyInReach(InterractableType::PlaceToSleep)) {
        w_.reach_.SetButtonShown(w_.btn_sleep_image, false);
        return;
    }
    // The screen goes dark and blurred while the whale sleeps; the stats refill in the dark.
    FadeEffect::StartFade();
    if (Sounder* s = Sounder::Instance.get())
        s->Play("sleep");
    w_.Invoke("Sleep", 1.5f);
}

void WhaleSurvival::Sleep() {
    RefillStats();
    if (DayNightController* day = Sea::dayNight_controller.get())
        day->currentCycleTime += 75.0f;
}

}  // namespace pelagic
