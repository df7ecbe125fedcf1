#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"

namespace Corvo::Common::GameEvents {
class GameEventData;
class GameEventInfo;
}  // namespace Corvo::Common::GameEvents

namespace engine {
class Animator;
class BoxCollider;
class Collider;
class GameObject;
class Prefab;
}  // namespace engine

class Actor;
class HitboxRoot;
class RewardCrystal;

// The giant, stationary boss of a region's arena. It is no actor: it runs one state routine at a
// time (its intro, idling, a punch, a rain of falling objects, an area strike, a flinch and its
// death), turns its upper body toward the lead player and watches its reward crystals, which are
// its only weak points. When every one of them is broken the big body shrinks into a little form,
// and the fight ends once that little form's object is gone.
//
// While a boss fights, minibossAggro() is true; the combat music reads it. A boss holds the flag
// from its start until its little form has gone, until it is destroyed itself (its arena unloads),
// or until the game returns to the main menu, whichever comes first.
class Miniboss : public engine::Component {
public:
    enum class MinibossState : int32_t {
        Chilling = 0,
        Punching = 1,
        Intro = 2,
        Dead = 3,
        Raining = 4,
        AOE = 5,
        GetHit = 6,
    };

    static constexpr float kChillSeconds = 4;          // idle before each choice (game seconds)
    static constexpr float kPunchSeconds = 8;          // the whole punch
    static constexpr float kPunchWindupSeconds = 3;    // the punch follows the player this long
    static constexpr float kPunchWindowStart = 4.18f;  // into the punch: the fist's cast window
    static constexpr float kPunchWindowEnd = 4.4f;     // both ends included
    static constexpr float kPunchDamage = 5;
    static constexpr float kPunchForce = 10;           // along the punch direction
    static constexpr float kPunchBoxDepth = 0.05f;     // half depth of the punch box, metres
    static constexpr float kRoarWindupSeconds = 1.5f;  // before rain and the area strike
    static constexpr int kRainDrops = 10;
    static constexpr float kRainDropGapSeconds = 0.5f;
    static constexpr float kRainScatter = 5;  // metres either way, on x and on z
    static constexpr float kRainHeight = 25;  // above the aim point
    static constexpr float kAoeSeconds = 3;   // after the strike is made
    static constexpr float kGetHitSeconds = 3.5f;
    static constexpr float kShrinkSeconds = 4;
    static constexpr float kTrackingSmoothTime = 0.2f;  // seconds
    static constexpr const char* kPunchLayer = "Hitbox";
    static constexpr const char* kPunchZoneLayer = "Actor";

    Miniboss();
    ~Miniboss() override;

    // ---- Queries ----------------------------------------------------------------------------------
    MinibossState currentState() const { return _currentState; }
    static bool minibossAggro() { return !state->_holders.empty(); }
    Actor* trackedPlayer() const;                             // the player it faces; none before the first
    float currentYaw() const { return _currentYawRotation; }  // degrees, of the yaw rotator
    float targetYaw() const { return _targetYawRotation; }
    bool windingUpPunch() const { return _windingUpPunch; }
    bool started() const { return _minibossStarted; }
    const engine::AnimationCurve& inversePunchDistanceCurve() const { return _inversePunchDistanceCurve; }

    // ---- Events -----------------------------------------------------------------------------------
    Corvo::Common::Utility::SecureEvent<>& startPunchWindupEvent() { return _startPunchWindupEvent; }
    Corvo::Common::Utility::SecureEvent<>& startPunchAttackEvent() { return _startPunchAttackEvent; }
    Corvo::Common::Utility::SecureEvent<>& startRainAttackEvent() { return _startRainAttackEvent; }
    Corvo::Common::Utility::SecureEvent<>& startRoarAttackEvent() { return _startRoarAttackEvent; }
    Corvo::Common::Utility::SecureEvent<>& startRoarWindupEvent() { return _startRoarWindupEvent; }

    // ---- Curves -----------------------------------------------------------------------------------
    // The curve with time and value swapped on every key, in the source's order. A key's tangents
    // become their reciprocals (swapped for a key whose in-tangent is negative). A flat tangent has
    // no finite reciprocal: it takes the slope of the straight line to the neighbouring key on its
    // side instead (0 with no neighbour), so the curve stays finite where it is sampled.
    static engine::AnimationCurve InvertCurve(const engine::AnimationCurve& curve);

    // ---- Return to the main menu ------------------------------------------------------------------
    static void QuitReceived();  // no boss fights on in the menu

    // ---- Authoring --------------------------------------------------------------------------------
    std::vector<engine::Ref<RewardCrystal>> _crystals;  // the weak points; none: dies on its first idle
    engine::Ref<engine::Animator> _animator;            // "Reset", "Attack", "Roar", "GetHit"
    engine::Ref<engine::GameObject> _yawRotator;        // turns toward the player by its local yaw
    engine::Vector2 _punchSize{1, 1};                   // half width and half height, metres
    engine::Ref<engine::GameObject> _punchCheckSource;  // origin, forward and turn of the punch box
    engine::AnimationCurve _punchDistanceCurve;         // reach (metres) -> second of the punch
    Corvo::Common::GameEvents::GameEventTrigger _punchCameraShakeTrigger;
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _minibossStartEvent;   // ends the intro
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _minibossGetHitEvent;  // a flinch
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnGetHit;
    engine::AnimationCurve _shrinkCurve;            // over 0..1 of the shrink
    engine::Vector2 _shrinkRange{1, 0};             // big body's scale at curve 0 (x) and 1 (y)
    engine::Ref<engine::GameObject> _shrinkObject;  // the big body
    engine::Ref<engine::GameObject> _littleGuy;     // its end ends the fight
    engine::Vector2 _shrinkRangeLittleGuy{0, 1};
    engine::Ref<engine::Prefab> _rainPrefab;          // one falling object
    engine::Ref<engine::Prefab> _earlyWarningPrefab;  // a MorvaneFight_EarlyWarningRing; may be none
    engine::Ref<engine::Prefab> _aoePrefab;           // carries an Attack
    engine::Ref<engine::GameObject> _aoeSpawnPosition;
    engine::Ref<engine::GameObject> _instanceParent;  // of every rain object and area strike
    std::vector<engine::Ref<engine::BoxCollider>> _punchZones;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnStartBigGuy;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnKillBigGuy;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnStartLittleGuy;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnKillLittleGuy;

protected:
    // In their slot order; a zone's boss could replace any of them.
    void Start() override;
    virtual engine::Routine CheckCrystalsRoutine();
    virtual engine::Routine TrackingRoutine();
    // Stops the running state, makes the new one, takes its state and only then starts it, so that
    // the state's first step already reads the new state.
    virtual void ChangeState(MinibossState newState);
    virtual void StopCurrentState();
    virtual engine::Routine State_Chilling();
    virtual engine::Routine State_Intro();
    virtual void ChooseAttack();
    virtual bool CanPerformAttack(MinibossState attack);
    virtual bool PlayerInPunchZone();
    virtual engine::Routine State_Punching();
    virtual engine::Routine State_Raining();
    virtual engine::Routine State_AOE();
    virtual engine::Routine State_GetHit();
    virtual engine::Routine State_Dead();
    virtual void ReceiveMinibossGetHitEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);
    virtual void ReceiveMinibossStartEvent(const Corvo::Common::GameEvents::GameEventInfo& payload);

    void OnDestroy() override;

private:
    engine::Routine MakeState(MinibossState newState);
    engine::Vector3 RainAimPoint() const;
    void PunchCast(std::vector<engine::Ref<HitboxRoot>>& hitRoots, float elapsedSeconds);
    void TakeAggro();
    void ReleaseAggro();

    bool _minibossStarted = false;
    engine::Ref<Actor> _trackedPlayer;
    float _targetYawRotation = 0;    // degrees
    float _currentYawRotation = 0;   // degrees
    float _yawRotationVelocity = 0;  // degrees per second
    MinibossState _currentState = MinibossState::Intro;
    engine::RoutineHandle _currentStateRoutine;
    engine::RoutineHandle _trackingRoutine;
    engine::RoutineHandle _crystalRoutine;
    uint64_t _stateChanges = 0;  // counts ChangeState calls, to tell a nested one
    bool _windingUpPunch = false;
    engine::AnimationCurve _inversePunchDistanceCurve;
    std::vector<engine::Collider*> _zoneHits;  // reused by the punch zone test

    Corvo::Common::Utility::SecureEvent<> _startPunchWindupEvent;
    Corvo::Common::Utility::SecureEvent<> _startPunchAttackEvent;
    Corvo::Common::Utility::SecureEvent<> _startRainAttackEvent;
    Corvo::Common::Utility::SecureEvent<> _startRoarAttackEvent;
    Corvo::Common::Utility::SecureEvent<> _startRoarWindupEvent;

    struct State {
        std::unordered_set<const Miniboss*> _holders;  // bosses fighting now
    };
    static engine::ManagerState<State> state;
};

// The bosses of the three regions: the same fight, told apart by their zone.
class Miniboss_Forest : public Miniboss {};
class Miniboss_City : public Miniboss {};
class Miniboss_Mountain : public Miniboss {};
