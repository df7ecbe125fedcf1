#pragma once

#include "progression/platform/platform_suspension.h"

namespace Corvo::Common::Platform {

// Initialised by its own constructor. The target's resource-availability and controller-pairing
// notifications are not hooked in this build; Resume is the base's, so a resume clears the flag.
class PlatformSuspension_Xbox : public PlatformSuspension {
public:
    PlatformSuspension_Xbox() { Initialize(); }
};

}  // namespace Corvo::Common::Platform
