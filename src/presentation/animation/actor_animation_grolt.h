#pragma once

#include "engine/core/object.h"
#include "presentation/animation/actor_animation_fighter.h"

class Actor_FreeRunning;
class Actor_Roar;
class Actor_Sniff;
class FreeRunElement;

// The beast form's driver: the fighter's work, plus triggers for free running (leaps to and off
// wall points, balance poles and swing poles, arrivals on them and drops), the sniff, the dig and
// the roar. It writes nothing per frame of its own.
//
// Animator names it adds (all triggers): "Grolt/PointJump", "Grolt/BalancePoleJump",
// "Grolt/SwingPoleJump", "Grolt/PointLand", "Grolt/BalancePoleLand", "Grolt/SwingPoleLand",
// "Grolt/Drop", "Grolt/Sniff", "Grolt/Dig", "Grolt/Roar" and "Grolt/CancelRoar".
class Actor_Animation_Grolt : public Actor_Animation_Fighter {
public:
    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // free running, sniff and roar

private:
    // Each takes the element the free runner moves to, leaves or arrives at; a missing one plays
    // nothing (the drop plays whatever it is).
    void MoveToElementReceived(FreeRunElement* element);
    void JumpOffElementReceived(FreeRunElement* element);
    void ArriveAtElementReceived(FreeRunElement* element);
    void DropReceived(FreeRunElement* element);
    void SniffReceived();
    void DigReceived();
    void RoarReceived();
    void CancelRoarReceived();
    void Trigger(const char* name);

    engine::Ref<Actor_FreeRunning> _freeRunning;  // siblings; each may be none
    engine::Ref<Actor_Sniff> _sniff;
    engine::Ref<Actor_Roar> _roar;
};
