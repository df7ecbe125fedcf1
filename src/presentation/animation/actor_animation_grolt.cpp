/*
 * Turns ability and free-running events into animator triggers. AssignActorReferences subscribes
 * to the sibling behaviours, and from then on the handlers do the work: each settles on a trigger
 * name and passes it to Trigger. For moving to, jumping off and arriving at an element, TriggerFor
 * picks the name from a table by the element's kind, and a null name means that nothing plays.
 */
#include "presentation/animation/actor_animation_grolt.h"

#include "forms/abilities/actor_roar.h"
#include "forms/abilities/actor_sniff.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_swing_pole.h"
#include "player/traversal/free_run_wall_point.h"

namespace {

// The triggers of one free-running moment by the kind of element, tested in this order; none where
// the kind plays nothing.
struct ElementTriggers {
    const char* wallPoint;
    const char* balancePole;
    const char* swingPole;
    const char* landingPoint;
};

// The null entry keeps a move to a landing point silent; only jumping off one has a trigger.
constexpr ElementTriggers kMoveTo{"Grolt/PointJump", "Grolt/BalancePoleJump", "Grolt/SwingPoleJump", nullptr};
constexpr ElementTriggers kJumpOff{"Grolt/PointJump", "Grolt/BalancePoleJump", "Grolt/SwingPoleJump",
                                   "Grolt/Drop"};
constexpr ElementTriggers kArrive{"Grolt/PointLand", "Grolt/BalancePoleLand", "Grolt/SwingPoleLand", nullptr};

// The kind is found by casting, and the first match wins, so the order would matter if one kind
// derived from another. A missing element or an unlisted kind gives null. For example, a swing
// pole looked up in kArrive gives "Grolt/SwingPoleLand", while a landing point there gives null.
const char* TriggerFor(const ElementTriggers& triggers, const FreeRunElement* element) {
    if (!element) return nullptr;
    if (dynamic_cast<const FreeRun_WallPoint*>(element)) return triggers.wallPoint;
    if (dynamic_cast<const FreeRun_BalancePole*>(element)) return triggers.balancePole;
    if (dynamic_cast<const FreeRun_SwingPole*>(element)) return triggers.swingPole;
    if (dynamic_cast<const FreeRun_LandingPoint*>(element)) return triggers.landingPoint;
    return nullptr;
}

}  // namespace

void Actor_Animation_Grolt::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Fighter::AssignActorReferences(newActor);
    // Leaving here also skips the subscriptions, so a driver without an animator does not hear
    // these events.
    if (!animator()) return;
    _freeRunning = GetBehaviour<Actor_FreeRunning>();
    _sniff = GetBehaviour<Actor_Sniff>();
    _roar = GetBehaviour<Actor_Roar>();
    // Each sibling is checked on its own, so a missing sniff still leaves free running and the
    // roar hooked up.
    if (Actor_Sniff* sniff = _sniff.Get()) {
        sniff->sniffEvent().AddListener(this, &Actor_Animation_Grolt::SniffReceived);
        sniff->digEvent().AddListener(this, &Actor_Animation_Grolt::DigReceived);
    }
    if (Actor_FreeRunning* freeRunning = _freeRunning.Get()) {
        freeRunning->beginMoveToElementEvent().AddListener(this,
                                                           &Actor_Animation_Grolt::MoveToElementReceived);
        freeRunning->jumpOffElementEvent().AddListener(this, &Actor_Animation_Grolt::JumpOffElementReceived);
        freeRunning->arriveAtElementEvent().AddListener(this,
                                                        &Actor_Animation_Grolt::ArriveAtElementReceived);
        freeRunning->dropEvent().AddListener(this, &Actor_Animation_Grolt::DropReceived);
    }
    if (Actor_Roar* roar = _roar.Get()) {
        roar->roarEvent().AddListener(this, &Actor_Animation_Grolt::RoarReceived);
        roar->cancelRoarEvent().AddListener(this, &Actor_Animation_Grolt::CancelRoarReceived);
    }
}

// Accepts a null name on purpose: the element handlers pass TriggerFor's result straight in
// without testing it. The animator is fetched at each call, since events can arrive at a time when
// there is none.
void Actor_Animation_Grolt::Trigger(const char* name) {
    engine::Animator* animator = this->animator();
    if (name && animator) animator->SetTrigger(name);
}

void Actor_Animation_Grolt::MoveToElementReceived(FreeRunElement* element) {
    Trigger(TriggerFor(kMoveTo, element));
}

void Actor_Animation_Grolt::JumpOffElementReceived(FreeRunElement* element) {
    Trigger(TriggerFor(kJumpOff, element));
}

void Actor_Animation_Grolt::ArriveAtElementReceived(FreeRunElement* element) {
    Trigger(TriggerFor(kArrive, element));
}

// The element's kind plays no part here, so even a null element sends the trigger. It is the same
// trigger that kJumpOff holds for landing points.
void Actor_Animation_Grolt::DropReceived(FreeRunElement*) {
    Trigger("Grolt/Drop");
}

void Actor_Animation_Grolt::SniffReceived() {
    Trigger("Grolt/Sniff");
}

void Actor_Animation_Grolt::DigReceived() {
    Trigger("Grolt/Dig");
}

void Actor_Animation_Grolt::RoarReceived() {
    Trigger("Grolt/Roar");
}

void Actor_Animation_Grolt::CancelRoarReceived() {
    Trigger("Grolt/CancelRoar");
}
