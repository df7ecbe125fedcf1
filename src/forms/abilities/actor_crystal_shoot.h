#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine
class Actor_Camera;
class Actor_Input;
class Actor_Movement;

// A crystal stream (ability 2, held): the shooter stands, faces the camera's heading and, every
// frame, sweeps a thick ray kRange ahead; everything along it that can be encased (behind walls
// too: every hit counts) is wrapped in a crystal for kEncaseTime.
class Actor_CrystalShoot : public ActorBehaviour {
public:
    static constexpr float kRadius = 1.5f;       // metres, of the swept sphere
    static constexpr float kHeight = 1.5f;       // metres above the feet
    static constexpr float kRange = 20;          // metres
    static constexpr float kEncaseTime = 4;      // seconds
    static constexpr float kTurningScale = 150;  // of the stick's x, for the animation
    static constexpr float kTurnSmoothing = 10;
    static constexpr const char* kTag = "Crystal Shoot";

    // ---- Queries ----------------------------------------------------------------------------------
    bool shooting() const { return _shooting; }
    float turning() const { return _turning; }
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }

    // ---- Operations -------------------------------------------------------------------------------
    bool CanShoot() const { return true; }
    void StartShooting();
    void StopShooting();  // the particles stop and he is free the same frame

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetShootParticles(engine::ParticleSystem* particles);

private:
    engine::Vector3 Aim() const;
    void Sweep(const engine::Vector3& aim);

    engine::Ref<engine::ParticleSystem> _shootParticles;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Camera> _camera;
    engine::Ref<engine::GameObject> _aimer;  // the camera's holder, or none without a camera

    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<MovementSource> _movementSource;

    bool _shooting = false;
    float _turning = 0;
    int _sweepMask = 0;                     // "Ground" and "Actor"
    std::vector<engine::RaycastHit> _hits;  // scratch, reserved once
    bool _reportedNoParticles = false;
};
