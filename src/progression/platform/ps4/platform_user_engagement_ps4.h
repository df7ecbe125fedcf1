#pragma once

#include "progression/platform/platform_user_engagement.h"

namespace Corvo::Common::Platform {

// The PS4 target's user engagement: ready exactly when the network toolkit initialised, a result the
// target hands over at construction (it never changes afterwards, so a failed toolkit leaves the
// feature waiting for the whole run).
class PlatformUserEngagement_PS4 : public PlatformUserEngagement {
public:
    explicit PlatformUserEngagement_PS4(bool networkToolkitInitialized) {
        _initialized = networkToolkitInitialized;
        _initPredicate = [networkToolkitInitialized] { return networkToolkitInitialized; };
    }

protected:
    void Initialized() override { Engage(); }
};

}  // namespace Corvo::Common::Platform
