#pragma once

#include "progression/platform/platform_suspension.h"

namespace Corvo::Common::Platform {

// The suspension this build's registry holds. Its constructor does not initialise it, and nothing
// does; it is ready at once whenever something does.
class PlatformSuspension_Switch : public PlatformSuspension {};

}  // namespace Corvo::Common::Platform
