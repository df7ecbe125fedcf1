#pragma once

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/runtime/routine.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "player/actor/actor_behaviour.h"
#include "story/activities/thrum_push_cart.h"
#include "story/activities/thrum_tiles.h"

class Actor_ButtonPrompt;
class Actor_Camera;
class Actor_Camera2;
class Actor_Input;
class Actor_Interaction;
class Actor_Movement;
class ButtonPrompt;
class MovementSource;
class RotationSource;

// The player's behaviour in the rhythm puzzle rooms: it carries out what the room's pieces ask of
// him. A trance freezes him for three seconds and sends him back to the room's reset point; a
// teleport pause holds him half a second while a tile moves him; dance tiles make him dance a step
// each, in the order touched; at a cart's edge Ability 1 grabs it, and the stick then pushes or pulls
// it. Each holds him through movement and yaw requests of its own, which never outlive it. While any
// of these holds he does not jump, and the animation reads pushPullValue while he holds the cart.
class Actor_LordThrum : public ActorBehaviour {
public:
    using Event = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTranceSeconds = 3;       // game seconds frozen before the reset
    static constexpr float kTeleportSeconds = 0.5f;  // game seconds of a teleport pause
    static constexpr float kGrabRadius = 1;          // metres around him searched for cart edges
    static constexpr float kPushDelay = 0.25f;       // seconds after a grab before the stick counts
    static constexpr float kStickThreshold = 0.25f;  // stick length a push or pull needs to exceed
    static constexpr float kPushAngle = 45;          // degrees from the edge's forward: a push below
    static constexpr float kPullAngle = 135;         // and a pull above
    static constexpr float kCentreSpeed = 6;         // m/s toward a dance tile's centre
    static constexpr float kStepSpeed = 3;           // m/s along the tile
    static constexpr float kStepLength = 2;          // metres of a dance step
    static constexpr float kCentred = 0.05f;         // metres within which he faces the tile's yaw
    static constexpr float kValueSmoothTime = 0.1f;  // seconds, pushPullValue's spring

    Actor_LordThrum();
    ~Actor_LordThrum() override;

    // ---- Queries ----------------------------------------------------------------------------------
    bool inTrance() const { return _inTrance; }  // a trance or a teleport pause holds him
    bool boogieing() const { return !_boogieTileQueue.empty(); }
    bool grabbing() const { return _currentPushCartEdge.Get() != nullptr; }  // holds a cart edge
    float pushPullValue() const { return _pushPullValue; }  // -1 pulling, 0 idle, 1 pushing; smoothed
    float timeSinceGrab() const { return _timeSinceGrab; }  // game seconds, 0..10; 0 while nothing held
    Thrum_PushCartEdge* currentPushCartEdge() const { return _currentPushCartEdge.Get(); }
    ButtonPrompt* grabButtonPrompt() const { return _grabButtonPrompt.get(); }
    Event& enterTranceEvent() { return _enterTranceEvent; }  // a trance, teleport pause or dance starts
    Event& exitTranceEvent() { return _exitTranceEvent; }    // one ends
    Event& grabEvent() { return _grabEvent; }
    Event& releaseEvent() { return _releaseEvent; }

    // ---- Trance and teleport pause (called by the room's pieces) ----------------------------------
    void StartTrance();    // nothing while in a trance or a pause
    void StopTrance();     // exitTranceEvent; the trance ends (its routine too, when stopped from outside)
    void StartTeleport();  // nothing while in a trance or a pause
    void StopTeleport();

    // ---- Dancing ----------------------------------------------------------------------------------
    void AddToBoogieTileQueue(Thrum_BoogieTile* tile);  // queued once, while tiles are accepted
    void StartBoogieing(Thrum_BoogieTile* tile);        // a step for the tile, replacing a running one
    void StopBoogieing();                               // the queue emptied, exitTranceEvent

    // ---- The cart -----------------------------------------------------------------------------------
    Thrum_PushCartEdge* GetClosestPushCartEdge();  // the nearest grabbable edge within 1 m, or none
    // False for none, in a trance, while dancing, airborne, or while an interaction runs.
    bool CanGrab(const Thrum_PushCartEdge* edge) const;
    void TryStartGrab(Thrum_PushCartEdge* edge);  // grabs when CanGrab allows
    void StartGrab(Thrum_PushCartEdge* edge);
    void StopGrab();  // lets go; releaseEvent, also when nothing was held
    void AlignToPushCart();
    void CheckPush();
    bool CanPush() const;  // a quarter second after the grab, and not in a trance
    void ClearPushCartSources();
    void CleanGrabButtonPrompt();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings, the yaw rotator, the sparks
    void InitializeBehaviour(Actor* newActor) override;    // dance tiles accepted from here
    void UpdateBehaviour() override;                       // the cart: prompt, button, hold, value
    void TerminateBehaviour() override;                    // every state ended, the prompt gone

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSparks(engine::Transform* sparks, engine::Transform* wristBone);
    void SetTranceParticles(engine::Transform* particles);
    void SetTriggersOnTrance(Corvo::Common::GameEvents::GameEventTriggerList triggers) {
        _triggersOnTrance = std::move(triggers);
    }

private:
    engine::Routine TranceRoutine();
    engine::Routine TeleportRoutine();
    engine::Routine BoogieRoutine(engine::Ref<Thrum_BoogieTile> tile);
    // The pair of requests that hold him still at his yaw of now; none without a mover.
    struct Hold {
        std::unique_ptr<MovementSource> movement;
        std::unique_ptr<RotationSource> rotation;
    };
    Hold HoldStill();
    // A trance or a teleport pause begins: entered, any hold let go, its routine (re)started.
    void BeginHold(engine::RoutineHandle& handle, engine::Routine routine);
    void ShowTranceParticles(bool show);
    engine::Transform* YawRotator() const;

    // Authored.
    engine::Ref<engine::GameObject> _veyranSparks;
    engine::Ref<engine::GameObject> _wristBone;
    engine::Ref<engine::GameObject> _tranceParticles;
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnTrance;

    // Siblings, cached by AssignActorReferences; any may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera> _cameraOld;
    engine::Ref<Actor_Camera2> _camera;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompt;
    engine::Ref<Actor_Interaction> _interaction;

    // The cart.
    engine::Ref<Thrum_PushCartEdge> _currentPushCartEdge;
    std::unique_ptr<MovementSource> _pushCartMovementSource;
    std::unique_ptr<RotationSource> _pushCartRotationSource;
    float _timeSinceGrab = 0;  // game seconds, 0..10
    float _pushPullValue = 0;
    float _pushPullValueVelocity = 0;  // the spring's state
    std::unique_ptr<ButtonPrompt> _grabButtonPrompt;

    // Dancing.
    std::vector<engine::Ref<Thrum_BoogieTile>> _boogieTileQueue;  // each tile once
    bool _canAcceptNewBoogieTiles = false;                        // true from initialisation on

    // The routines; each holds its requests in its own frame, so stopping it drops them.
    engine::RoutineHandle _currentTranceRoutine;
    engine::RoutineHandle _currentBoogieRoutine;
    engine::RoutineHandle _currentTeleportRoutine;
    bool _inTrance = false;

    Event _enterTranceEvent;
    Event _exitTranceEvent;
    Event _grabEvent;
    Event _releaseEvent;

    engine::LogOnce _noResetPoint;
    int _groundMask = 0;                     // "Ground"
    std::vector<engine::Collider*> _nearby;  // one search's colliders; storage reused
};
