/*
 * Builds three web addresses and hangs each on a button as a click listener. Start reads the
 * package identifier and the link settings first, because the address builders draw on both, then
 * passes each result to SetUpButton. The addresses are fixed at that point, so later changes to
 * title or description don't reach the buttons. Each listener's token is kept in listeners_, which
 * OnDestroy uses to take the listeners off again.
 */
#include "monetisation/VexSocialButtons.h"

#include "engine/platform/AppInfo.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "monetisation/UrlText.h"

namespace pelagic::Vex::Utilites {
namespace {

constexpr size_t kPublisherPrefixLength = 10;

}  // namespace

PEL_REGISTER_COMPONENT(VexSocialButtons)

void VexSocialButtons::Reflect(engine::TypeBuilder<VexSocialButtons>& r) {
    PEL_FIELD(r, ios_identifier);
    PEL_FIELD(r, title);
    PEL_FIELD(r, description);
    PEL_FIELD(r, facebookButton);
    PEL_FIELD(r, vkButton);
    PEL_FIELD(r, privacyButton);
    PEL_FIELD(r, active);
    PEL_FIELD(r, bundle);
}

void VexSocialButtons::Start() {
    bundle = engine::AppInfo::PackageIdentifier();
    active = true;
    engine::Result<LinksSettings> links = LinksSettings::Load();
    if (links) {
        links_ = std::move(links).value();
    } else {
        // links_ keeps its default values here, and the buttons are still wired.
        engine::Log::Error("VexSocialButtons: {}", links.error());
    }
    SetUpButton(privacyButton.get(), GetPrivacyURL());
    SetUpButton(facebookButton.get(), GetFacebookURL());
    SetUpButton(vkButton.get(), GetVkURL());
}

void VexSocialButtons::OnDestroy() {
    for (auto& [button, token] : listeners_) {
        // A button may be gone before this component is; its handle then yields null.
        if (engine::Button* b = button.get())
            b->onClick.RemoveListener(token);
    }
    listeners_.clear();
}

void VexSocialButtons::SetUpButton(engine::Button* button, std::string url) {
    if (button == nullptr)
        return;
    // The listener holds only the link's text.
    const engine::ListenerToken token = button->onClick.AddListener([url = std::move(url)] {
        if (url.empty())
            return;
        if (engine::Result<void> opened = engine::UrlOpener::OpenURL(url); !opened)
            engine::Log::Warning("VexSocialButtons: {}", opened.error());
    });
    // Calling this twice for one button leaves both listeners on it, so a click runs both.
    listeners_.emplace_back(button, token);
}

std::string VexSocialButtons::GetPrivacyURL() {
    // An identifier shorter than the prefix skips the lookup. com.example.game is looked up as
    // com.exampl.
    if (bundle.size() >= kPublisherPrefixLength) {
        auto it = links_.privacyPages.find(bundle.substr(0, kPublisherPrefixLength));
        if (it != links_.privacyPages.end())
            return it->second;
    }
    engine::Log::Warning("Brinewick.Utilites.VexSocialButtons: Unknown account");
    return "";
}

std::string VexSocialButtons::StoreLink() const {
    return links_.storeAppPage + "?id=" + PercentEncode(bundle);
}

// The store address goes in as it is, without escaping, as the share pages expect it.
std::string VexSocialButtons::GetFacebookURL() const {
    return links_.facebookSharePage + "?u=" + StoreLink();
}

std::string VexSocialButtons::GetVkURL() const {
    std::string url = links_.vkSharePage + "?url=" + StoreLink();
    // Encoding keeps an & in the text from starting a new parameter: "Cats & Co" becomes
    // Cats%20%26%20Co.
    if (!title.empty())
        url += "&title=" + PercentEncode(title);
    if (!description.empty())
        url += "&description=" + PercentEncode(description);
    return url;
}

}  // namespace pelagic::Vex::Utilites
