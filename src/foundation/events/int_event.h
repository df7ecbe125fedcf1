#pragma once

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

// One integer, such as a count added or removed.
class IntEvent : public SecureEvent<int> {
public:
    IntEvent() = default;
};

}  // namespace Corvo::Common::Utility
