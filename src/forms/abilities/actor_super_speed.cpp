/*
 * Builds a charge while the ability button is held and, once it passes the ready level, runs into
 * whatever stands ahead. Each update has two halves: the first raises or clears the charge, the
 * second derives the state from it, so a run is ended by clearing the charge. One box cast serves
 * both, pausing the charge at a wall and finding what a ready run strikes. Damage taken also ends
 * a ready run, through the health's event.
 */
#include "forms/abilities/actor_super_speed.h"

#include <cmath>

#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/super_speed_collidable.h"
#include "player/actor/actor.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/traversal/actor_rail_grind.h"
#include "presentation/effects/actor_rim_color.h"

namespace {
// A starting capacity, not a limit: a ninth hit makes the list grow.
constexpr int kTypicalFrontHits = 8;
}  // namespace

// Half sizes: the box is 0.5 wide, 0.5 high and 0.1 deep along the facing.
const engine::Vector3 Actor_SuperSpeed::kFrontHalfExtents{0.25f, 0.25f, 0.05f};

// Unlike the other abilities, the form wheel does not refuse it: the charge is held through it.
constinit const Gate Actor_SuperSpeed::kSuperSpeedGate = [] {
    using enum GateState;
    return Gate({GameplayStopped, Dead, Downed, Dodging, Teleporting, Interacting, Attacking, InWater});
}();

// Asked on each update with the button held, not just at the press, so a dodge in mid-run clears
// the charge.
bool Actor_SuperSpeed::CanSuperSpeed() const {
    return GateAllows(kSuperSpeedGate);
}

void Actor_SuperSpeed::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _railGrind = GetBehaviour<Actor_RailGrind>();
    _rimColor = GetBehaviour<Actor_RimColor>();
    Actor_HealthAndDeath* health = GetBehaviour<Actor_HealthAndDeath>();
    // A replaced health must lose its listener, or its hits would still end this actor's run.
    if (Actor_HealthAndDeath* old = _health.Get(); old && old != health)
        old->damageEvent().RemoveListener(this, &Actor_SuperSpeed::DamageReceived);
    _health = health;
    if (health) health->damageEvent().AddListener(this, &Actor_SuperSpeed::DamageReceived);
    // Zero means the mask has not been looked up yet.
    if (_frontMask == 0) {
        _frontMask = engine::LayerMask::GetMask("Ground", "Hitbox");
        _frontHits.reserve(kTypicalFrontHits);
    }
}

void Actor_SuperSpeed::UpdateBehaviour() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    const bool held = character && character->alienAbility1.down();
    engine::Collider* front = nullptr;
    if (held && CanSuperSpeed()) {
        front = FrontBlockedByCollider();
        const bool wall = front && !IsHitbox(*front);
        // A wall pauses the charge at its present level without clearing it; another character's
        // hitbox does not hold it back.
        if (!wall)
            _chargeLevel =
                engine::math::MoveTowards(_chargeLevel, kMaxCharge, kChargeRate * engine::Time::deltaTime());
        if (character->alienAbility1.onDown()) _beginChargeEvent.Invoke();
    } else {
        DestroyRim();
        _chargeLevel = 0;
    }

    // Tested after the charge has changed, so letting go of the button ends the state in the same
    // update.
    if (_chargeLevel > kReadyCharge) {
        if (_superSpeedState == SuperSpeedState::None) {
            DestroyRim();
            _rimColorChange =
                std::make_unique<RimColorChange>(kRimTag, RimColorChangePriorityLevel::SuperSpeed,
                                                 _superSpeedRimColor, _superSpeedRimStrength);
            if (Actor_RimColor* rim = _rimColor.Get()) rim->AddRimColorChange(_rimColorChange.get());
            _chargeReadyEvent.Invoke();
            _superSpeedState = SuperSpeedState::Tier1;
        }
        CheckSmackInto(front);
        if (_superSpeedState != SuperSpeedState::None && actor() &&
            actor()->gates().Holds(GateState::InWater))
            StopSuperSpeed();
    } else {
        _superSpeedState = SuperSpeedState::None;
    }
}

// A behaviour taken off its actor is never updated again, so the state it leaves is what readers
// that still hold it see for good: it leaves None.
void Actor_SuperSpeed::TerminateBehaviour() {
    StopSuperSpeed();
    _superSpeedState = SuperSpeedState::None;
    if (Actor_HealthAndDeath* health = _health.Get())
        health->damageEvent().RemoveListener(this, &Actor_SuperSpeed::DamageReceived);
}

// Leaves _superSpeedState alone: a later update sets it to None on finding the charge no longer
// above kReadyCharge. TerminateBehaviour has no later update to rely on and sets it itself.
void Actor_SuperSpeed::StopSuperSpeed() {
    DestroyRim();
    _chargeLevel = 0;
}

void Actor_SuperSpeed::FailSuperSpeed() {
    StopSuperSpeed();
    _failSuperSpeedEvent.Invoke();
}

// The flag is set after the event, so listeners still see it false. Boosts are not counted: one
// EndSpeedBoost ends however many were begun.
void Actor_SuperSpeed::BeginSpeedBoost() {
    _beginSpeedBoostEvent.Invoke();
    _beingSpeedBoosted = true;
}

void Actor_SuperSpeed::EndSpeedBoost() {
    _beingSpeedBoosted = false;
}

// A hit while the charge is still building changes nothing, as the state is None until the ready
// level is passed.
void Actor_SuperSpeed::DamageReceived(const DamageInfo& /*damageInfo*/) {
    if (_superSpeedState != SuperSpeedState::None) FailSuperSpeed();
}

void Actor_SuperSpeed::DestroyRim() {
    _rimColorChange.reset();  // its end takes it out of the writer's group
}

// ---- the space ahead --------------------------------------------------------------------------------

bool Actor_SuperSpeed::IsHitbox(const engine::Collider& collider) {
    return collider.gameObject().GetComponent<HitboxCollider>() != nullptr;
}

bool Actor_SuperSpeed::IsOwnHitbox(const engine::Collider& collider) const {
    const HitboxCollider* hitbox = collider.gameObject().GetComponent<HitboxCollider>();
    const HitboxRoot* root = hitbox ? hitbox->root() : nullptr;
    return root && root->parentActor() && root->parentActor() == actor();
}

engine::Collider* Actor_SuperSpeed::FrontBlockedByCollider() {
    const Actor* owner = actor();
    if (!owner) return nullptr;
    const engine::Transform& self = owner->transform();
    const engine::Vector3 forward = self.forward();
    const engine::Vector3 centre = self.position() + engine::Vector3(0, kFrontHeight, 0);
    engine::Physics::BoxCastAll(centre, kFrontHalfExtents, forward, _frontHits, self.rotation(), kFrontReach,
                                _frontMask);
    // The surface normal points back at the form, so its negative dotted with the facing is 1 for
    // a wall met head-on and 0 for one running alongside. A larger cosine is a smaller angle,
    // hence the greater-than below. The first hit in list order that passes is returned, with no
    // comparison of distances.
    const float facing = std::cos(kFacingAngle * engine::math::kDeg2Rad);
    for (const engine::RaycastHit& hit : _frontHits) {
        if (!hit.collider || IsOwnHitbox(*hit.collider)) continue;
        // Below kFacingAngle between the way into the surface and the facing.
        if (glm::dot(-hit.normal, forward) > facing) return hit.collider;
    }
    return nullptr;
}

void Actor_SuperSpeed::CheckSmackInto(engine::Collider* front) {
    // On a rail nothing ahead counts: no damage is dealt and the run does not fail.
    if (const Actor_RailGrind* grind = _railGrind.Get(); grind && grind->grinding()) return;
    if (!front) return;
    // A hitbox does not stop the run: this branch returns before FailSuperSpeed, and the hit is
    // sent again on each update that still finds a hitbox in front.
    if (HitboxCollider* hitbox = front->gameObject().GetComponent<HitboxCollider>()) {
        Actor* owner = actor();
        const Actor_HealthAndDeath* health = _health.Get();
        DamageInfo hit;
        hit.source = owner;
        hit.amount = kImpactDamage;
        hit.damageType = DamageType::Physical;
        hit.damageTeam = health ? health->damageTeam() : DamageTeam::Neutral;
        hit.force = (owner ? owner->transform().forward() : engine::math::Forward()) * kImpactForce;
        hitbox->Hit(hit);
        return;
    }
    // The struck object reacts first, then the run fails just as it does against a plain wall.
    if (SuperSpeedCollidable* collidable = front->gameObject().GetComponent<SuperSpeedCollidable>())
        collidable->Collide();
    FailSuperSpeed();
}
