/*
 * Builds the ad settings in two layers, the file first and the environment on top. Load prepares
 * the environment-only values before it touches the file, so a caller that passes a fallback has
 * them whichever way the file turns out. An error in reading the file or one of its keys ends the
 * load.
 */
#include "monetisation/AdsSettings.h"

#include <cstdlib>
#include <utility>

#include "monetisation/SettingsFile.h"

namespace pelagic {
namespace {

// An empty variable counts as unset and leaves the value as it was.
void FromEnvironment(const char* variable, std::string& value) {
    const char* set = std::getenv(variable);
    if (set != nullptr && *set != '\0')
        value = set;
}

void ApplyEnvironment(AdsSettings& s) {
    FromEnvironment(AdsSettings::kSdkKeyVariable, s.sdkKey);
    FromEnvironment(AdsSettings::kInterstitialVariable, s.interstitialId);
    FromEnvironment(AdsSettings::kRewardedVariable, s.rewardedId);
    FromEnvironment(AdsSettings::kBannerVariable, s.bannerId);
}

engine::Result<void> ReadInto(const SettingsFile& file, const char* key, std::string& value) {
    engine::Result<std::string> read = file.String(key);
    if (!read)
        return engine::Error{read.error()};
    value = std::move(read).value();
    return engine::Ok();
}

}  // namespace

engine::Result<AdsSettings> AdsSettings::Load(AdsSettings* fallback) {
    AdsSettings only_environment;
    ApplyEnvironment(only_environment);
    if (fallback != nullptr)
        *fallback = only_environment;

    engine::Result<SettingsFile> file =
        SettingsFile::Read(kFile, {"sdkKey", "interstitialId", "rewardedId", "bannerId"});
    if (!file)
        return engine::Error{file.error()};
    // Filled separately from the fallback, so values read before a failing key never reach the
    // caller.
    AdsSettings s;
    for (auto [key, value] : {std::pair<const char*, std::string*>{"sdkKey", &s.sdkKey},
                              {"interstitialId", &s.interstitialId},
                              {"rewardedId", &s.rewardedId},
                              {"bannerId", &s.bannerId}}) {
        if (engine::Result<void> r = ReadInto(file.value(), key, *value); !r)
            return engine::Error{r.error()};
    }
    // Applied after the file, since the later write wins; done earlier, the file would overwrite
    // the environment.
    ApplyEnvironment(s);
    return s;
}

}  // namespace pelagic
