#include "monetisation/AdMediationSdk.h"

#include <utility>

#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/EngineSystem.h"
#include "monetisation/LocalAdService.h"

namespace pelagic {
namespace {

uint64_t next_serial = 0;
std::unique_ptr<AdMediationSdk>& Slot() {
    static std::unique_ptr<AdMediationSdk> installed;
    return installed;
}

// Gives the installed service its frame tick, after the frame's destroys.
class AdSdkClock final : public engine::EngineSystem {
public:
    void OnFrameEnd() override {
        if (AdMediationSdk* sdk = AdMediationSdk::Installed())
            sdk->Tick();
    }
};
PEL_REGISTER_SYSTEM(AdSdkClock);

}  // namespace

AdMediationSdk::AdMediationSdk() : serial_(++next_serial) {}

AdMediationSdk& AdMediationSdk::Current() {
    if (!Slot())
        Slot() = std::make_unique<LocalAdService>();
    return *Slot();
}

AdMediationSdk* AdMediationSdk::Installed() {
    return Slot().get();
}

void AdMediationSdk::Install(std::unique_ptr<AdMediationSdk> sdk) {
    Slot() = std::move(sdk);
}

void AdMediationSdk::Deliver(std::function<void()> report) const {
    // The task must not touch `this` unless it is still the installed service: compare serials
    // first, which needs nothing of the old object.
    engine::MainThreadQueue::Post([serial = serial_, report = std::move(report)] {
        AdMediationSdk* sdk = Installed();
        if (sdk != nullptr && sdk->serial() == serial)
            report();
    });
}

}  // namespace pelagic
