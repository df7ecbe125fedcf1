#pragma once

#include <string>

#include "foundation/events/secure_event.h"

class GravityFreeze;

// Raised once, when the freeze is destroyed; carries the freeze.
class GravityFreezeEvent : public Corvo::Common::Utility::SecureEvent<GravityFreeze*> {
public:
    GravityFreezeEvent() = default;
};

// While a mover's freeze group holds one of these, the character's gravity is suspended and its
// vertical speed comes from the movement requests. Owned and destroyed like a MovementSource.
class GravityFreeze {
public:
    explicit GravityFreeze(std::string newTag);
    ~GravityFreeze();
    GravityFreeze(const GravityFreeze&) = delete;
    GravityFreeze& operator=(const GravityFreeze&) = delete;

    void Destroy();  // once: sets `destroyed`, raises destroyEvent

    bool destroyed() const { return destroyed_; }
    GravityFreezeEvent& destroyEvent() { return destroyEvent_; }
    const std::string& tag() const { return tag_; }

private:
    bool destroyed_ = false;
    GravityFreezeEvent destroyEvent_;
    std::string tag_;
};
