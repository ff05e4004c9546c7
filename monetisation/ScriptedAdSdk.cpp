/*
 * Logs each request in calls and does nothing else with it, apart from SetSdkKey also keeping the
 * key. Requests lead to no reports: the test sends those through the Report methods, which hand
 * them to Deliver. Readiness comes from the ready set alone, so reporting an ad loaded doesn't
 * make it ready, and showing one doesn't use it up; the test edits the set itself.
 */
#include "monetisation/ScriptedAdSdk.h"

#include <utility>

#include "engine/time/Time.h"

namespace pelagic {

int ScriptedAdSdk::Count(std::string_view op, std::string_view ad_unit_id) const {
    int n = 0;
    for (const Call& c : calls) {
        // Without an ad unit the calls for all units count. After loads of "a", "a" and "b", the
        // count is 3 with no unit given and 2 for "a".
        if (c.op == op && (ad_unit_id.empty() || c.ad_unit_id == ad_unit_id))
            ++n;
    }
    return n;
}

std::vector<double> ScriptedAdSdk::Times(std::string_view op) const {
    std::vector<double> out;
    for (const Call& c : calls) {
        if (c.op == op)
            out.push_back(c.real_time);
    }
    return out;
}

void ScriptedAdSdk::Record(std::string op, const std::string& ad_unit_id, BannerPosition position) {
    // The time is taken as the request arrives, so the gaps between entries of Times show how long
    // the caller waited between tries.
    calls.push_back(Call{std::move(op), ad_unit_id, engine::Time::realtimeAsDouble, position});
}

void ScriptedAdSdk::SetSdkKey(const std::string& key) {
    sdk_key = key;
    Record("SetSdkKey");
}
void ScriptedAdSdk::InitializeSdk() {
    Record("InitializeSdk");
}
void ScriptedAdSdk::LoadInterstitial(const std::string& id) {
    Record("LoadInterstitial", id);
}
bool ScriptedAdSdk::IsInterstitialReady(const std::string& id) {
    // Questions are logged like other requests, so polling shows up in Count. Both ad kinds look
    // in the same ready set, so an id placed there answers true to either question.
    Record("IsInterstitialReady", id);
    return ready.count(id) > 0;
}
void ScriptedAdSdk::ShowInterstitial(const std::string& id) {
    Record("ShowInterstitial", id);
}
void ScriptedAdSdk::LoadRewardedAd(const std::string& id) {
    Record("LoadRewardedAd", id);
}
bool ScriptedAdSdk::IsRewardedAdReady(const std::string& id) {
    Record("IsRewardedAdReady", id);
    return ready.count(id) > 0;
}
void ScriptedAdSdk::ShowRewardedAd(const std::string& id) {
    Record("ShowRewardedAd", id);
}
void ScriptedAdSdk::CreateBanner(const std::string& id, BannerPosition position) {
    Record("CreateBanner", id, position);
}
void ScriptedAdSdk::ShowBanner(const std::string& id) {
    Record("ShowBanner", id);
}
void ScriptedAdSdk::DestroyBanner(const std::string& id) {
    Record("DestroyBanner", id);
}

void ScriptedAdSdk::ReportInitialized() {
    Deliver([this] { Report(SdkInitialized); });
}
void ScriptedAdSdk::ReportInterstitialLoaded(const std::string& id) {
    // The id is captured by value, as in the reports below, because the caller's string may be
    // gone by the time the report runs.
    Deliver([this, id] { Report(InterstitialLoaded, id); });
}
void ScriptedAdSdk::ReportInterstitialLoadFailed(const std::string& id, int code) {
    Deliver([this, id, code] { Report(InterstitialLoadFailed, id, code); });
}
void ScriptedAdSdk::ReportInterstitialDisplayFailed(const std::string& id, int code) {
    Deliver([this, id, code] { Report(InterstitialDisplayFailed, id, code); });
}
void ScriptedAdSdk::ReportInterstitialHidden(const std::string& id) {
    Deliver([this, id] { Report(InterstitialHidden, id); });
}
void ScriptedAdSdk::ReportRewardedLoaded(const std::string& id) {
    Deliver([this, id] { Report(RewardedLoaded, id); });
}
void ScriptedAdSdk::ReportRewardedLoadFailed(const std::string& id, int code) {
    Deliver([this, id, code] { Report(RewardedLoadFailed, id, code); });
}
void ScriptedAdSdk::ReportRewardedDisplayFailed(const std::string& id, int code) {
    Deliver([this, id, code] { Report(RewardedDisplayFailed, id, code); });
}
void ScriptedAdSdk::ReportRewardedDisplayed(const std::string& id) {
    Deliver([this, id] { Report(RewardedDisplayed, id); });
}
void ScriptedAdSdk::ReportRewardedHidden(const std::string& id) {
    Deliver([this, id] { Report(RewardedHidden, id); });
}
void ScriptedAdSdk::ReportRewardReceived(const std::string& id, AdReward reward) {
    // Only the reward goes out. A test that wants the displayed or hidden report around it sends
    // those too, in the order it wants to try.
    Deliver([this, id, reward] { Report(RewardedReceivedReward, id, reward); });
}

}  // namespace pelagic
