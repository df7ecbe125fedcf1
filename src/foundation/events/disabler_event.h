#pragma once

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

class Disabler;

// Carries the token that was destroyed.
class DisablerEvent : public SecureEvent<Disabler*> {
public:
    DisablerEvent() = default;
};

}  // namespace Corvo::Common::Utility
