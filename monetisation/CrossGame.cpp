#include "monetisation/CrossGame.h"

#include "monetisation/UrlText.h"

namespace pelagic {

PEL_REGISTER_RECORD(CrossGame)

void CrossGame::Reflect(engine::TypeBuilder<CrossGame>& r) {
    PEL_FIELD(r, img);
    PEL_FIELD(r, bundle);
    PEL_FIELD(r, iosId);
}

// The identifier comes from a downloaded list: encoded, it cannot add to the link.
std::string CrossGame::GetUrl() const {
    return "market://details?id=" + PercentEncode(bundle);
}

}  // namespace pelagic
