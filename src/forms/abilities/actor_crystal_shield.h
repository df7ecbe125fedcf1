#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

namespace engine {
class Prefab;
}
class Actor_Input;
class Actor_Movement;
class Actor_Transformation;
class CrystalShield;
class Transformation;

// The crystal form's wall (ability 2). A press on the ground raises a wall at the spawn point: he
// stands still for kRaiseTime while its crystals rise, and the wall then stands on its own until
// its integrity runs out. One wall per player: a new one breaks the old, and so do a change of form
// and the end of the behaviour. While the wall is being raised, attacks, the phone, interaction and
// the bridge hold back.
class Actor_CrystalShield : public ActorBehaviour {
public:
    using ShieldEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kRaiseTime = 0.75f;  // game seconds he stands still
    static constexpr float kCooldown = 1.5f;    // seconds from one raise to the next
    static constexpr float kTimerCap = 10;      // seconds
    static constexpr float kTurnSmoothing = 16;
    static constexpr const char* kTag = "Crystal Shield";

    // ---- Queries ----------------------------------------------------------------------------------
    bool activatingShield() const;         // the raising routine runs
    bool shieldActive() const;             // a current wall exists and has not been destroyed
    CrystalShield* currentShield() const;  // the wall, or none
    float timeSinceActivateShield() const { return _timeSinceActivateShield; }
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    ShieldEvent& activateShieldEvent() { return _activateShieldEvent; }

    // ---- Operations -------------------------------------------------------------------------------
    static const Gate kShieldGate;  // the states that refuse a wall
    // Also false in the air, while standing on the current wall, while raising, and within
    // kCooldown of the last raise.
    bool CanActivateShield() const;
    void ActivateShield();                                   // checks CanActivateShield again, then raises
    void TransformReceived(Transformation* transformation);  // a change of form breaks the wall

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetShieldPrefab(const engine::Prefab* prefab) { _shieldPrefab = prefab; }  // carries a CrystalShield
    void SetSpawnPosition(engine::GameObject* point) { _spawnPosition = point; }    // pose of the wall

private:
    engine::Routine ActivateShieldRoutine();
    void BreakCurrentShield();
    void DestroyRequests();
    bool StandingOnCurrentShield() const;

    const engine::Prefab* _shieldPrefab = nullptr;
    engine::Ref<engine::GameObject> _spawnPosition;

    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Transformation> _transformation;

    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;

    engine::Ref<CrystalShield> _currentShield;
    engine::RoutineHandle _activateShieldRoutine;
    float _timeSinceActivateShield = kTimerCap;  // seconds, capped

    ShieldEvent _activateShieldEvent;
};
