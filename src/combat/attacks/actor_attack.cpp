#include "combat/attacks/actor_attack.h"

#include <algorithm>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/abilities/actor_overload.h"
#include "forms/abilities/actor_smashing.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/actor_rail_grind.h"
#include "story/conversations/actor_conversation.h"
#include "story/interaction/actor_interaction.h"
#include "ui/menus/pause_receiver.h"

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

void Actor_Attack::AddAttackToQueue(const engine::Prefab* attackTemplate) {
    if (!attackTemplate) {
        engine::Log::Error(
            "Actor_Attack on \"{}\": an attack without a template cannot be queued; nothing is queued.",
            gameObject().name());
        return;
    }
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
        if (object) engine::DestroyImmediate(object);
        return;
    }
    object->transform().SetLocalPosition({0, 0, 0});
    object->transform().SetLocalRotation(engine::math::Identity());
    _currentAttack = nullptr;
    instance->PlayAttack(actor());
    _attackStartEvent.Invoke(instance);
    _currentAttack = instance;
    _timeSinceAttack = 0;
}

void Actor_Attack::CancelAttack(Attack* instance) {
    if (instance) instance->TerminateAttack();
    _currentAttack = nullptr;
    // A follow-up queued before the cancel belongs to the combo that was just broken off.
    DropQueue();
    _attackCancelEvent.Invoke();
}

void Actor_Attack::CancelCurrentAttack() {
    if (Attack* attack = _currentAttack.Get())
        CancelAttack(attack);
    else
        DropQueue();
}

// ---- The gate -------------------------------------------------------------------------------------

bool Actor_Attack::CanAttack() const {
    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get();
        health && (health->dead() || health->staggering()))
        return false;
    if (const Actor_Interaction* use = _interaction.Get(); use && use->interacting()) return false;
    if (const Actor_Conversation* talk = _conversation.Get(); talk && talk->gameplayStopped()) return false;
    if (_midAirAttacked && Airborne()) return false;  // one attack per time in the air
    if (const Actor_Dodge* dodge = _dodge.Get(); dodge && dodge->dodging()) return false;
    if (const Actor_Teleport* teleport = _teleport.Get(); teleport && teleport->teleporting()) return false;
    if (const Actor_HeavyPickUp* pickUp = _heavyPickUp.Get(); pickUp && pickUp->doingAnything()) return false;
    if (const Actor_Smashing* smashing = _smashing.Get(); smashing && smashing->smashing()) return false;
    if (const Actor_FreeRunning* running = _freeRunning.Get(); running && running->freeRunning())
        return false;
    if (const Actor_Overload* overload = _overload.Get(); overload && overload->overloading()) return false;
    if (const Actor_RailGrind* rail = _railGrind.Get(); rail && rail->grinding()) return false;
    if (const Actor_Transformation* forms = _transformation.Get(); forms && forms->selectionWheelOpen())
        return false;
    if (PauseReceiver::paused()) return false;
    return true;
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_Attack::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->damageEvent().AddListener(this, &Actor_Attack::DamageReceived);
    _interaction = GetBehaviour<Actor_Interaction>();
    _conversation = GetBehaviour<Actor_Conversation>();
    _dodge = GetBehaviour<Actor_Dodge>();
    _movement = GetBehaviour<Actor_Movement>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _heavyPickUp = GetBehaviour<Actor_HeavyPickUp>();
    _smashing = GetBehaviour<Actor_Smashing>();
    _freeRunning = GetBehaviour<Actor_FreeRunning>();
    _overload = GetBehaviour<Actor_Overload>();
    _railGrind = GetBehaviour<Actor_RailGrind>();
    _transformation = GetBehaviour<Actor_Transformation>();
}

void Actor_Attack::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _attackQueue.clear();
    _attackQueue.reserve(kQueueReserve);
    _attackLandedEvent.AddListener(this, &Actor_Attack::AttackLanded);
}

void Actor_Attack::LateUpdateBehaviour() {
    const float deltaTime = engine::Time::deltaTime();
    EvaluateQueue(deltaTime);
    if (Attack* attack = _currentAttack.Get())
        if (const engine::GameObject* yawRotator = _yawRotator.Get())
            attack->transform().SetRotation(yawRotator->transform().rotation());
    if (_movement && !Airborne()) _midAirAttacked = false;
    _timeSinceAttackLanded = std::min(_timeSinceAttackLanded + deltaTime, kLandedTimerCap);
}

void Actor_Attack::AttackLanded(const DamageInfo&) {
    if (engine::TimeExceeds(_timeSinceAttackLanded, kLandedRestartGap)) _timeSinceAttackLanded = 0;
}

void Actor_Attack::DamageReceived(const DamageInfo&) {
    if (_canBeInterrupted) CancelCurrentAttack();
}

// ---- Queue ----------------------------------------------------------------------------------------

void Actor_Attack::EvaluateQueue(float deltaTime) {
    if (!_attackQueue.empty()) {
        if (!QueueMayStart()) {
            DropQueue();
        } else {
            const float threshold = attacking() ? _currentAttack->comboStartTime() : 0;
            if (engine::TimeExceeds(_timeSinceAttack, threshold)) {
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
        _timeSinceAttackEnded = 0;
    } else if (!attacking()) {
        _timeSinceAttackEnded += deltaTime;
    }
    _timeSinceAttack = std::min(_timeSinceAttack + deltaTime, kSinceAttackCap);
}

// The gate is asked when a request is made; a queued follow-up may wait for many frames behind its
// combo start time, and meanwhile the character may have died or a conversation may have stopped
// gameplay without cancelling anything.
bool Actor_Attack::QueueMayStart() const {
    if (const Actor_HealthAndDeath* health = _healthAndDeath.Get(); health && health->dead()) return false;
    if (const Actor_Conversation* talk = _conversation.Get(); talk && talk->gameplayStopped()) return false;
    return true;
}

bool Actor_Attack::Airborne() const {
    const Actor_Movement* movement = _movement.Get();
    return movement && !movement->IsGrounded();
}

void Actor_Attack::DropQueue() {
    _attackQueue.clear();
}
