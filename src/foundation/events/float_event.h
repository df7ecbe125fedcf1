#pragma once

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

// One real, such as an input strength or an amount.
class FloatEvent : public SecureEvent<float> {
public:
    FloatEvent() = default;
};

}  // namespace Corvo::Common::Utility
