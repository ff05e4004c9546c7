/*
 * Downloads a list of promoted apps, picks one at random, fetches its picture and only then
 * enables the surrounding canvas. Awake settles the list address, Start decides whether to show,
 * and Show starts the routine that does the rest. The HTTP callbacks store their results in texts_
 * and pictures_ under a request number, and the routine waits for its own number to appear. Init
 * parses the list into tempBase, and BtnBanner opens the link that the routine stored last.
 */
#include "monetisation/CrossPromoBanner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/math/Random.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/DevBuild.h"
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "monetisation/CrossPromoData.h"
#include "monetisation/LinksSettings.h"
#include "monetisation/UrlText.h"

namespace pelagic {
namespace {

constexpr float kDefaultDelaySeconds = 0.15f;
constexpr const char* kPlatform = "android";

// Pieces of `text` between any of `separators`, empty pieces included.
std::vector<std::string> Split(const std::string& text, std::string_view separators) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(separators, start);
        // For the last piece end is npos, and substr cuts the oversized length to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

void DevNote(std::string_view line) {
    if (engine::DevBuild::IsDevelopment())
        engine::Log::Info("CrossPromoBanner: {}", line);
}

}  // namespace

PEL_REGISTER_COMPONENT(CrossPromoBanner)

void CrossPromoBanner::Reflect(engine::TypeBuilder<CrossPromoBanner>& r) {
    PEL_FIELD(r, showOnStart);
    PEL_FIELD(r, onceShow);
    PEL_FIELD(r, delay);
    PEL_FIELD(r, removeThisApp);
    PEL_FIELD(r, bannerServerURL);
    PEL_FIELD(r, bannerAppURL);
    PEL_FIELD(r, uiBannerImg);
    PEL_FIELD(r, tempBase);
    PEL_METHOD(r, Show);
    PEL_METHOD(r, BtnBanner);
}

// An address set in the scene wins over the settings file. If neither gives one, the address stays
// empty and the routine stops before any request.
void CrossPromoBanner::Awake() {
    if (!bannerServerURL.empty())
        return;
    engine::Result<LinksSettings> links = LinksSettings::Load();
    if (!links) {
        engine::Log::Error("CrossPromoBanner: {}", links.error());
        return;
    }
    bannerServerURL = links->crossPromoListUrl;
}

void CrossPromoBanner::Start() {
    bool show = true;
    // The flag is shared by all banners: once it is set, those with onceShow stay hidden, while
    // those without it still show.
    if (CrossPromoData::isCrossShowed) {
        show = !onceShow;
    } else if (onceShow) {
        // Marked now, whether or not this banner goes on to show.
        CrossPromoData::isCrossShowed = true;
    }
    if (showOnStart && show) {
        Show();
    } else {
        delay = -1;  // a later Show waits the default time
    }
}

void CrossPromoBanner::Show() {
    PEL_START_ROUTINE(cr_ShowBanner);
}

engine::Routine CrossPromoBanner::cr_ShowBanner() {
    co_await engine::WaitForSeconds{delay > 0 ? delay : kDefaultDelaySeconds};

    // The address format is content; a broken one must not throw out of the routine.
    std::string url;
    // An empty format gives an empty address, and a failed one leaves it empty, so both end at the
    // check below.
    try {
        url =
            fmt::format(fmt::runtime(bannerServerURL), PercentEncode(GetCompanyName()), kPlatform);
    } catch (const fmt::format_error& e) {
        engine::Log::Error("CrossPromoBanner: the list address \"{}\" is not a format: {}",
                           bannerServerURL, e.what());
    }
    if (url.empty())
        co_return;

    // The callback goes through a handle because the banner may be gone when the answer arrives;
    // the result is then dropped.
    engine::Handle<CrossPromoBanner> self(this);
    // Each request takes a new number, so two overlapping Show calls cannot take each other's
    // answers.
    const uint64_t list_request = ++next_request_;
    engine::Http::GetText(url, [self, list_request](engine::Result<std::string> result) {
        if (CrossPromoBanner* banner = self.get())
            banner->texts_.emplace(list_request, std::move(result));
    });
    co_await engine::WaitUntil{[this, list_request] { return texts_.count(list_request) > 0; }};
    // Moved out before the erase, which destroys the stored entry.
    engine::Result<std::string> text = std::move(texts_.at(list_request));
    texts_.erase(list_request);
    if (!text) {
        DevNote(text.error());
        co_return;
    }
    if (text->empty())
        co_return;

    Init(std::move(text).value());
    if (tempBase.empty())
        co_return;
    // Copied, because another Show may refill tempBase while the picture is loading. The upper
    // bound is exclusive, so 3 entries give an index from 0 to 2.
    const CrossGame chosen = tempBase[engine::Random::Range(0, static_cast<int>(tempBase.size()))];

    const uint64_t picture_request = ++next_request_;
    engine::Http::GetBytes(
        chosen.img, [self, picture_request](engine::Result<std::vector<std::uint8_t>> result) {
            if (CrossPromoBanner* banner = self.get())
                banner->pictures_.emplace(picture_request, std::move(result));
        });
    co_await engine::WaitUntil{
        [this, picture_request] { return pictures_.count(picture_request) > 0; }};
    engine::Result<std::vector<std::uint8_t>> bytes = std::move(pictures_.at(picture_request));
    pictures_.erase(picture_request);
    // Without its picture the banner stays as it was: nothing to tap.
    if (!bytes) {
        DevNote(bytes.error());
        co_return;
    }
    engine::Result<const engine::Texture*> texture =
        engine::Texture::Decode(bytes.value(), "CrossPromo " + chosen.bundle, 3);
    if (!texture) {
        DevNote(texture.error());
        co_return;
    }
    if (engine::Image* image = uiBannerImg.get())
        image->SetSprite(engine::Sprite::Create(texture.value()));
    if (engine::Canvas* canvas = EnclosingCanvas())
        canvas->SetEnabled(true);
    // There is no wait between enabling the canvas and setting the link, so both change in the
    // same step of the routine.
    bannerAppURL = chosen.GetUrl();
}

// The canvas is switched off even when the link could not be opened.
void CrossPromoBanner::BtnBanner() {
    if (engine::DevBuild::IsDevelopment())
        engine::Log::Info("OPEN {}", bannerAppURL);
    if (engine::Result<void> opened = engine::UrlOpener::OpenURL(bannerAppURL); !opened)
        engine::Log::Warning("CrossPromoBanner: {}", opened.error());
    if (engine::Canvas* canvas = EnclosingCanvas())
        canvas->SetEnabled(false);
}

// Replaces the list with one entry per line, in the order picture, bundle and optional iosId,
// split at semicolons or commas. A line with fewer than two pieces is skipped, and pieces after
// the third are ignored.
void CrossPromoBanner::Init(std::string txtFile) {
    tempBase.clear();
    // Either character ends a line, so a CR LF pair leaves an empty piece between the two, which
    // is skipped below.
    for (const std::string& line : Split(txtFile, "\r\n")) {
        if (line.empty())
            continue;
        std::vector<std::string> parts = Split(line, ";,");
        if (parts.size() < 2)
            continue;
        tempBase.push_back(CrossGame{std::move(parts[0]), std::move(parts[1]),
                                     parts.size() >= 3 ? std::move(parts[2]) : std::string()});
    }
    RemoveThis();
}

// Removes the first entry whose bundle equals this app's identifier in lower case; the bundle is
// compared as written. If it was the sole entry, the list ends up empty and the routine stops.
void CrossPromoBanner::RemoveThis() {
    if (!removeThisApp)
        return;
    std::string own = engine::AppInfo::PackageIdentifier();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(own.begin(), own.end(), own.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = std::find_if(tempBase.begin(), tempBase.end(),
                           [&own](const CrossGame& g) { return g.bundle == own; });
    if (it != tempBase.end())
        tempBase.erase(it);
}

// Takes the second part of the package identifier: "com.maker.game" gives "maker", and an
// identifier without a dot gives an empty string.
std::string CrossPromoBanner::GetCompanyName() const {
    const std::vector<std::string> parts = Split(engine::AppInfo::PackageIdentifier(), ".");
    return parts.size() >= 2 ? parts[1] : std::string();
}

// The search starts at the banner's own object and climbs, so the nearest canvas wins.
engine::Canvas* CrossPromoBanner::EnclosingCanvas() const {
    for (engine::Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject()->GetComponent<engine::Canvas>())
            return canvas;
    }
    return nullptr;
}

}  // namespace pelagic
