#pragma once

#include <string>

#include "foundation/events/secure_event.h"
#include "foundation/utility/group_request.h"

class GravityFreeze;

// Raised once, when the freeze is destroyed; carries the freeze.
class GravityFreezeEvent : public Corvo::Common::Utility::SecureEvent<GravityFreeze*> {
public:
    GravityFreezeEvent() = default;
};

// While a mover's freeze group holds one of these, the character's gravity is suspended and its
// vertical speed comes from the movement requests. Owned and destroyed like a MovementSource.
class GravityFreeze : public GroupRequest<GravityFreeze, GravityFreezeEvent> {
public:
    explicit GravityFreeze(std::string newTag);
    ~GravityFreeze();  // destroys it first

    // Destroy(): once, sets `destroyed` and raises destroyEvent (GroupRequest).
    const std::string& tag() const { return tag_; }

private:
    std::string tag_;
};
