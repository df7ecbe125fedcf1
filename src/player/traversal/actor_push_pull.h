#pragma once

#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/game_object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/traversal/push_pull_box.h"

namespace engine {
class Collider;
}  // namespace engine
class ButtonPrompt;
class MissionData;
class MovementSource;
class RotationSource;
struct DamageInfo;
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_HealthAndDeath;
class Actor_Input;
class Actor_Movement;
class Actor_MultiplayerTether;
class Actor_Teleport;

// The strong form's pushing and pulling of grid crates. Near a crate a "Push Pull" prompt shows on
// Ability 1 at the nearest reachable grab point; pressing grabs the crate there. While held the hero
// stands one metre outside the grab point facing the crate, held by an Override movement request and
// a yaw request; after a quarter second the stick pointing at the crate pushes it one cell, pointing
// back from it pulls it one cell. Letting go of the button releases the crate once it rests.
//
// A teleport, a tether move, a death, a mission fail or quit and the behaviour's end release the
// crate and leave no request behind; each raises releaseBoxEvent only when a crate was held. Crates
// between the camera and the hero are drawn half transparent. Others read `grabbing` and `hovering`
// to stand back.
class Actor_PushPull : public ActorBehaviour {
public:
    using GrabEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr const char* kTag = "PushPull";  // of its movement and yaw requests
    static constexpr const char* kPromptTag = "Push Pull";
    static constexpr float kGrabRadius = 3;          // metres around the actor searched for crates
    static constexpr float kPushDelay = 0.25f;       // seconds after a grab before the stick counts
    static constexpr float kStickThreshold = 0.25f;  // stick length a move needs to exceed
    static constexpr float kStandOff = 1;            // metres between the hero and the grab point
    static constexpr float kYawSmoothing = 14;       // hundredths of a second
    static constexpr float kValueSmoothTime = 0.1f;  // seconds, pushPullValue's spring
    static constexpr float kFadeRayHeight = 1.5f;    // metres above the feet the camera ray starts

    Actor_PushPull();
    ~Actor_PushPull() override;

    // ---- Authoring --------------------------------------------------------------------------------
    // Extra offset toward (after a push) or away from (after a pull) the crate, metres, over the
    // crate's move timer.
    void SetAlignmentCurve(const engine::AnimationCurve& curve) { _alignmentCurve = curve; }

    // ---- Queries ----------------------------------------------------------------------------------
    bool grabbing() const { return currentBox() != nullptr; }      // a crate is held
    bool hovering() const { return hoverBox() != nullptr; }        // a press would grab (or holds) a crate
    PushPullBox* currentBox() const { return _currentBox.Get(); }  // the crate held
    PushPullBox* hoverBox() const { return _hoverBox.Get(); }      // the last search's find; kept while held
    // The grab point found by the last search, kept while a crate is held; none when none was found.
    engine::Transform* closestGrabPoint() const;
    // +1 while a pushed crate glides, -1 while a pulled one does, 0 at rest; smoothed over 0.1 s.
    float pushPullValue() const { return _pushPullValue; }
    float timeSinceGrab() const { return _timeSinceGrab; }  // seconds, 0..10; 0 while nothing is held
    PushPullBox::MoveType lastMoveType() const { return _lastMoveType; }
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    ButtonPrompt* grabButtonPrompt() const { return _grabButtonPrompt.get(); }
    GrabEvent& grabBoxEvent() { return _grabBoxEvent; }               // a crate was grabbed
    GrabEvent& releaseBoxEvent() { return _releaseBoxEvent; }         // a grab ended
    PushPullBox::MoveEvent& moveBoxEvent() { return _moveBoxEvent; }  // a move started, with its kind

    // False for none, a crate anyone holds, off the ground, with the form wheel open, while gameplay
    // is stopped, dead or downed, dodging, teleporting, smashing, carrying a heavy object,
    // interacting or attacking. Absent siblings never refuse.
    bool CanGrab(const PushPullBox* box) const;
    bool CanPush() const { return _timeSinceGrab >= kPushDelay; }

    // ---- Commands ---------------------------------------------------------------------------------
    void TryStartGrab();  // grabs the hover crate when CanGrab allows, with the prompt's press feedback
    // Grabs `box` at the grab point the last search found for it. A crate without such a grab point
    // (none found, or one of another crate) has nowhere to be held: an error is logged, nothing held.
    void StartGrab(PushPullBox* box);
    void StopGrab();  // lets go; releases the requests; releaseBoxEvent when a crate was held

    // ---- Behaviour calls --------------------------------------------------------------------------
    void AssignActorReferences(Actor* newActor) override;  // siblings; teleport, tether, death, missions
    void UpdateBehaviour() override;     // search, prompt, input, the hold and its moves, the fade
    void TerminateBehaviour() override;  // lets go and drops the prompt

    static const Gate kGrabGate;  // the states that keep him from grabbing

private:
    PushPullBox* GetClosestBox();
    void UpdatePrompt();
    void AlignToBox();
    void CheckPush();
    void PerformObjectFade();
    void LetGo();  // StopGrab, then the prompt goes

    // Listeners.
    void TeleportReceived() { LetGo(); }
    void DieReceived(DamageInfo damageInfo);
    void MissionQuitReceived(MissionData* mission);

    // Authored.
    engine::AnimationCurve _alignmentCurve;

    engine::Ref<engine::GameObject> _closestGrabPoint;  // its transform is the grab point
    std::unique_ptr<MovementSource> _movementSource;    // held while a crate is held
    std::unique_ptr<RotationSource> _rotationSource;    // held while a crate is held

    // Siblings, cached by AssignActorReferences; any may be none.
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Camera2> _cameraRig;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompts;
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Ref<Actor_MultiplayerTether> _tether;

    float _timeSinceGrab = 0;          // seconds, 0..10
    float _pushPullValue = 0;          // -1..1
    float _pushPullValueVelocity = 0;  // the spring's state
    PushPullBox::MoveType _lastMoveType = PushPullBox::MoveType::Push;
    std::unique_ptr<ButtonPrompt> _grabButtonPrompt;
    engine::Ref<PushPullBox> _hoverBox;
    engine::Ref<PushPullBox> _currentBox;
    // A grab is under way: set by StartGrab, cleared by StopGrab. It outlives a held crate destroyed
    // under the hero, so that the hold is still let go.
    bool _holding = false;

    GrabEvent _grabBoxEvent;
    GrabEvent _releaseBoxEvent;
    PushPullBox::MoveEvent _moveBoxEvent;

    int _groundMask = 0;                      // "Ground"
    std::vector<engine::Collider*> _nearby;   // one search's colliders; storage reused
    std::vector<engine::RaycastHit> _hidden;  // one fade's hits; storage reused
};
