#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/ability_objects/heavy_pick_up_throw_zone.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"

class Actor_Animation;
class Actor_ButtonPrompt;
class Actor_Input;
class Actor_Movement;
class Actor_TriggerObjects;
class MissionData;
namespace engine {
class Transform;
}

// The strong form's lifting and throwing. With ability 1 it lifts the liftable object in reach (or,
// with none in reach, tears a chunk out of the ground and lifts that), carries it between its
// hands, and with the same button throws it: ahead, at the farthest enemy in front, or at a throw
// zone's point. While it is busy the character does not jump, attack, dodge, interact or switch form.
//
// The object goes wherever the routine of the moment puts it; when the behaviour ends, or a mission
// is quit or failed, a carried object is put down where it is.
class Actor_HeavyPickUp : public ActorBehaviour {
public:
    static constexpr float kPickUpWait = 0.2f;           // game seconds before the object rises
    static constexpr float kLiftSeconds = 0.15f;         // the rise to the hands
    static constexpr float kSpawnedLiftFactor = 3;       // a torn-out chunk rises this much faster
    static constexpr float kThrowWindUp = 0.3f;          // game seconds held before the release
    static constexpr float kThrowFollowThrough = 0.15f;  // game seconds after it
    static constexpr float kDropSeconds = 0.5f;          // along the drop path
    static constexpr float kDropSettle = 0.25f;          // game seconds after the put-down
    static constexpr float kReleaseCooldown = 0.5f;      // seconds after a release before another lift
    static constexpr float kTimeSinceReleaseCap = 100;
    static constexpr float kTurnSmoothing = 10;
    static constexpr float kThrowCone = 60;             // degrees either side of the facing
    static constexpr float kMinimumTargetDistance = 5;  // metres: nearer enemies are never aimed at
    static constexpr const char* kRequestTag = "Heavy Pickup";
    static constexpr const char* kLiftPromptTag = "Heavy Pick Up";
    static constexpr const char* kThrowZonePromptTag = "Heavy Pick Up Throw Zone";
    static constexpr const char* kButton = "Character.AlienAbility1";

    // ---- Queries ----------------------------------------------------------------------------------
    bool holding() const { return currentPickup() != nullptr; }
    bool pickingUp() const { return _pickingUp; }
    bool dropping() const { return _dropping; }
    bool throwing() const { return _throwing; }
    // Any routine runs or an object is held; read by attacks, dodge, jumps, interaction, the phone
    // and the form switch.
    bool doingAnything() const { return holding() || _pickingUp || _dropping || _throwing; }
    HeavyPickUp* hoverPickUp() const { return _hoverPickUp.Get(); }      // in reach, this frame
    HeavyPickUp* currentPickup() const { return _currentPickup.Get(); }  // carried
    HeavyPickUp_ThrowZone* currentThrowZone() const { return _currentThrowZone.Get(); }
    float timeSinceRelease() const { return _timeSinceRelease; }  // seconds, capped at 100
    ButtonPrompt* liftPrompt() const { return _liftPrompt.get(); }
    ButtonPrompt* throwZonePrompt() const { return _throwZonePrompt.get(); }
    HeavyPickUpEvent& pickUpEvent() { return _pickUpEvent; }
    HeavyPickUpEvent& spawnPickUpEvent() { return _spawnPickUpEvent; }
    HeavyPickUpEvent& dropEvent() { return _dropEvent; }
    HeavyPickUpEvent& throwEvent() { return _throwEvent; }

    // ---- Guards -----------------------------------------------------------------------------------
    // False in the air, while the drop or the throw runs, for half a second after a release, and
    // while a state of kPickUpGate holds.
    virtual bool CanPickUp() const;
    static const Gate kPickUpGate;  // the states that refuse a lift
    virtual bool CanThrow() const;  // no routine runs and the carried object may be thrown

    // ---- Operations: each stops the running routine and its requests first ------------------------
    void PickUp(HeavyPickUp* object, bool spawned);
    void Throw();
    void Drop();  // puts the carried object down at the end of the drop path

    // ---- Listeners --------------------------------------------------------------------------------
    void MissionQuitReceived(MissionData* mission);  // quit and fail alike: the object is put down

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; the mission events
    void InitializeBehaviour(Actor* newActor) override;    // the search's layers and lists
    void UpdateBehaviour() override;                       // zone, hover, prompts, carry, presses
    void TerminateBehaviour() override;                    // puts a carried object down

    // ---- Authoring --------------------------------------------------------------------------------
    void SetThrowForce(float metres) { _throwForce = metres; }  // unaimed distance and enemy search radius
    // The lift search's centre; its local x scale is the radius in metres.
    void SetPickUpCheckPoint(engine::Transform* point);
    void SetPickUpSpawnPoint(engine::Transform* point);  // where a torn-out chunk appears
    void SetDropPath(engine::PathComponent* path) { _dropPath = path; }
    void SetGroundPickupPrefab(const engine::Prefab* prefab) { _groundPickupPrefab = prefab; }
    void SetHands(engine::Transform* left, engine::Transform* right);

private:
    void OnDisable() override;  // its object switched off: the routines are gone, so are their requests
    engine::Routine PickUpRoutine(engine::Ref<HeavyPickUp> object, bool spawned);
    engine::Routine ThrowRoutine();
    engine::Routine DropRoutine();

    void StopEverything();  // routines and requests
    void AddRequests(float yaw);
    void DestroyRequests();
    void PutDownCarried(bool raiseThrowEvent);
    void FindHover();
    void UpdateLiftPrompt();
    void UpdateThrowZonePrompt();
    void SpawnGroundPickUp();
    bool AbilityPressed() const;
    engine::Vector3 HoldPoint() const;  // the hands' midpoint, lowered by the object's pivot
    const engine::Transform& ReferenceTransform() const;  // the animator's, or the actor's
    const engine::Transform& ActorTransform() const;
    float HeadingTo(const engine::Vector3& point) const;  // degrees, atan2(dx, dz)
    engine::Vector3 ChooseThrowTarget();

    // Authored.
    float _throwForce = 10;
    engine::Ref<engine::GameObject> _pickUpCheckPoint;
    engine::Ref<engine::GameObject> _pickUpSpawnPoint;
    engine::Ref<engine::PathComponent> _dropPath;
    engine::Ref<const engine::Prefab> _groundPickupPrefab;
    engine::Ref<engine::GameObject> _leftHand;
    engine::Ref<engine::GameObject> _rightHand;

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Animation> _animation;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_TriggerObjects> _triggerObjects;

    // State.
    engine::Ref<HeavyPickUp> _hoverPickUp;
    engine::Ref<HeavyPickUp> _currentPickup;
    engine::Ref<HeavyPickUp_ThrowZone> _currentThrowZone;
    float _timeSinceRelease = kTimeSinceReleaseCap;  // nothing released yet: the first lift is free
    engine::RoutineHandle _pickUpRoutine, _dropRoutine, _throwRoutine;
    bool _pickingUp = false, _dropping = false, _throwing = false;  // from the start call to the end
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<ButtonPrompt> _liftPrompt;
    std::unique_ptr<ButtonPrompt> _throwZonePrompt;
    HeavyPickUpEvent _pickUpEvent, _spawnPickUpEvent, _dropEvent, _throwEvent;

    int _groundMask = 0;  // looked up when it initialises
    int _hitboxMask = 0;
    std::vector<engine::Collider*> _hits;  // the searches' scratch, reserved once
    engine::LogOnce _noCheckPoint, _noDropPath, _cannotSpawn;
    mutable engine::LogOnce _noHands;
};
