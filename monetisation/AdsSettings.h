// The ad service's key and the three ad-unit identifiers the game ships with: read from
// assets/settings/ads.json, each overridden by its environment variable when that is set and not
// empty. The key is a secret: nothing here logs or prints it.
#pragma once

#include <string>

#include "engine/platform/Result.h"

namespace pelagic {

struct AdsSettings {
    static constexpr const char* kFile = "settings/ads.json";
    static constexpr const char* kSdkKeyVariable = "PELAGIC_ADS_SDK_KEY";
    static constexpr const char* kInterstitialVariable = "PELAGIC_ADS_INTERSTITIAL_ID";
    static constexpr const char* kRewardedVariable = "PELAGIC_ADS_REWARDED_ID";
    static constexpr const char* kBannerVariable = "PELAGIC_ADS_BANNER_ID";

    std::string sdkKey;
    std::string interstitialId;
    std::string rewardedId;
    std::string bannerId;

    // The file's values with the environment over them. On a broken file the error names it,
    // and the environment's values alone are returned through `fallback`.
    static engine::Result<AdsSettings> Load(AdsSettings* fallback = nullptr);
};

}  // namespace pelagic
