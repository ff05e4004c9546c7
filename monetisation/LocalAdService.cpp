/*
 * Plays house ads by moving each ad unit through three steps: Load marks it loading, Tick marks it
 * loaded once its time has come, and Show uses it up and fills showing_, the single ad on screen
 * until CloseHouseAd clears it. Loading, rewards, the countdown and the timed close advance in
 * Tick, so it has to be called regularly. Results go out through Deliver, not from inside the
 * request. EnsureUi builds the UI on demand, and handles let the code notice when a scene reset
 * has taken it away.
 */
#include "monetisation/LocalAdService.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace pelagic {
namespace {

using engine::GameObject;
using engine::Vector2;

// Above every canvas the game's scenes use.
constexpr int kSortingOrder = 30000;

constexpr const char* kInterstitialMessage =
    "PELAGIC\n\nThe open sea is waiting.\nClose this to dive back in.";
constexpr const char* kRewardedMessage =
    "PELAGIC\n\nStay to the end of this break for your reward.";
constexpr const char* kBannerMessage = "PELAGIC - more whales, more sea";

double Now() {
    return engine::Time::realtimeAsDouble;
}

double UnscaledNow() {
    return engine::Time::unscaledTimeAsDouble;
}

// Anchors {0,0} to {1,1} with size {0,0} make the object fill its parent, as the full-screen panel
// does. With both anchors on one point, size is the object's own width and height.
engine::RectTransform* Place(GameObject* go, Vector2 anchor_min, Vector2 anchor_max, Vector2 pivot,
                             Vector2 position, Vector2 size) {
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = anchor_min;
    rt->anchorMax = anchor_max;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

engine::Text* AddText(GameObject* go, const std::string& text, int size,
                      engine::TextAnchor alignment) {
    auto* t = go->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = alignment;
    t->color = engine::Color::white;
    return t;
}

// CreateBanner uses the result as both anchors and as the pivot, so the banner's own corner or
// edge sits on the matching one of the canvas: TopRight gives {1,1} for all three.
Vector2 AnchorOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return {0.0f, 1.0f};
        case BannerPosition::TopCenter:
            return {0.5f, 1.0f};
        case BannerPosition::TopRight:
            return {1.0f, 1.0f};
        case BannerPosition::Centered:
            return {0.5f, 0.5f};
        case BannerPosition::BottomLeft:
            return {0.0f, 0.0f};
        case BannerPosition::BottomCenter:
            return {0.5f, 0.0f};
        case BannerPosition::BottomRight:
            return {1.0f, 0.0f};
    }
    // A value with no case above lands at the bottom centre.
    return {0.5f, 0.0f};
}

// The cast gives null both when no service is installed and when the installed one is of another
// type. The serial then tells this service from a later one of the same type.
LocalAdService* FindService(uint64_t serial) {
    auto* sdk = dynamic_cast<LocalAdService*>(AdMediationSdk::Installed());
    return sdk != nullptr && sdk->serial() == serial ? sdk : nullptr;
}

}  // namespace

// The house ads need no key; it is not kept, so it cannot leak from here.
void LocalAdService::SetSdkKey(const std::string& /*key*/) {}

void LocalAdService::InitializeSdk() {
    EnsureUi();
    Deliver([this] { Report(SdkInitialized); });
}

void LocalAdService::LoadInterstitial(const std::string& ad_unit_id) {
    Load(Kind::Interstitial, ad_unit_id);
}
bool LocalAdService::IsInterstitialReady(const std::string& ad_unit_id) {
    auto it = interstitials_.find(ad_unit_id);
    // The switch is asked again here, so a loaded unit stops being ready when the player turns
    // house ads off. Its loaded flag stays, so turning them back on makes it ready without a new
    // load. Using find keeps a question from adding a unit.
    return HouseAdsOn() && it != interstitials_.end() && it->second.loaded;
}
void LocalAdService::ShowInterstitial(const std::string& ad_unit_id) {
    Show(Kind::Interstitial, ad_unit_id);
}

void LocalAdService::LoadRewardedAd(const std::string& ad_unit_id) {
    Load(Kind::Rewarded, ad_unit_id);
}
bool LocalAdService::IsRewardedAdReady(const std::string& ad_unit_id) {
    auto it = rewarded_.find(ad_unit_id);
    return HouseAdsOn() && it != rewarded_.end() && it->second.loaded;
}
void LocalAdService::ShowRewardedAd(const std::string& ad_unit_id) {
    Show(Kind::Rewarded, ad_unit_id);
}

bool LocalAdService::HouseAdsOn() {
    // The setting is read at each call, so a change counts from the next request on. The run's
    // switch wins over it, and any stored value but 0 means on.
    return !switchedOff && engine::KeyValueStore::Default().GetInt(kHouseAdsKey, 1) != 0;
}

void LocalAdService::Load(Kind kind, const std::string& ad_unit_id) {
    // No fill: nothing comes, so nothing is reported and nothing is retried.
    if (!HouseAdsOn())
        return;
    // This check comes before the map lookup, so an empty id never gets a unit of its own.
    if (ad_unit_id.empty()) {
        Deliver([this, kind] {
            if (kind == Kind::Interstitial) {
                Report(InterstitialLoadFailed, "", kErrorNoAdUnit);
            } else {
                Report(RewardedLoadFailed, "", kErrorNoAdUnit);
            }
        });
        return;
    }
    // The first request for an id creates its unit here, neither loading nor loaded.
    Unit& unit = UnitsOf(kind)[ad_unit_id];
    if (unit.loaded) {
        // Already holding one: say so again, as a real service does.
        Deliver([this, kind, ad_unit_id] {
            if (kind == Kind::Interstitial) {
                Report(InterstitialLoaded, ad_unit_id);
            } else {
                Report(RewardedLoaded, ad_unit_id);
            }
        });
        return;
    }
    // A repeated request neither restarts the wait nor adds a report. Asked at 10.0 and again at
    // 10.6, the unit is still due at 11.0 and reports loaded once.
    if (unit.loading)
        return;
    unit.loading = true;
    unit.ready_at = Now() + kLoadSeconds;
}

void LocalAdService::Show(Kind kind, const std::string& ad_unit_id) {
    // This must come before the showing_ check: after a scene reset it clears showing_, and
    // without that an ad whose panel is gone would make this request fail as already showing.
    EnsureUi();
    auto fail = [this, kind, ad_unit_id](int code) {
        Deliver([this, kind, ad_unit_id, code] {
            if (kind == Kind::Interstitial) {
                Report(InterstitialDisplayFailed, ad_unit_id, code);
            } else {
                Report(RewardedDisplayFailed, ad_unit_id, code);
            }
        });
    };
    if (showing_) {
        fail(kErrorAlreadyShowing);
        return;
    }
    auto& units = UnitsOf(kind);
    auto it = units.find(ad_unit_id);
    // These are the same conditions as the readiness questions, so a unit they call ready passes
    // here. A refused request leaves the unit's flags as they were.
    if (!HouseAdsOn() || it == units.end() || !it->second.loaded) {
        fail(kErrorAdNotReady);
        return;
    }
    // With loading false as well, the unit is back at its start, and only a new load request can
    // make it ready again.
    it->second.loaded = false;  // an ad is shown once

    // If both clocks read 100, the reward is due at 105 and the close at 106, which leaves a
    // second to read "Reward earned". An interstitial gets a reward_at too, but Tick looks at it
    // only for rewarded ads.
    showing_ =
        Showing{kind, ad_unit_id, Now() + kRewardSeconds, false, UnscaledNow() + kShowSeconds};
    if (engine::Text* message = message_.get())
        message->text = kind == Kind::Interstitial ? kInterstitialMessage : kRewardedMessage;
    // Set the text before the panel appears, so that it doesn't open with the countdown of the ad
    // before it.
    UpdateCountdown();
    if (GameObject* panel = panel_.get())
        panel->SetActive(true);
    if (kind == Kind::Rewarded)
        Deliver([this, ad_unit_id] { Report(RewardedDisplayed, ad_unit_id); });
}

void LocalAdService::CloseHouseAd() {
    // The close button and the timer both end up here. The first one clears showing_, so the
    // second does nothing and an ad is reported hidden once.
    if (!showing_)
        return;
    // The report runs after showing_ has been cleared, so it needs its own copy of the kind and
    // the id. Clearing first also means a listener that asks for another ad isn't told one is
    // still showing.
    const Showing closed = *showing_;
    showing_.reset();
    if (GameObject* panel = panel_.get())
        panel->SetActive(false);
    Deliver([this, closed] {
        if (closed.kind == Kind::Interstitial) {
            Report(InterstitialHidden, closed.ad_unit_id);
        } else {
            Report(RewardedHidden, closed.ad_unit_id);
        }
    });
}

void LocalAdService::Tick() {
    const double now = Now();
    // The panel went away with a scene reset while it showed: end the ad so the game resumes.
    if (showing_ && !panel_)
        CloseHouseAd();
    for (Kind kind : {Kind::Interstitial, Kind::Rewarded}) {
        for (auto& [id, unit] : UnitsOf(kind)) {
            if (!unit.loading || now < unit.ready_at)
                continue;
            unit.loading = false;
            unit.loaded = true;
            // The id is copied into the report, which must not depend on the loop's reference to
            // the map key.
            Deliver([this, kind, id = id] {
                if (kind == Kind::Interstitial) {
                    Report(InterstitialLoaded, id);
                } else {
                    Report(RewardedLoaded, id);
                }
            });
        }
    }
    // The rewarded flag keeps later ticks from paying out again. Closing the ad before reward_at
    // clears showing_, so this never becomes true for it and no reward is reported.
    if (showing_ && showing_->kind == Kind::Rewarded && !showing_->rewarded &&
        now >= showing_->reward_at) {
        showing_->rewarded = true;
        Deliver([this, id = showing_->ad_unit_id] {
            Report(RewardedReceivedReward, id, AdReward{kRewardLabel, 1});
        });
    }
    // This follows the reward check so the text changes in the same tick. The timed close comes
    // last: if a long frame passes both times at once, the reward is handed to Deliver before the
    // hidden report.
    UpdateCountdown();
    if (showing_ && UnscaledNow() >= showing_->close_at)
        CloseHouseAd();
}

void LocalAdService::UpdateCountdown() {
    engine::Text* countdown = countdown_.get();
    if (countdown == nullptr)
        return;
    // Clearing also covers interstitials, which share this text object with rewarded ads.
    if (!showing_ || showing_->kind != Kind::Rewarded) {
        countdown->text.clear();
    } else if (showing_->rewarded) {
        countdown->text = "Reward earned";
    } else {
        // Rounding up starts the count at 5 and shows 1 until the time is up: 4.2 s left reads
        // "Reward in 5", 0.3 s reads "Reward in 1". The clamp stops it at 0 if reward_at has
        // already passed.
        const double left = std::max(0.0, showing_->reward_at - Now());
        countdown->text = fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
    }
}

void LocalAdService::CreateBanner(const std::string& ad_unit_id, BannerPosition position) {
    EnsureUi();
    // Creating a banner under an id already in use replaces the old one. Otherwise the map would
    // lose track of the old object and nothing here could destroy it. The new one starts hidden
    // even if the old one was visible.
    DestroyBanner(ad_unit_id);
    engine::Scene& scene = engine::Scene::Get();
    GameObject* banner = scene.CreateGameObject("Banner", root_->transform());
    const Vector2 anchor = AnchorOf(position);
    Place(banner, anchor, anchor, anchor, {0, 0}, {960, 150});
    banner->AddComponent<engine::Image>()->color = engine::Color(0.05f, 0.2f, 0.35f, 1.0f);
    GameObject* label = scene.CreateGameObject("Label", banner->transform());
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(label, kBannerMessage, 48, engine::TextAnchor::MiddleCenter);
    banner->SetActive(false);  // until ShowBanner
    banners_[ad_unit_id] = banner;
}

void LocalAdService::ShowBanner(const std::string& ad_unit_id) {
    // An id with no banner, or one whose object is gone, is passed over quietly.
    if (GameObject* banner = bannerObject(ad_unit_id))
        banner->SetActive(true);
}

void LocalAdService::DestroyBanner(const std::string& ad_unit_id) {
    auto it = banners_.find(ad_unit_id);
    if (it == banners_.end())
        return;
    // The object may already be gone with its scene; the map entry is removed either way.
    if (GameObject* banner = it->second.get())
        engine::Destroy(banner);
    banners_.erase(it);
}

engine::GameObject* LocalAdService::houseAdPanel() const {
    return panel_.get();
}

engine::GameObject* LocalAdService::bannerObject(const std::string& ad_unit_id) const {
    auto it = banners_.find(ad_unit_id);
    return it != banners_.end() ? it->second.get() : nullptr;
}

void LocalAdService::EnsureUi() {
    if (root_)
        return;
    // A scene reset took the old UI along with whatever it was showing.
    showing_.reset();
    // Banners are not rebuilt with the rest of the UI: after a reset the caller has to create and
    // show them again.
    banners_.clear();

    engine::Scene& scene = engine::Scene::Get();
    GameObject* root = scene.CreateGameObject(kRootName);
    scene.DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->screenMatchMode = engine::ScreenMatchMode::Expand;
    root_ = root;

    GameObject* panel = scene.CreateGameObject("HouseAd", root->transform());
    Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->AddComponent<engine::Image>()->color = engine::Color(0.02f, 0.09f, 0.16f, 0.97f);
    panel_ = panel;

    GameObject* message = scene.CreateGameObject("Message", panel->transform());
    Place(message, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1400, 500});
    message_ = AddText(message, "", 64, engine::TextAnchor::MiddleCenter);

    GameObject* countdown = scene.CreateGameObject("Countdown", panel->transform());
    Place(countdown, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 80}, {800, 100});
    countdown_ = AddText(countdown, "", 48, engine::TextAnchor::MiddleCenter);

    GameObject* close = scene.CreateGameObject("CloseButton", panel->transform());
    // Anchor and pivot are the panel's top right corner, and the negative offset moves the button
    // 40 units in from both edges.
    Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {120, 120});
    close->AddComponent<engine::Image>()->color = engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
    auto* button = close->AddComponent<engine::Button>();
    // The listener holds only this service's serial: after a new service is installed, a
    // press on an old panel does nothing.
    button->onClick.AddListener([serial = serial()] {
        if (LocalAdService* service = FindService(serial))
            service->CloseHouseAd();
    });
    GameObject* label = scene.CreateGameObject("Label", close->transform());
    Place(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    AddText(label, "X", 72, engine::TextAnchor::MiddleCenter)->color = engine::Color::black;

    // The finished panel stays hidden until Show turns it on.
    panel->SetActive(false);
}

}  // namespace pelagic
