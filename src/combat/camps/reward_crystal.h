#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace Corvo::Common::GameEvents {
class GameEventData;
class GameEventInfo;
}  // namespace Corvo::Common::GameEvents

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Actor;
class AttackTarget;
class CameraZone;
class EnemySpawnGroup;
class HitboxRoot;
class MovementSource;
class RotationSource;
class VoidCampData;

// The reward an enemy camp guards: it sits behind its shield until a designer-wired game event
// reveals it (optionally with a short camera cut that joins the split screen and holds the
// players), and breaks under the players' attacks, which runs its rewards. A saved crystal takes
// part in the "enemycamps" chunk: its camp is seen once the camp has spawned, and a broken crystal
// stays broken, also after the slot is loaded again.
class RewardCrystal : public engine::Component {
public:
    static constexpr float kCutStep = 0.75f;  // game seconds between the camera cut's beats
    static constexpr float kHitPush = 0.4f;   // metres the whole model is pushed by a hit
    static constexpr float kEaseRate = 16;    // per second: the model's way back
    static constexpr const char* kCutTag = "CrystalCam";
    static constexpr const char* kCrystalPayload = "Crystal";

    RewardCrystal();
    ~RewardCrystal() override;  // out of line: the requests' types are only declared here

    // ---- Queries ----------------------------------------------------------------------------------
    float currentHealth() const { return _currentHealth; }
    bool broken() const { return _broken; }
    bool shieldDown() const { return _shieldDown; }
    bool cutRunning() const { return _cutHeld; }  // the camera cut holds the cutscene flag and the players
    std::string crystalID() const;                // the camp data's id, else `_uniqueID`

    // ---- Commands ---------------------------------------------------------------------------------
    void ShieldDown();  // starts the reveal, as the reveal event does

    // ---- Authoring --------------------------------------------------------------------------------
    bool _saveCrystal = true;
    engine::Ref<VoidCampData> voidCampData;  // may be none
    std::string _uniqueID;
    bool _useCameraCut = true;
    engine::Ref<HitboxRoot> _hitbox;
    float _startingHealth = 10;
    engine::Ref<engine::GameObject> _mesh;        // the whole model
    engine::Ref<engine::GameObject> _brokenMesh;  // the broken model
    engine::Ref<engine::GameObject> _spawnPoint;
    engine::Ref<engine::GameObject> _shield;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _revealRewardCrystalEvent;
    Corvo::Common::GameEvents::GameEventTriggerList _eventsOnBreak;
    engine::Ref<CameraZone> _cameraZone;       // may be none
    engine::Ref<EnemySpawnGroup> _spawnGroup;  // may be none
    engine::Ref<AttackTarget> _attackTarget;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;  // a cut cut short gives everything back
    void OnDestroy() override;

private:
    void CrystalsLoaded();
    void RevealReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    void HitReceived(const DamageInfo& damageInfo);
    void SpawnReceived();

    void ApplySavedState();  // broken or whole behind its shield, as the loaded sets say
    void LoadBroken();
    void MakeWhole();
    void ShieldUp();
    void Break(bool saving);
    void UpdatePointOfInterest() const;
    void SetTargetValid(bool valid);
    void ShowHitbox(bool shown);

    engine::Routine RevealRoutine();
    void HoldPlayers();
    void EndCut();  // tokens go; a cut still holding the flag, the zone and the joined screen gives them back

    float _currentHealth = 0;
    bool _broken = false;
    bool _shieldDown = false;
    bool _targetValid = false;
    engine::RoutineHandle _reveal;
    bool _cutHeld = false;      // the cut has set the cutscene flag and joined the screen
    bool _zoneEntered = false;  // and put the players into the camera zone
    std::vector<engine::Ref<Actor>> _playersInZone;
    std::vector<std::unique_ptr<MovementSource>> _movementSources;
    std::vector<std::unique_ptr<RotationSource>> _rotationSources;
};
