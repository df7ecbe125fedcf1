#pragma once

#include "progression/platform/platform_user_engagement.h"

namespace Corvo::Common::Platform {

// The desktop and phone targets' user engagement: nobody to sign in, so ready inside its
// constructor.
class PlatformUserEngagement_PC : public PlatformUserEngagement {
public:
    PlatformUserEngagement_PC() {
        _initialized = true;
        PlatformUserEngagement_PC::Initialize();
    }
};

}  // namespace Corvo::Common::Platform
