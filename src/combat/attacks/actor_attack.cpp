/*
 * Turns attack requests into running attack instances for one actor. A request that passes the
 * gate joins a queue, and the late update starts the front entry once the current attack has
 * reached its combo time, by instantiating the template under the actor. Starting, cancelling and
 * queue evaluation share the current attack reference and the timers. The airborne limit and
 * interruption by damage depend on the behaviours looked up in AssignActorReferences.
 */
#include "combat/attacks/actor_attack.h"

#include <algorithm>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"

// The reference can outlive the attack's active phase, so an instance that still exists but has
// finished counts as not attacking.
bool Actor_Attack::attacking() const {
    const Attack* attack = _currentAttack.Get();
    return attack && !attack->attackFinished();
}

// ---- Requests -------------------------------------------------------------------------------------

bool Actor_Attack::TryAttack(const engine::Prefab* attackTemplate) {
    if (!attackTemplate) {
        engine::Log::Error(
            "Actor_Attack on \"{}\": an attack was requested without a template; it is refused.",
            gameObject().name());
        return false;
    }
    if (!CanAttack()) return false;
    AddAttackToQueue(attackTemplate);
    return true;
}

// Does not consult CanAttack, so a direct call bypasses both the gate and the limit on airborne
// attacks.
void Actor_Attack::AddAttackToQueue(const engine::Prefab* attackTemplate) {
    if (!attackTemplate) {
        engine::Log::Error(
            "Actor_Attack on \"{}\": an attack without a template cannot be queued; nothing is queued.",
            gameObject().name());
        return;
    }
    // Marked when queued rather than when started, so a second request in the same jump is refused
    // while the first still waits.
    if (Airborne()) _midAirAttacked = true;
    _attackQueue.emplace_back(attackTemplate);
}

void Actor_Attack::StartAttack(const engine::Prefab* attackTemplate) {
    if (!attackTemplate) {
        engine::Log::Error(
            "Actor_Attack on \"{}\": an attack without a template cannot start; nothing starts.",
            gameObject().name());
        return;
    }
    engine::Transform& runner = transform();
    engine::GameObject* object =
        engine::Instantiate(*attackTemplate, runner.position(), runner.rotation(), &runner);
    Attack* instance = object ? object->GetComponent<Attack>() : nullptr;
    if (!instance) {
        engine::Log::Error(
            "Actor_Attack on \"{}\": the attack template \"{}\" has no Attack at its root; nothing starts.",
            gameObject().name(), attackTemplate->name());
        // Without this, the unusable object would stay behind as a child of the actor.
        if (object) engine::DestroyImmediate(object);
        return;
    }
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalRotation(engine::math::Identity());
    // Cleared before PlayAttack and the start event, so code reached from either sees no current
    // attack; a CancelCurrentAttack from there only empties the queue. The previous instance is
    // released here, not terminated.
    _currentAttack = nullptr;
    instance->PlayAttack(actor());
    _attackStartEvent.Invoke(instance);
    _currentAttack = instance;
    _timeSinceAttack = 0;
}

// A null instance still clears the current attack, empties the queue and raises the cancel event.
void Actor_Attack::CancelAttack(Attack* instance) {
    if (instance) instance->TerminateAttack();
    _currentAttack = nullptr;
    // A follow-up queued before the cancel belongs to the combo that was just broken off.
    DropQueue();
    _attackCancelEvent.Invoke();
}

// With no live instance the queue is emptied but no cancel event is raised. A finished instance
// that still exists goes through the full cancel.
void Actor_Attack::CancelCurrentAttack() {
    if (Attack* attack = _currentAttack.Get())
        CancelAttack(attack);
    else
        DropQueue();
}

// ---- The gate -------------------------------------------------------------------------------------

constinit const Gate Actor_Attack::kAttackGate = [] {
    using enum GateState;
    return Gate({Dead,
                 Staggering,
                 Grappling,
                 Interacting,
                 GameplayStopped,
                 Downed,
                 Dodging,
                 Teleporting,
                 Bridging,
                 RaisingShield,
                 ShotFireRecently,
                 FlameBoosting,
                 DoingAnythingWithHeavy,
                 GrabbingCrate,
                 Smashing,
                 FreeRunning,
                 Roaring,
                 Sniffing,
                 Digging,
                 Overloading,
                 GrindingRail,
                 SuperSpeeding,
                 PhoneRinging,
                 SelectionWheelOpen,
                 Paused});
}();

// Tested while an attack waits in the queue. Dodging, for example, is listed for new requests but
// not here, so a dodge begun after the request does not drop it.
constinit const Gate Actor_Attack::kQueuedAttackGate = [] {
    using enum GateState;
    return Gate({Dead, GameplayStopped});
}();

bool Actor_Attack::CanAttack() const {
    // The flag is cleared only in the late update, so Airborne is checked as well to let a request
    // through in the frame of landing.
    if (_midAirAttacked && Airborne()) return false;  // one attack per time in the air
    return GateAllows(kAttackGate);
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Attack::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->damageEvent().AddListener(this, &Actor_Attack::DamageReceived);
    _movement = GetBehaviour<Actor_Movement>();
}

void Actor_Attack::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _attackQueue.clear();
    _attackQueue.reserve(kQueueReserve);
    _attackLandedEvent.AddListener(this, &Actor_Attack::AttackLanded);
}

void Actor_Attack::LateUpdateBehaviour() {
    const float deltaTime = engine::Time::deltaTime();
    // Runs before the rotation step so that an attack started in this frame is already turned to
    // the yaw rotator.
    EvaluateQueue(deltaTime);
    if (Attack* attack = _currentAttack.Get())
        if (const engine::GameObject* yawRotator = _yawRotator.Get())
            attack->transform().SetRotation(yawRotator->transform().rotation());
    if (_movement && !Airborne()) _midAirAttacked = false;
    _timeSinceAttackLanded = std::min(_timeSinceAttackLanded + deltaTime, kLandedTimerCap);
}

void Actor_Attack::AttackLanded(const DamageInfo&) {
    // Hits closer together than the gap leave the timer running from the first one, so a rapid
    // series counts as a single landing.
    if (engine::TimeExceeds(_timeSinceAttackLanded, kLandedRestartGap)) _timeSinceAttackLanded = 0;
}

void Actor_Attack::DamageReceived(const DamageInfo&) {
    if (_canBeInterrupted) CancelCurrentAttack();
}

// ---- Queue ----------------------------------------------------------------------------------------

void Actor_Attack::EvaluateQueue(float deltaTime) {
    if (!_attackQueue.empty()) {
        if (!GateAllows(kQueuedAttackGate)) {
            DropQueue();
        } else {
            // attacking() also guarantees that the reference is not null here. With a combo start
            // of 0.4, an entry waits at 0.3 seconds since the last start and begins at 0.45; with
            // no active attack the threshold is 0.
            const float threshold = attacking() ? _currentAttack->comboStartTime() : 0;
            if (engine::TimeExceeds(_timeSinceAttack, threshold)) {
                // Copied out before the erase, which would invalidate a reference to the front.
                // Removing the entry before StartAttack means that listeners who add to or clear
                // the queue touch only the remaining entries.
                const engine::Ref<const engine::Prefab> next = _attackQueue.front();
                _attackQueue.erase(_attackQueue.begin());
                if (const engine::Prefab* attackTemplate = next.Get())
                    StartAttack(attackTemplate);
                else
                    engine::Log::Error(
                        "Actor_Attack on \"{}\": a queued attack template was unloaded before it could "
                        "start; "
                        "it is skipped.",
                        gameObject().name());
            }
        }
        // Applies even if the entry is still waiting or was just dropped. With an empty queue and
        // an active attack the timer holds its value, so it counts only idle time.
        _timeSinceAttackEnded = 0;
    } else if (!attacking()) {
        _timeSinceAttackEnded += deltaTime;
    }
    // Comes after a possible StartAttack, so an attack started in a 0.02 second frame ends that
    // frame at 0.02, not 0.
    _timeSinceAttack = std::min(_timeSinceAttack + deltaTime, kSinceAttackCap);
}

// An actor without a movement behaviour counts as grounded, so the airborne limit never applies to
// it.
bool Actor_Attack::Airborne() const {
    const Actor_Movement* movement = _movement.Get();
    return movement && !movement->IsGrounded();
}

void Actor_Attack::DropQueue() {
    _attackQueue.clear();
}
