// What the cross-promotion banners remember for the whole run.
#pragma once

namespace pelagic {

struct CrossPromoData {
    // A show-once banner has been shown (or passed up) in this run.
    static inline bool isCrossShowed = false;
};

}  // namespace pelagic
