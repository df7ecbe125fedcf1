#pragma once

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

// One flag, such as an open or closed state.
class BoolEvent : public SecureEvent<bool> {
public:
    BoolEvent() = default;
};

}  // namespace Corvo::Common::Utility
