#pragma once

#include <vector>

#include "combat/damage/damage_info.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

class Actor;
class Actor_EnemyAI_Morvane;
class Actor_HealthAndDeath;
class Projectile_Arced;

// The shield-and-crystals stage of the final fight, steered through global custom values that the
// scene's events set. It sends the boss into his shield, bombards the players with volleys of
// arcing projectiles, each announced by a warning ring under the lead player, makes the volleys
// denser as crystals are smashed (the authored ranges run from 0 to 2 crystals), and after the
// third crystal sends the boss to a platform where an ordinary fight follows once the player has
// reached it; beating him there leads to the stairs.
//
// Its three listeners run, in this order, after every change of any custom value; each, once it
// has acted for good, stays unsubscribed. The volley projectiles hang under one parent object that
// goes, with all of them, when the bombardment ends or this component does.
class MorvaneFight_MorvaneAttack : public engine::Component {
public:
    using PointList = std::vector<engine::Ref<engine::GameObject>>;
    using Triggers = Corvo::Common::GameEvents::GameEventTriggerList;

    static constexpr const char* kPosition = "MorvaneFight_Stage2_MorvanePosition";
    static constexpr const char* kShield = "MorvaneFight_Stage2_MorvaneShield";
    static constexpr const char* kAttacking = "MorvaneFight_Stage2_MorvaneAttacking";
    static constexpr const char* kCrystalsSmashed = "MorvaneFight_Stage2_CrystalsSmashed";
    static constexpr const char* kReachedPlatform = "MorvaneFight_reachedPlatform";
    static constexpr float kFightStartSpeed = 10;  // units per second, to the platform spot

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health);
    // The parent of every volley projectile; without one the component makes its own under itself.
    void SetProjectileParent(engine::GameObject* parent) { _projectileParent = parent; }
    void SetProjectilePrefab(const engine::Prefab* prefab) { _projectilePrefab = prefab; }
    void SetEarlyWarningPrefab(const engine::Prefab* prefab) { _earlyWarningPrefab = prefab; }
    void SetAttackDiameter(float metres) { _attackDiameter = metres; }
    void SetTimeBetweenCreateProjectile(float seconds) { _timeBetweenCreateProjectile = seconds; }
    // Each at 0 crystals (x) and 2 crystals (y): game seconds before each shot, after a volley, and
    // the projectiles per volley.
    void SetTimeBetweenShotsRange(const engine::Vector2& range) { _timeBetweenShotsRange = range; }
    void SetTimeBetweenVolleyRange(const engine::Vector2& range) { _timeBetweenVolleyRange = range; }
    void SetProjectileAmtRange(int atNone, int atTwo) { _projectileAmtRange = {atNone, atTwo}; }
    void SetInShieldPos(engine::GameObject* spot) { _inShieldPos = spot; }
    void SetMorvaneMovementSpeedToShield(float unitsPerSecond) {
        morvaneMovementSpeedToShield = unitsPerSecond;
    }
    void SetFightStartPos(engine::GameObject* spot) { _fightStartPos = spot; }
    void SetFightPositions(PointList positions) { _fightPositions = std::move(positions); }
    void SetStage2StartFightTriggers(Triggers triggers) {
        _Stage_2_StartFight_Triggers = std::move(triggers);
    }
    void SetEndStage2Triggers(Triggers triggers) { _endStage_2_Triggers = std::move(triggers); }

    // ---- Custom-value listeners, in their order -----------------------------------------------------
    void UpdateValues();
    void UpdateMorvanePosition();
    void InitiateAttack();
    void ListenForTrigger();  // from the boss's arrival on the platform spot

    // ---- Operations -------------------------------------------------------------------------------
    void MorvaneCombatSetup();                   // arrival on the platform spot
    void BeginFight();                           // the player is on the platform: Stage2_Fight
    void MorvaneDeath(const DamageInfo& death);  // beaten on the platform: on to the stairs
    void StartAttackRoutine();                   // the volleys from their beginning
    void StopAttackRoutine();
    // A ring under the lead player and the projectile's arc onto its ground point; false (and the
    // ring gone) without ground or without a player.
    bool FireProjectile(Projectile_Arced* projectile);
    engine::Quaternion GetRotationTowardsPlayer() const;
    Projectile_Arced* CreateProjectile();          // none, reported once, for a template without the arc
    engine::Vector3 ReturnRandomPosition() const;  // within the attack diameter of this component

    // ---- Queries and events -----------------------------------------------------------------------
    int previousCrystalsDestroyedValue() const { return _previousCrystalsDestroyedValue; }
    const std::vector<engine::Ref<Projectile_Arced>>& castedProjectiles() const { return _castedProjectiles; }
    bool attacking() const { return static_cast<bool>(_attackRoutine); }  // the volley routine runs
    engine::GameObject* projectileParent() const { return _projectileParent.Get(); }
    Corvo::Common::Utility::SecureEvent<>& stairsEvent() { return _stairsEvent; }

private:
    void Start() override;
    void OnDestroy() override;  // the volley projectiles go with the stage
    engine::Routine AttackRoutine();
    float Density(const engine::Vector2& range) const;  // the range at the crystals smashed so far
    Actor* Player() const;                              // the lead player at start, else the lead now

    engine::Ref<Actor_EnemyAI_Morvane> _morvaneAi;
    engine::Ref<Actor_HealthAndDeath> _morvaneHealth;
    engine::Ref<engine::GameObject> _projectileParent;
    engine::Ref<const engine::Prefab> _projectilePrefab;    // a Projectile_Arced template
    engine::Ref<const engine::Prefab> _earlyWarningPrefab;  // a MorvaneFight_EarlyWarningRing template
    float _attackDiameter = 5;                              // metres
    float _timeBetweenCreateProjectile = 1;                 // game seconds
    engine::Vector2 _timeBetweenShotsRange{1, 0.5f};
    engine::Vector2 _timeBetweenVolleyRange{3, 2};
    glm::ivec2 _projectileAmtRange{3, 6};
    engine::Ref<engine::GameObject> _inShieldPos;
    float morvaneMovementSpeedToShield = 10;  // units per second
    engine::Ref<engine::GameObject> _fightStartPos;
    PointList _fightPositions;
    Triggers _Stage_2_StartFight_Triggers;
    Triggers _endStage_2_Triggers;

    engine::Ref<Actor> _player;                                     // the lead player at start; may be none
    int _previousCrystalsDestroyedValue = 0;                        // the highest crystal count seen
    std::vector<engine::Ref<Projectile_Arced>> _castedProjectiles;  // the current volley
    engine::RoutineHandle _attackRoutine;
    Corvo::Common::Utility::SecureEvent<> _stairsEvent;
    engine::LogOnce _badTemplate;
    engine::LogOnce _noPlayer;
};
