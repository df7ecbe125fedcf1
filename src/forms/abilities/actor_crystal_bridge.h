#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

namespace engine {
class Prefab;
}
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;
class Actor_Wind;
class CrystalBridge;
class MissionData;

// The crystal form's bridge (ability 1). A press jumps him (when on the ground) and then glides him
// forward at a fixed speed, steered with the stick and sinking along the height curve, while crystal
// pieces grow under his feet. He bridges until he lands while the button is held, and stops once he
// has bridged kMinimumBridge seconds after it is let go. Wind he flies against slows him and turns
// him with it. A new bridge needs ground under him first.
class Actor_CrystalBridge : public ActorBehaviour {
public:
    enum class BridgeState : int32_t { None = 0, Jumping = 1, Bridging = 2 };
    using BridgeEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kJumpPower = 10;          // m/s upward
    static constexpr float kJumpTime = 0.4f;         // game seconds before the glide
    static constexpr float kMinimumBridge = 0.4f;    // seconds of glide once the button is up
    static constexpr float kPieceInterval = 0.05f;   // seconds between pieces
    static constexpr float kPieceAhead = 1;          // metres ahead of his feet
    static constexpr float kStickThreshold = 0.15f;  // stick length from which he steers
    static constexpr float kTurnSmoothing = 0.15f;   // the yaw request's smoothing
    static constexpr float kWindAngleFrom = 125;     // degrees: no slowdown at or below
    static constexpr float kWindAngleTo = 160;       // degrees: the most at or above
    static constexpr float kWindSlowest = 0.25f;     // of the speed, flying straight into the wind
    static constexpr float kWindTurnSpeed = 90;      // degrees per second at a ratio of 1
    static constexpr float kTimerCap = 100;          // seconds
    static constexpr const char* kTag = "Crystal Bridge";

    // ---- Queries ----------------------------------------------------------------------------------
    BridgeState bridgeState() const { return _bridgeState; }
    float turning() const { return _turning; }      // degrees still to turn toward the stick
    float tilting() const { return 0; }             // for the animation; the glide never tilts
    float fallSpeed() const { return _fallSpeed; }  // m/s of the glide's vertical velocity
    float bridgeTimer() const { return _bridgeTimer; }
    float windSlowingRatio() const { return _windSlowingRatio; }
    float timeBridging() const { return _timeBridging; }
    bool groundedReset() const { return _groundedReset; }  // has stood on ground since the last bridge
    CrystalBridge* mostRecentBridge() const;               // the bridge being built, or none
    MovementSource* movementSourceLateral() const { return _movementSourceLateral.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    GravityFreeze* gravityFreeze() const { return _gravityFreeze.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    BridgeEvent& startedBridgingEvent() { return _startedBridgingEvent; }  // the glide begins

    // ---- Operations -------------------------------------------------------------------------------
    static const Gate kBridgeGate;  // the states that refuse a bridge
    bool CanBridge() const;         // needs ground since the last bridge and an open gate
    void StartBridging();           // starts the jump-and-glide routine
    void StopBridging();            // back to None; the bridge lives on by itself
    void MissionQuitReceived(MissionData* mission);

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetHeightCurve(engine::AnimationCurve curve) { _heightCurve = std::move(curve); }
    void SetBridgePrefab(const engine::Prefab* prefab) { _debugBridgePrefab = prefab; }
    void SetBridgeSpeed(float metresPerSecond) { _bridgeSpeed = metresPerSecond; }
    void SetBridgeLength(float seconds) { _bridgeLength = seconds; }
    void SetRotateSpeed(float degreesPerSecond) { _rotateSpeed = degreesPerSecond; }
    void SetMaxFallSpeed(float metresPerSecond) { _maxFallSpeed = metresPerSecond; }

private:
    engine::Routine BridgeRoutine();
    void Steer(float dt);
    void Glide();
    void AddPiece();
    void Wind(float dt);
    void DestroyRequests();
    engine::Transform& ActorTransform() const;

    // Authored.
    engine::AnimationCurve _heightCurve;                 // bridge timer to 0..1 of the fall speed
    const engine::Prefab* _debugBridgePrefab = nullptr;  // carries a CrystalBridge
    float _bridgeSpeed = 8;                              // m/s
    float _bridgeLength = 2;                             // seconds for the bridge timer to run from 0 to 1
    float _rotateSpeed = 120;                            // degrees per second of steering
    float _maxFallSpeed = -4;                            // m/s at the curve's full value; negative sinks

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_Wind> _wind;

    // Requests it owns.
    std::unique_ptr<MovementSource> _movementSourceLateral;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<GravityFreeze> _gravityFreeze;

    BridgeState _bridgeState = BridgeState::None;
    engine::RoutineHandle _bridgeRoutine;
    engine::Ref<CrystalBridge> _mostRecentBridge;
    float _bridgeTimer = 0;       // 0..1
    float _spawnTimer = 0;        // seconds
    float _windSlowingRatio = 1;  // 0.25..1
    float _timeBridging = 0;      // seconds, capped
    float _turning = 0;           // degrees
    float _fallSpeed = 0;         // m/s
    bool _groundedReset = false;
    bool _reportedNoBridge = false;

    BridgeEvent _startedBridgingEvent;
};
