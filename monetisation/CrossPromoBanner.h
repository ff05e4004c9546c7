// A banner for one of the maker's other apps: downloads the promotion list, picks an entry at
// random, shows its picture in the banner image and opens the app's store page when tapped.
// Sits on a UI object inside a canvas; showing the banner enables that canvas, a tap disables it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "monetisation/CrossGame.h"

namespace engine {
class Canvas;
class Image;
class Routine;
}  // namespace engine

namespace pelagic {

class CrossPromoBanner final : public engine::Component {
    PEL_COMPONENT(CrossPromoBanner)
public:
    // Scene-set: show on the first frame.
    bool showOnStart{};
    // Scene-set: show at most once per run (across every banner of the run).
    bool onceShow{};
    // Scene-set: seconds of game time before the download; not above 0 means 0.15 s.
    float delay{};
    // Scene-set: drop this app's own entry from the list.
    bool removeThisApp{};
    // Scene-set: the list's address, {0} the company name and {1} the platform. Left empty, it
    // comes from assets/settings/links.json at wake-up.
    std::string bannerServerURL;
    // The store link of the app on show; empty until a banner shows.
    std::string bannerAppURL;
    // Scene-set: where the banner picture goes.
    engine::Handle<engine::Image> uiBannerImg;
    // The parsed list.
    std::vector<CrossGame> tempBase;

    // Starts the download-and-show routine.
    void Show();
    // The banner's click: opens the store link and hides the banner's canvas.
    void BtnBanner();
    // Parses a downloaded list into tempBase, then drops this app's entry (RemoveThis).
    void Init(std::string txtFile);
    void RemoveThis();
    // The second dot-separated part of the app's package identifier ("b" for "a.b.c"); empty
    // when it has no second part.
    std::string GetCompanyName() const;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine cr_ShowBanner();
    engine::Canvas* EnclosingCanvas() const;

    // Downloads in flight and done, by request number, for the routine waiting on each.
    uint64_t next_request_ = 0;
    std::map<uint64_t, engine::Result<std::string>> texts_;
    std::map<uint64_t, engine::Result<std::vector<std::uint8_t>>> pictures_;
};

}  // namespace pelagic
