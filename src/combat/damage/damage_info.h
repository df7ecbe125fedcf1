#pragma once

#include "combat/damage/damage_team.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/secure_event.h"

class Actor;

// The element of a hit.
enum class DamageType { Physical = 0, Fire = 1, Electric = 2 };

// One hit, handed by value from its producer through the struck collider and its root to the
// victim's health: each receiver changes its own copy, never the producer's. A field the producer
// leaves alone keeps its zero value.
struct DamageInfo {
    engine::Ref<Actor> source;                     // the actor that caused the hit; may be none
    float amount = 0;                              // health points to take off
    engine::Vector3 force{0, 0, 0};                // knock-back: direction times strength, world units
    DamageType damageType = DamageType::Physical;  // the element
    DamageTeam damageTeam = DamageTeam::Neutral;   // the attacker's side
    bool crit = false;                             // a critical hit (set by the attack's hurtbox)
    bool directionalModifierApplied = false;       // struck a shielded front (set by the root)
    bool shockStun = false;                        // an electric hit that stuns (set by the root)
};

// Announces hits, damage, deaths, landed attacks and killed enemies; the payload is the hit as the
// announcer saw it.
class DamageInfoEvent : public Corvo::Common::Utility::SecureEvent<DamageInfo> {
public:
    DamageInfoEvent() = default;
};
