// One of the maker's other apps in the cross-promotion list.
#pragma once

#include <string>

#include "engine/scene/Reflection.h"

namespace pelagic {

struct CrossGame {
    PEL_RECORD(CrossGame)

    std::string img;     // address of the banner picture
    std::string bundle;  // package identifier of the promoted app
    std::string iosId;   // store identifier on the other mobile platform; may be empty

    // The app's store page: "market://details?id=" and the (percent-encoded) identifier.
    std::string GetUrl() const;
};

}  // namespace pelagic
