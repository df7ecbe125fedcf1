#pragma once

#include "progression/platform/platform_user_engagement.h"

namespace Corvo::Common::Platform {

// The Switch target's user engagement: initialised by its constructor and ready inside that call.
class PlatformUserEngagement_Switch : public PlatformUserEngagement {
public:
    using PlatformUserEngagement::Initialize;

    PlatformUserEngagement_Switch() { PlatformUserEngagement_Switch::Initialize(); }

    void Initialize() override {
        _initialized = true;
        PlatformUserEngagement::Initialize();
    }
};

}  // namespace Corvo::Common::Platform
