#pragma once

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

class Enabler;

// Carries the token that was destroyed.
class EnablerEvent : public SecureEvent<Enabler*> {
public:
    EnablerEvent() = default;
};

}  // namespace Corvo::Common::Utility
