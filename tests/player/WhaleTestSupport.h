// The real game scene with the whale in it, for the whale's suites: a saved game past the
// tutorial, a scripted ad service that records the interstitials asked for, frames of 0.02 s
// (one physics step each), and helpers to put the whale somewhere and read its stats.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/StaticData.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/MainConroller.h"
#include "monetisation/AdMediationSdk.h"
#include "monetisation/ScriptedAdSdk.h"
#include "player/PlayerController.h"
#include "player/PlayerStats.h"
#include "tests/gamekit/GameInProgress.h"
#include "tests/testkit/GameTest.h"
#include "tests/testkit/UiTestHelpers.h"

namespace pelagic::testing {

constexpr float kDt = 0.02f;  // one physics step a frame

class WhaleTest : public engine::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A game in progress on mission 2: the first mission's tutorial stays shut.
        ASSERT_NO_FATAL_FAILURE(StoreGameInProgress(0));
        auto sdk = std::make_unique<ScriptedAdSdk>();
        ads = sdk.get();
        AdMediationSdk::Install(std::move(sdk));

        auto loaded = engine::Scene::Get().LoadSceneNow("game");
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        Step(1, kDt);  // the ads manager starts the service at its first frame
        ads->ReportInitialized();
        Step(1, kDt);
        whale = PlayerController::Instance();
        ASSERT_NE(whale, nullptr) << "the game scene controller initialised the whale";
        stats = whale->Stats();
        ASSERT_NE(stats, nullptr);
    }

    void TearDown() override {
        engine::Input::ClearAxisOverrides();
        engine::Time::timeScale = 1.0f;
        GameTest::TearDown();
        AdMediationSdk::Install(nullptr);
    }

    // Puts the whale at `at`, heading `yaw` degrees, still.
    void Place(engine::Vector3 at, float yaw = 0.0f) {
        whale->transform()->SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
    }

    engine::Vector3 Position() const { return whale->transform()->position(); }
    float Yaw() const { return whale->transform()->eulerAngles().y; }
    int32_t Stat(StatType type) const { return stats->GetCurrentValue(type); }

    void StepSecs(float seconds, float dt = kDt) { StepSeconds(seconds, dt); }

    bool LoseScreenShown() const { return Find("Screens/LoseScreen")->activeSelf(); }
    // After a scene load (the lose screen's restart): the new scene's whale and stats, with the
    // ad service answering again.
    void TakeTheNewScene() {
        ads->ReportInitialized();
        Step(1, kDt);
        CloseFirstFrameAd();
        whale = PlayerController::Instance();
        ASSERT_NE(whale, nullptr);
        stats = whale->Stats();
        ASSERT_NE(stats, nullptr);
    }
    int Interstitials() const { return ads->Count("ShowInterstitial"); }
    // A game scene started while the ad service is up asks for an interstitial at its first
    // frame, which holds the game until it closes: it closes.
    void CloseFirstFrameAd() {
        if (engine::Time::timeScale != 0.0f)
            return;
        for (auto call = ads->calls.rbegin(); call != ads->calls.rend(); ++call) {
            if (call->op == "ShowInterstitial") {
                ads->ReportInterstitialHidden(call->ad_unit_id);
                Step(1, kDt);
                return;
            }
        }
    }

    ScriptedAdSdk* ads = nullptr;
    PlayerController* whale = nullptr;
    PlayerStats* stats = nullptr;
};

}  // namespace pelagic::testing
