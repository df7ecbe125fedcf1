#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/gate_states.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_Animation_Fighter;
class Actor_Conversation;
class Actor_Input;
class Actor_Movement;
class Conversation;

// The human form's scooter, his ability 1. While it is out, one overriding movement request pushes
// him along his own forward at the scooter's speed and one yaw request turns him toward the stick at
// a limited rate: the speed eases toward a target set by the stick, the slope (downhill builds a
// boost that decays, uphill costs speed) and how far he still has to turn; he leans into turns and
// pitches with the slope through the fighter animation. The model grows in when it comes out and
// shrinks away when it is put back. Whatever keeps him busy (see kScooterGate, water, a puzzle room)
// puts it away by itself.
class Actor_Scooter : public ActorBehaviour {
public:
    using ScooterEvent = Corvo::Common::Utility::SecureEvent<>;

    // ---- Commands ---------------------------------------------------------------------------------
    // Takes the scooter out: the enable event is raised only when it was away. Any requests of an
    // earlier enable are replaced by a fresh pair (movement zero, level Scooter, Override, "Scooter";
    // yaw at the mover's current result, level Scooter, smoothing 10), and the speed starts from the
    // hero's current movement. Without a mover it is only marked out. Asks no gate (the race and the
    // button's own check do).
    void EnableScooter();
    // Puts it away: both requests are destroyed, the lean and pitch go back to 0, the speed is zero.
    void DisableScooter();
    void TryEnableScooter();  // EnableScooter when CanEnableScooter allows

    // ---- Queries ----------------------------------------------------------------------------------
    static const Gate kScooterGate;  // the states that refuse it and put it away
    // False in a cutscene, in a puzzle room, in water, in a gameplay-stopping conversation, dead or
    // downed, teleporting, dodging, with the form wheel open or interacting; absent owners never block.
    bool CanEnableScooter() const;
    bool scooterEnabled() const { return _scooterEnabled; }    // the hero rides it
    float scooterSpeed() const { return _scooterSpeedShown; }  // m/s, as of the end of the last frame
    bool scooting() const { return _scooting; }                // pushed the stick this frame while grounded
    ScooterEvent& enableScooterEvent() { return _enableScooterEvent; }
    ScooterEvent& speedBoostEvent() { return _speedBoostEvent; }  // a speed ramp launched the scooter
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }
    float currentTilt() const { return _currentTilt; }  // degrees of lean (the model's roll)

    // ---- Authoring --------------------------------------------------------------------------------
    void SetScooterSpeed(float metresPerSecond) { _scooterSpeed = metresPerSecond; }
    // The model, at nothing until the behaviour initialises; one given later takes the scooter's
    // state at once (whole while out, nothing while away).
    void SetScooterMesh(engine::GameObject* mesh);

    // ---- Lifecycle --------------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings, the conversation, the yaw pivot
    void InitializeBehaviour(Actor* newActor) override;    // the model at scale zero; away
    void UpdateBehaviour() override;                       // the button, the ride, the model, the checks
    void TerminateBehaviour() override;                    // away; the model is destroyed

private:
    static constexpr float kYawSmoothing = 10;  // hundredths of a second

    void Ride(float dt);  // one frame of the speed, turn and lean model while the scooter is out
    void StartConversationReceived(Conversation* conversation);

    // Authored.
    float _scooterSpeed = 8;                       // m/s: top speed on level ground
    engine::Ref<engine::GameObject> _scooterMesh;  // the model, scaled between zero and one; may be none

    // Siblings; any may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Animation_Fighter> _animation;
    engine::Ref<Actor_Conversation> _conversation;
    engine::Ref<engine::GameObject> _yawRotator;  // the camera's yaw pivot; none: the stick is world-aligned

    std::unique_ptr<MovementSource> _movementSource;  // held while out
    std::unique_ptr<RotationSource> _rotationSource;  // held while out
    float _currentSpeed = 0;                          // m/s
    float _scooterSpeedShown = 0;                     // m/s: _currentSpeed at the end of the frame step
    float _currentTilt = 0;                           // degrees
    float _downhillBoost = 0;                         // m/s of extra target speed gained downhill
    bool _scooterEnabled = false;
    bool _scooting = false;
    ScooterEvent _enableScooterEvent;
    ScooterEvent _speedBoostEvent;
};
