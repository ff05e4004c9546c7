// Wires the privacy-policy button and the two share buttons to pages built from the app's own
// package identifier, once, on the first frame.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"
#include "monetisation/LinksSettings.h"

namespace engine {
class Button;
}

namespace pelagic::Vex::Utilites {

class VexSocialButtons final : public engine::Component {
    PEL_COMPONENT(VexSocialButtons)
public:
    // Scene-set. ios_identifier is kept for the other mobile platform and not used here; title
    // and description go into the VKontakte share link when not empty.
    std::string ios_identifier;
    std::string title;
    std::string description;
    engine::Handle<engine::Button> facebookButton;
    engine::Handle<engine::Button> vkButton;
    engine::Handle<engine::Button> privacyButton;
    bool active = true;
    // The app's package identifier, read on the first frame.
    std::string bundle;

    // The publisher's privacy page for the first 10 characters of `bundle`; empty, with a
    // warning, when the publisher table does not know them.
    std::string GetPrivacyURL();
    std::string GetFacebookURL() const;
    std::string GetVkURL() const;
    // Makes a click on `button` open `url` (an empty one opens nothing).
    void SetUpButton(engine::Button* button, std::string url);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string StoreLink() const;

    LinksSettings links_;
    std::vector<std::pair<engine::Handle<engine::Button>, engine::ListenerToken>> listeners_;
};

}  // namespace pelagic::Vex::Utilites
