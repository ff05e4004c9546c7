// The desktop build's ad service: no network, only house ads. A requested ad is "loaded" a
// moment later; showing one puts a full-screen panel with a message and a close control above
// every other canvas, and closing it reports the ad hidden. A rewarded one counts down before it
// reports the reward. Asked to show with nothing loaded it reports a failure to display, so a
// paused game always gets its resume. A house ad nobody closes closes itself after
// kShowSeconds, so a headless run or a test never waits on a player. Times run on the real
// clock, and that close on the unscaled one; both go on while the game is paused. With house ads
// switched off (`--no-ads`, or the player's setting) nothing ever loads and every show request
// reports a failure to display.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/scene/Handle.h"
#include "monetisation/AdMediationSdk.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace pelagic {

class LocalAdService final : public AdMediationSdk {
public:
    static constexpr double kLoadSeconds = 1.0;    // real seconds from a load request to ready
    static constexpr double kRewardSeconds = 5.0;  // real seconds a rewarded ad runs
    static constexpr double kShowSeconds = 6.0;    // unscaled seconds before a house ad closes
    // The player's setting in the key-value store: 0 switches house ads off, 1 (or no key) on.
    static constexpr const char* kHouseAdsKey = "Settings.HouseAds";
    // Set for one run by `--no-ads`; process-wide.
    static inline bool switchedOff = false;
    // Error codes of the reports, as mediation services number them.
    static constexpr int kErrorAlreadyShowing = -23;
    static constexpr int kErrorAdNotReady = -24;
    static constexpr int kErrorNoAdUnit = -5001;
    // The run-time UI: a root canvas "LocalAdService" (kept through scene loads) holding the
    // panel "HouseAd" with "Message", "Countdown" and the button "CloseButton", and the banners.
    static constexpr const char* kRootName = "LocalAdService";
    static constexpr const char* kRewardLabel = "reward";

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;

    void LoadInterstitial(const std::string& ad_unit_id) override;
    bool IsInterstitialReady(const std::string& ad_unit_id) override;
    void ShowInterstitial(const std::string& ad_unit_id) override;

    void LoadRewardedAd(const std::string& ad_unit_id) override;
    bool IsRewardedAdReady(const std::string& ad_unit_id) override;
    void ShowRewardedAd(const std::string& ad_unit_id) override;

    void CreateBanner(const std::string& ad_unit_id, BannerPosition position) override;
    void ShowBanner(const std::string& ad_unit_id) override;
    void DestroyBanner(const std::string& ad_unit_id) override;

    void Tick() override;

    // What the close control does: hides the house ad and reports it hidden.
    void CloseHouseAd();

    bool isShowing() const { return showing_.has_value(); }
    // Whether house ads are on: not switched off for this run and not by the player.
    static bool HouseAdsOn();
    // The house-ad panel and a banner's object; null before they exist.
    engine::GameObject* houseAdPanel() const;
    engine::GameObject* bannerObject(const std::string& ad_unit_id) const;

private:
    enum class Kind { Interstitial, Rewarded };
    struct Unit {
        bool loading = false;
        bool loaded = false;
        double ready_at = 0;  // real clock
    };
    struct Showing {
        Kind kind = Kind::Interstitial;
        std::string ad_unit_id;
        double reward_at = 0;  // real clock; rewarded only
        bool rewarded = false;
        double close_at = 0;  // unscaled clock
    };

    void Load(Kind kind, const std::string& ad_unit_id);
    void Show(Kind kind, const std::string& ad_unit_id);
    std::map<std::string, Unit>& UnitsOf(Kind kind) {
        return kind == Kind::Interstitial ? interstitials_ : rewarded_;
    }
    void EnsureUi();
    void UpdateCountdown();

    std::map<std::string, Unit> interstitials_;
    std::map<std::string, Unit> rewarded_;
    std::optional<Showing> showing_;

    engine::Handle<engine::GameObject> root_;
    engine::Handle<engine::GameObject> panel_;
    engine::Handle<engine::Text> message_;
    engine::Handle<engine::Text> countdown_;
    std::map<std::string, engine::Handle<engine::GameObject>> banners_;
};

}  // namespace pelagic
