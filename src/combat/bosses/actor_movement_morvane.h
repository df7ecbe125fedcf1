#pragma once

#include "engine/core/object.h"
#include "player/movement/actor_movement_simple.h"

class Actor_EnemyAI_Morvane;

// The final boss's mover: he runs and glides along his arenas' routes and platforms without ever
// falling, so no gravity is applied and he counts as neither grounded nor on a slope. The speed
// type follows the summed velocity (Run above 0.1 units per second, else Idle).
class Actor_Movement_Morvane : public Actor_MovementSimple {
public:
    static constexpr float kRunThreshold = 0.1f;  // units per second

    void AssignActorReferences(Actor* newActor) override;  // the base's, and the boss's AI
    bool IsGrounded() const override { return false; }
    void CheckOnSlope() override { SetOnSlope(false); }

protected:
    void ApplyFinalMovement() override;

private:
    engine::Ref<Actor_EnemyAI_Morvane> _enemyAI;
};
