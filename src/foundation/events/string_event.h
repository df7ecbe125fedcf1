#pragma once

#include <string>

#include "foundation/events/secure_event.h"

namespace Corvo::Common::Utility {

// One text, such as a save slot's name or a server's message.
class StringEvent : public SecureEvent<std::string> {
public:
    StringEvent() = default;
};

}  // namespace Corvo::Common::Utility
