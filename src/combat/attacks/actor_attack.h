#pragma once

#include <cstddef>
#include <vector>

#include "combat/attacks/attack.h"
#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"

class Actor_HealthAndDeath;
class Actor_Movement;

// A character's attack runner. Requests pass its gate (CanAttack) into a first-in first-out queue;
// after all frame updates the head starts once the running attack has played its combo start time.
// A started attack is an instance of its template made under the runner's object; it runs its own
// timeline and follows the yaw rotator's facing while it is the current one.
class Actor_Attack : public ActorBehaviour {
public:
    using AttackCancelEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kLandedTimerCap = 100;     // seconds
    static constexpr float kLandedRestartGap = 0.5f;  // seconds: hits of one swing restart the timer once
    static constexpr float kSinceAttackCap = 10;      // seconds: _timeSinceAttack stops here
    static constexpr size_t kQueueReserve = 8;        // queued requests held without allocating

    // ---- Authoring --------------------------------------------------------------------------------
    // The object whose world rotation the current attack copies every frame; none keeps the attack
    // at the runner's own facing.
    void SetYawRotator(engine::GameObject* yawRotator) { _yawRotator = yawRotator; }
    void SetCanBeInterrupted(bool canBeInterrupted) { _canBeInterrupted = canBeInterrupted; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool attacking() const;  // a current attack exists and has not finished its timeline
    Attack* currentAttack() const { return _currentAttack.Get(); }  // may be none
    bool canBeInterrupted() const { return _canBeInterrupted; }
    // Seconds with nothing queued and nothing attacking; 0 while either holds. Without limit.
    float timeSinceAttackEnded() const { return _timeSinceAttackEnded; }
    // Seconds since a landed hit last restarted it, up to kLandedTimerCap; "long ago" until then.
    float timeSinceAttackLanded() const { return _timeSinceAttackLanded; }
    AttackEvent& attackStartEvent() { return _attackStartEvent; }  // with the new instance
    AttackCancelEvent& attackCancelEvent() { return _attackCancelEvent; }
    // Raised by this runner's attacks after each hitbox they damaged; the runner listens itself.
    DamageInfoEvent& attackLandedEvent() { return _attackLandedEvent; }

    // ---- Requests ---------------------------------------------------------------------------------
    // Queues the template when the gate allows; the gate's answer. A refusal changes nothing.
    bool TryAttack(const engine::Prefab* attackTemplate);
    // Queues the template, ungated. A request made in the air marks the one attack of this jump.
    void AddAttackToQueue(const engine::Prefab* attackTemplate);
    // Starts the template now, bypassing gate and queue. An earlier instance is not stopped: it is
    // only no longer the current one, and plays out its own timeline.
    void StartAttack(const engine::Prefab* attackTemplate);
    // Removes the instance and its steps now, drops the queued requests and raises the cancel event.
    void CancelAttack(Attack* instance);
    // Cancels the current attack (conversations, grapples and damage call it); the queued requests
    // are dropped even when nothing is attacking.
    void CancelCurrentAttack();

    // The gate: false while anything else the character does rules out an attack (kAttackGate), and
    // in the air once an attack was queued there. It does not look at the queue or at `attacking`, so
    // a request during an attack queues behind it.
    virtual bool CanAttack() const;
    static const Gate kAttackGate;  // the states that refuse a request
    // A queued follow-up waits for many frames behind its combo start time; meanwhile the character
    // may have died, or a conversation may have stopped gameplay without cancelling anything.
    static const Gate kQueuedAttackGate;  // the states that void the queued requests

    // ---- Behaviour calls --------------------------------------------------------------------------
    // Caches the mover and listens to the health's damage.
    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;  // the empty queue; hears its own landed hits
    void LateUpdateBehaviour() override;                 // queue, facing, landing, landed timer

private:
    // A landed hit restarts the landed timer unless it restarted within kLandedRestartGap.
    void AttackLanded(const DamageInfo& damageInfo);
    void DamageReceived(const DamageInfo& damageInfo);  // cancels the attack when interruptible
    void EvaluateQueue(float deltaTime);
    bool Airborne() const;  // has a mover and is not grounded
    void DropQueue();

    engine::Ref<engine::GameObject> _yawRotator;  // authored, may be none
    bool _canBeInterrupted = true;                // authored: damage cancels the running attack

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;  // its damage cancels the attack
    engine::Ref<Actor_Movement> _movement;              // airborne or not

    std::vector<engine::Ref<const engine::Prefab>> _attackQueue;  // front is the next to start
    float _timeSinceAttack = kSinceAttackCap;        // seconds since the last start; "long ago" at first
    bool _midAirAttacked = false;                    // an attack was queued during this time in the air
    float _timeSinceAttackLanded = kLandedTimerCap;  // seconds
    AttackEvent _attackStartEvent;
    AttackCancelEvent _attackCancelEvent;
    DamageInfoEvent _attackLandedEvent;
    engine::Ref<Attack> _currentAttack;
    float _timeSinceAttackEnded = 0;  // seconds
};
