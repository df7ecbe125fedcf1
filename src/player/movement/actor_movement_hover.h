#pragma once

#include <limits>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/routine.h"
#include "foundation/utility/disableable_value.h"
#include "player/movement/actor_movement.h"

class Actor_Enemy;

// A flying mover on the platform's capsule controller: it holds `floatHeight` above the ground
// below it (or above where the player it chases last stood on the ground, when that is higher),
// with a gentle bob, rising or sinking at 4 per second of the height error. It can blink to another
// place (Teleport). Gravity does not pull it; while gravity is frozen it rises or sinks at the
// overridden fall speed instead.
class Actor_MovementHover : public Actor_Movement {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetCharacterController(engine::CharacterController* controller);
    void SetHeightWiggle(float amount, float frequency);  // metres; radians per bob-clock unit

    // ---- Queries ----------------------------------------------------------------------------------
    engine::CharacterController* characterController() const { return _characterController.Get(); }
    float floatHeight() const { return _floatHeight; }
    float baseHeight() const { return _baseHeight; }                // metres: what the hover is measured from
    float currentFallSpeed() const { return _currentFallSpeed; }    // m/s of the last fixed step
    float overrideFallSpeed() const { return _overrideFallSpeed; }  // m/s, what a frozen gravity moves by
    bool teleporting() const { return _teleporting; }
    // The point, normal and distance of the last ground found below (its collider is not kept).
    const engine::RaycastHit& groundHit() const { return _groundHit; }

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;    // the facing only; no custom controller
    void AssignActorReferences(Actor* newActor) override;  // the mover's, then the enemy sibling
    void UpdateBehaviour() override;                       // the debug line, then the bob clock
    bool IsGrounded() const override;                      // the platform controller's flag

    // ---- Operations -------------------------------------------------------------------------------
    // Blinks to `newPosition`: bodiless at once, placed after half of `downTime` (game seconds),
    // solid again after the other half, moving again one frame later. Ignored while one runs.
    virtual void Teleport(const engine::Vector3& newPosition, float downTime);
    void OverrideFallSpeed(float value);   // m/s, upward positive, used while gravity is frozen
    void SetHoverHeight(float newHeight);  // metres above the base height

protected:
    void UpdateColliderState() override;  // off while a disabler is held (a teleport holds one) or dead
    void ApplyFinalMovement() override;

private:
    engine::Routine TeleportRoutine(engine::Vector3 newPosition, float downTime);
    engine::CharacterController* PlatformController() const;

    engine::Ref<engine::CharacterController> _characterController;  // authored
    float _floatHeight = 0;                                         // metres, authored
    float _heightWiggleAmount = 1;                                  // metres
    float _heightWiggleFrequency = 1;                               // radians per bob-clock unit
    float _currentFallSpeed = 0;                                    // m/s
    engine::RaycastHit _groundHit;                                  // without its collider
    float _timer = 0;                 // the bob clock: 2 per game second, back to 0 past 10000
    engine::Ref<Actor_Enemy> _enemy;  // sibling; may be none
    float _baseHeight = 0;            // metres
    // Where a chased player last stood on the ground; none known yet counts for nothing.
    float _aggroTargetHeight = -std::numeric_limits<float>::infinity();
    bool _teleporting = false;
    float _overrideFallSpeed = 0;  // m/s
    std::unique_ptr<Corvo::Common::Utility::Disabler> _teleportDisabler;
    mutable engine::LogOnce _noPlatformController;
};
