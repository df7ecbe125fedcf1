/*
 * Carries an actor between free-run elements. UpdateBehaviour reads input and picks a target,
 * MoveToElementRoutine moves him there in fixed steps, and SnapToCurrentElement then pins him to
 * the grab position in both the frame and the physics step. The target becomes _currentElement
 * when the leap starts, while _onElement turns true only on arrival. Events are raised in
 * mid-routine and their listeners may cancel the leap, so _run is raised at every cancel and the
 * routine ends once its own number is out of date.
 */
#include "player/traversal/actor_free_running.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "combat/damage/actor_health_and_death.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/utility/ease_curve.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/gravity_freeze.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "player/traversal/free_run_balance_pole.h"
#include "player/traversal/free_run_landing_point.h"
#include "player/traversal/free_run_swing_pole.h"
#include "player/traversal/free_run_wall_point.h"
#include "presentation/animation/actor_animation_fighter.h"
#include "presentation/animation/anim_events_actor.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"

namespace {

using engine::Vector3;

constexpr const char* kCameraTag = "FreeRunning";
constexpr const char* kJumpButton = "Character.Jump";
constexpr float kTimeOnElementCap = 10;      // seconds
constexpr float kStickThreshold = 0.2f;      // stick length below which nothing moves
constexpr float kMaxStickAngle = 80;         // degrees off the stick a stick move may go
constexpr float kScoreDistance = 10;         // metres at which the distance score reaches 0
constexpr float kLiftScale = 5;              // metres per unit of the leap's height curve
constexpr float kSwingEarlyArrival = 0.75f;  // leap progress at which a swing pole counts as reached
// Shortens the first grab of a swing pole: a flight of 1 s takes 0.7 s.
constexpr float kSwingFirstGrabFactor = 0.7f;
constexpr float kYawSmoothing = 10;     // hundredths of a second
constexpr float kCameraFov = 60;        // degrees
constexpr float kCameraBack = 7;        // metres behind the actor when the camera starts
constexpr float kCameraDistance = 10;   // metres behind, while following
constexpr float kCameraHeight = 4;      // metres above, while following
constexpr float kCameraPitch = 10;      // degrees, looking down
constexpr float kCameraRate = 10;       // per second: how fast the camera closes in
constexpr float kCameraBuffer = 0.75f;  // metres: where its obstacle cast starts
constexpr size_t kTypicalHits = 16;

// These four tests answer false for null and accept derived types, unlike the exact type match in
// CheckAutoMove.
bool IsLandingPoint(const FreeRunElement* element) {
    return dynamic_cast<const FreeRun_LandingPoint*>(element) != nullptr;
}
bool IsSwingPole(const FreeRunElement* element) {
    return dynamic_cast<const FreeRun_SwingPole*>(element) != nullptr;
}
bool IsWallPoint(const FreeRunElement* element) {
    return dynamic_cast<const FreeRun_WallPoint*>(element) != nullptr;
}
bool IsBalancePole(const FreeRunElement* element) {
    return dynamic_cast<const FreeRun_BalancePole*>(element) != nullptr;
}

}  // namespace

Actor_FreeRunning::Actor_FreeRunning() {
    // Both buffers are reused by the element searches; room for a typical number of hits up front
    // spares them growing during play.
    _hits.reserve(kTypicalHits);
    _candidates.reserve(kTypicalHits);
}

Actor_FreeRunning::~Actor_FreeRunning() = default;

void Actor_FreeRunning::SetAnimEventsActor(AnimEvents_Actor* animEvents) {
    _animEventsActor = animEvents;
    // Subscribes here as well as in AssignActorReferences, so the source may be set before or
    // after that call.
    if (animEvents)
        animEvents->groltSwingPoleLaunchEvent().AddListener(this,
                                                            &Actor_FreeRunning::GroltSwingPoleLaunchReceived);
}

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_FreeRunning::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _cameraRig = GetBehaviour<Actor_Camera2>();
    _fighterAnimation = GetBehaviour<Actor_Animation_Fighter>();
    _buttonPrompts = GetBehaviour<Actor_ButtonPrompt>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();
    _freeRunningMask = engine::LayerMask::GetMask("FreeRunning");
    _groundMask = engine::LayerMask::GetMask("Ground");

    // Typed events ignore a repeat subscription, so running this again after a form change adds nothing.
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &Actor_FreeRunning::TeleportReceived);
        teleport->teleportEndEvent().AddListener(this, &Actor_FreeRunning::TeleportReceived);
    }
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &Actor_FreeRunning::TeleportReceived);
    if (AnimEvents_Actor* animEvents = _animEventsActor.Get())
        animEvents->groltSwingPoleLaunchEvent().AddListener(this,
                                                            &Actor_FreeRunning::GroltSwingPoleLaunchReceived);
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->dieEvent().AddListener(this, &Actor_FreeRunning::DieReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_FreeRunning::MissionFailReceived);
    Missions::missionQuitEvent().AddListener(this, &Actor_FreeRunning::MissionQuitReceived);
}

void Actor_FreeRunning::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    const float dt = engine::Time::deltaTime();
    // Counts up to 10 s while he holds an element and falls back to 0 in every frame he does not,
    // leaps included.
    _timeOnElement = _onElement ? engine::math::MoveTowards(_timeOnElement, kTimeOnElementCap, dt) : 0;
    // Runs down by the frame time and rests at -1. The swing wait in MoveToElementRoutine ends
    // when it finds this above 0.
    _swingPoleLaunchTimer = engine::math::MoveTowards(_swingPoleLaunchTimer, -1, dt);

    // An element destroyed under the hero reads as none: he drops instead of hanging in the air.
    if (!freeRunning() && (_movementSource || _colliderDisabler || _onElement)) DropOffElement();

    if (freeRunning()) {
        FreezeMovement();
        _beginButtonPrompt.reset();
        // The time stays 0 through a leap, so input opens only kInputDelay after arrival and the
        // press that started one leap cannot start the next.
        if (_timeOnElement > kInputDelay) {
            // Dodge is tested first and so beats jump in the same frame. Either one changes the
            // current element, hence the return before anything else acts on it.
            if (CheckDropOffElement()) return;
            if (CheckJumpToElement()) return;
            const FreeRunElement* element = currentElement();
            if (IsWallPoint(element) || IsBalancePole(element)) CheckAutoMove();
        } else {
            _jumpOffButtonPrompt.reset();
        }
        return;
    }

    _jumpOffButtonPrompt.reset();
    // Forgotten once the run is over, so the next run may leap to that element again.
    _elementJumpedOffOf = nullptr;
    if (CanBeginFreeRunning()) {
        GatherHoverElement();
        if (_hoverElement) {
            UpdateBeginPrompt();
            CheckBeginFreeRun();
            return;
        }
    }
    // Reached when nothing can be grabbed this frame; the return above keeps the prompt alive
    // while an element is in reach.
    _beginButtonPrompt.reset();
}

void Actor_FreeRunning::LateUpdateBehaviour() {
    ActorBehaviour::LateUpdateBehaviour();
    SnapToCurrentElement();
}

void Actor_FreeRunning::FixedUpdateBehaviour() {
    ActorBehaviour::FixedUpdateBehaviour();
    SnapToCurrentElement();
    // The camera moves only in the physics step, because AdjustCamera scales its motion by the
    // fixed step time.
    if (freeRunning() && _cameraSource) AdjustCamera();
}

void Actor_FreeRunning::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    Reset(true);
}

// ---- starting ----------------------------------------------------------------------------------------

constinit const Gate Actor_FreeRunning::kBeginGate = [] {
    using enum GateState;
    // The lambda brings the state names into scope. The gate is constinit, so it is built at
    // compile time and cannot be read before it is filled.
    return Gate({LedgeGrabbing, SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting,
                 Roaring, Sniffing, Digging, Interacting, Attacking});
}();

bool Actor_FreeRunning::CanBeginFreeRunning() const {
    if (engine::Routines::IsRunning(_currentMotionRoutine)) return false;
    return GateAllows(kBeginGate);
}

void Actor_FreeRunning::GatherHoverElement() {
    // Cleared first, so each early return below leaves no element from an earlier frame to be
    // offered.
    _hoverElement = nullptr;
    // An element forced by a zone skips the distance search and also the landing, disallow and
    // occupied tests.
    if (FreeRunElement* forced = _jumpOnElementFromZone.Get()) {
        _hoverElement = forced;
        return;
    }
    const engine::GameObject* checkPoint = _checkPoint.Get();
    const Actor* owner = actor();
    if (checkPoint == nullptr || owner == nullptr) return;
    engine::Physics::OverlapSphere(checkPoint->transform().position(), _firstGrabRadius, _hits,
                                   _freeRunningMask);
    // Reach is measured around the check point, but the ranking uses the distance from the actor
    // himself. With elements at 1.5 m and 2.3 m the nearer is taken, or the farther if the nearer
    // is occupied.
    const Vector3 from = owner->transform().position();
    _candidates.clear();
    for (engine::Collider* hit : _hits) {
        FreeRunElement* element = hit->gameObject().GetComponent<FreeRunElement>();
        if (element == nullptr) continue;
        _candidates.push_back({element, glm::distance(hit->transform().position(), from)});
    }
    std::sort(_candidates.begin(), _candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& candidate : _candidates) {
        FreeRunElement* element = candidate.element;
        // Landing points cannot start a run: arriving on one drops him again at once.
        if (IsLandingPoint(element) || element->disallowJumpOn() || element->occupied()) continue;
        _hoverElement = element;
        return;
    }
}

void Actor_FreeRunning::UpdateBeginPrompt() {
    Actor_ButtonPrompt* prompts = _buttonPrompts.Get();
    const FreeRunElement* hover = _hoverElement.Get();
    if (prompts == nullptr || hover == nullptr) return;
    const Vector3 position = hover->transform().position();
    if (_beginButtonPrompt) {
        _beginButtonPrompt->UpdatePosition(position);
        return;
    }
    // Created once and then only moved while it lasts. This object owns the prompt and hands the
    // prompt behaviour a plain pointer.
    _beginButtonPrompt = std::make_unique<ButtonPrompt>(
        "Start Free Running", ButtonPromptPriorityLevel::FreeRunning, kJumpButton, position, false, false);
    prompts->AddButtonPrompt(_beginButtonPrompt.get());
}

void Actor_FreeRunning::CheckBeginFreeRun() {
    if (!JumpPressed()) return;
    if (_beginButtonPrompt) _beginButtonPrompt->ButtonPressed();
    // Without this, overwriting _currentElement could leave the old element marked as occupied.
    if (FreeRunElement* current = currentElement()) FreeElement(current);
    _currentElement = _hoverElement;
    StartMovingToElement(true, false);
    // A camera left from before is kept. The leap may also have been cancelled by a listener
    // during its first stretch, and then no camera is wanted.
    if (_cameraSource || !freeRunning()) return;

    const Actor* owner = actor();
    const Vector3 position = owner ? owner->transform().position() : Vector3(0, 0, 0);
    // Starts 7 m behind him at his own height; AdjustCamera then draws it out to 10 m behind and 4
    // m up.
    _cameraSource = CameraSource::Create(
        CameraPriorityLevel::FreeRunning,
        position - kCameraBack * Corvo::Common::Utility::ExtensionFunctions::AngleToVector3Direction(
                                     _currentCameraRotation),
        engine::math::YawRotation(_currentCameraRotation), kCameraFov, 0, true, kCameraTag);
    _cameraSource->raycastBufferDistance = kCameraBuffer;
    _cameraSource->TransitionIn(kCameraFadeSeconds, Corvo::Common::Utility::EaseInOut());
    if (Actor_Camera2* rig = _cameraRig.Get()) rig->AddCameraSource(_cameraSource);
}

// ---- on an element -------------------------------------------------------------------------------------

bool Actor_FreeRunning::CheckJumpToElement() {
    FreeRunElement* current = currentElement();
    if (current == nullptr) return false;
    FreeRunElement* target = current->jumpPoint();
    // A swing pole has two exits, picked by the facing that GetGrabRotation last reported for the
    // leap.
    if (const auto* swing = dynamic_cast<const FreeRun_SwingPole*>(current);
        swing && !_reverseElementRotation)
        target = swing->reverseJumpPoint();
    // The element he came from is refused, so a leap from A to B cannot go straight back to A. It
    // is allowed again after a move on to a third element. The stick search in CheckAutoMove has
    // no such rule.
    if (target == nullptr || target == _elementJumpedOffOf.Get() || target->occupied()) {
        _jumpOffButtonPrompt.reset();
        return false;
    }
    if (Actor_ButtonPrompt* prompts = _buttonPrompts.Get()) {
        const Vector3 position = target->transform().position();
        if (_jumpOffButtonPrompt) {
            _jumpOffButtonPrompt->UpdatePosition(position);
        } else {
            _jumpOffButtonPrompt = std::make_unique<ButtonPrompt>("Jump Off Free Running",
                                                                  ButtonPromptPriorityLevel::FreeRunning,
                                                                  kJumpButton, position, false, false);
            prompts->AddButtonPrompt(_jumpOffButtonPrompt.get());
        }
    }
    // Tested outside the prompt block, so the jump also works without a prompt behaviour.
    if (!JumpPressed()) return false;
    if (_jumpOffButtonPrompt) _jumpOffButtonPrompt->ButtonPressed();
    FreeElement(current);
    // The routine reads both the element left and the target, so both must be set before
    // StartMovingToElement.
    _elementJumpedOffOf = current;
    _currentElement = target;
    // Without a source of the launch signal the swing would wait for ever: the leap then starts at once.
    StartMovingToElement(false, IsSwingPole(current) && _animEventsActor);
    return true;
}

bool Actor_FreeRunning::CheckDropOffElement() {
    if (!DodgePressed()) return false;
    DropOffElement();
    return true;
}

void Actor_FreeRunning::CheckAutoMove() {
    if (_waitingForSwingPoleLaunch) return;
    const InputSystem_Character* character = CharacterActions(_input.Get());
    FreeRunElement* current = currentElement();
    const engine::GameObject* checkPoint = _checkPoint.Get();
    if (character == nullptr || current == nullptr || checkPoint == nullptr) return;
    const engine::Vector2 stick = character->moveAxis.axis();
    if (glm::length(stick) <= kStickThreshold) return;

    const bool wall = IsWallPoint(current);
    // On a wall the stick's second axis means up, on a balance pole it means forward: (0, 1)
    // becomes (0, 1, 0) or (0, 0, 1).
    Vector3 direction = wall ? Vector3(stick.x, stick.y, 0) : Vector3(stick.x, 0, stick.y);
    const float radius = wall ? _wallPointGrabRadius : _balancePoleGrabRadius;
    const float length = glm::length(direction);
    direction = length > engine::math::kEpsilon ? direction / length : Vector3(0, 0, 0);
    // Turns the direction by the camera's yaw, so the stick is read relative to the view; without
    // a rig or pivot it stays in world axes.
    if (const Actor_Camera2* rig = _cameraRig.Get())
        if (const engine::Transform* pivot = rig->yawRotator())
            direction = pivot->TransformDirection(direction);

    engine::Physics::OverlapSphere(checkPoint->transform().position(), radius, _hits, _freeRunningMask);
    const Vector3 currentPosition = current->transform().position();
    // The sight line joins points one metre back along each element's forward, not the elements
    // themselves, so ground geometry right at an element need not block it.
    const Vector3 sightFrom = currentPosition - current->transform().forward();
    FreeRunElement* best = nullptr;
    // Scores are never negative, so the first candidate within the angle limit beats this; on a
    // tie the earlier hit stays.
    float bestScore = -1;
    for (engine::Collider* hit : _hits) {
        FreeRunElement* candidate = hit->gameObject().GetComponent<FreeRunElement>();
        if (candidate == nullptr || candidate == current || candidate->occupied()) continue;
        const bool landing = IsLandingPoint(candidate);
        // A stick move goes to exactly the same type or to a landing point, so a wall point never
        // leads to a balance pole. Landing points also skip the sight test.
        if (!landing && typeid(*candidate) != typeid(*current)) continue;
        const Vector3 candidatePosition = candidate->transform().position();
        if (!landing && engine::Physics::Linecast(
                            sightFrom, candidatePosition - candidate->transform().forward(), _groundMask))
            continue;
        const float distance = glm::distance(currentPosition + Vector3(0, 1, 0), candidatePosition);
        const Vector3 toCandidate = candidatePosition - currentPosition;
        const float toLength = glm::length(toCandidate);
        const float angle = Corvo::Common::Utility::ExtensionFunctions::Angle(
            direction, toLength > 0 ? toCandidate / toLength : Vector3(0, 0, 0));
        // Nearness and direction count up to 1 each. At 4 m and 45 degrees the score is 0.6 + 0.75
        // = 1.35; at 2 m and 75 degrees it is 0.8 + 0.58 = 1.38, so the nearer one wins although
        // it lies further off the stick.
        const float score = engine::math::Clamp01(1 - distance / kScoreDistance) +
                            engine::math::Clamp01(1 - std::fabs(angle) / 180);
        if (score > bestScore && std::fabs(angle) < kMaxStickAngle) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best == nullptr) return;
    FreeElement(current);
    _elementJumpedOffOf = current;
    _currentElement = best;
    // No launch wait is needed, since this search runs only from wall points and balance poles.
    StartMovingToElement(false, false);
}

void Actor_FreeRunning::DropOffElement() {
    FadeOutCamera();
    // Raised while the element is still current. If the element was destroyed, the listeners
    // receive null.
    _dropEvent.Invoke(currentElement());
    LeaveElement();
}

// ---- the leap --------------------------------------------------------------------------------------------

void Actor_FreeRunning::StartMovingToElement(bool firstGrab, bool launchWait) {
    CancelCurrentMotionRoutine();
    // Read after the cancel, which raises the number. If a listener cancels this leap before
    // StartRoutine returns, _run has moved on, and storing the handle could overwrite that of a
    // newer leap.
    const uint32_t run = _run;
    const engine::RoutineHandle started = StartRoutine(MoveToElementRoutine(firstGrab, launchWait));
    // A leap that was cancelled inside its first stretch leaves nothing to hold.
    if (run == _run) _currentMotionRoutine = started;
}

engine::Routine Actor_FreeRunning::MoveToElementRoutine(bool firstGrab, bool launchWait) {
    // A call-out (an event) that cancels this leap moves the number on; the routine then ends at once.
    const uint32_t run = _run;
    // Stops SnapToCurrentElement from pinning him, which would fight the positions set below.
    _onElement = false;

    if (launchWait) {
        if (const FreeRunElement* left = _elementJumpedOffOf.Get()) {
            bool reversed = false;
            const float yaw = left->GetGrabRotation(actor(), reversed);
            _reverseElementRotation = reversed;
            CreateRequests(yaw);
        }
        // While this is set, SnapToCurrentElement holds him on the pole he is leaving, although
        // _currentElement is already the target.
        _waitingForSwingPoleLaunch = true;
        engine::WaitUntil launched{[this] { return _swingPoleLaunchTimer > 0; }};
        co_await std::move(launched);
        _waitingForSwingPoleLaunch = false;
        _movementSource.reset();
        _gravityFreeze.reset();
        _rotationSource.reset();
    }

    // Taken after the swing wait, because the snapping during that wait keeps changing the camera
    // yaw.
    const float startYaw = _currentCameraRotation;
    float aimYaw = _currentCameraRotation;
    FreeRunElement* element = currentElement();
    if (element == nullptr) co_return;  // gone while the swing waited; the next frame drops
    const bool landing = IsLandingPoint(element);
    const bool swing = IsSwingPole(element);
    if (landing) {
        // The two events carry different elements: a landing names the target, any other leap the
        // element left behind. A first grab from a non-landing element raises neither.
        _jumpOffElementEvent.Invoke(element);
    } else if (!firstGrab) {
        _beginMoveToElementEvent.Invoke(_elementJumpedOffOf.Get());
    }
    // A listener may have cancelled the leap, or the target may be gone, so both are checked
    // before any request is made.
    if (run != _run || currentElement() != element) co_return;

    {
        bool reversed = false;
        const float yaw = element->GetGrabRotation(actor(), reversed);
        _reverseElementRotation = reversed;
        CreateRequests(yaw);
    }

    Actor* owner = actor();
    const Vector3 start = owner ? owner->transform().position() : Vector3(0, 0, 0);
    float snapTime = kLeapSeconds;
    if (firstGrab) {
        // A first grab flies at a fixed speed, so its time grows with the distance; later leaps
        // last kLeapSeconds however far they go.
        snapTime = glm::distance(start, element->GetGrabPosition()) / kFirstGrabSpeed;
        if (swing) snapTime *= kSwingFirstGrabFactor;
    }

    float t = 0;
    bool arrivedEarly = false;
    while (true) {
        element = currentElement();
        owner = actor();
        if (element == nullptr || owner == nullptr) co_return;  // the next frame drops
        // A grab from where he already stands takes no time at all.
        t = snapTime > 0 ? t + engine::Time::fixedDeltaTime() / snapTime : 1;
        // Read again at each step, so the path bends towards an element that moves during the
        // leap.
        const Vector3 grab = element->GetGrabPosition();
        // For a landing point the aim stays at the starting yaw, so the camera does not turn.
        if (!landing) aimYaw = element->GetCameraRotation(owner);
        // Height is added on top of the straight line: a curve value of 0.4 lifts him 2 m. A first
        // grab goes straight.
        const float lift = firstGrab ? 0 : _moveGrabCurveVertical.Evaluate(t) * kLiftScale;
        // The last step can overshoot: a 0.35 s leap in 0.02 s steps ends with t near 1.03. The
        // clamp stops the straight part exactly at the grab position.
        const float progress = engine::math::Clamp01(t);
        _currentCameraRotation = engine::math::LerpAngle(startYaw, aimYaw, progress);
        owner->transform().SetPosition(start + (grab - start) * progress + Vector3(0, lift, 0));
        bool reversed = false;
        const float yaw = element->GetGrabRotation(owner, reversed);
        _reverseElementRotation = reversed;
        if (_rotationSource) _rotationSource->SetRotation(yaw);
        // A swing pole reports its arrival once t passes 0.75, before he is there; arrivedEarly
        // keeps the event from being raised a second time at the end.
        if (swing && t > kSwingEarlyArrival && !arrivedEarly) {
            arrivedEarly = true;
            _arriveAtElementEvent.Invoke(element);
            if (run != _run) co_return;
        }
        co_await engine::WaitFixedStep{};
        // Checked after the wait, since a cancel can come while the routine is suspended. The end
        // test follows, so the final position is held for one step before arrival.
        if (run != _run) co_return;
        if (t >= 1) break;
    }

    element = currentElement();
    if (element == nullptr) co_return;
    _timeOnElement = 0;
    _currentCameraRotation = aimYaw;
    if (_movementSource) _movementSource->SetMovement({0, 0, 0});
    _onElement = true;
    if (!arrivedEarly) {
        _arriveAtElementEvent.Invoke(element);
        if (run != _run) co_return;
    }
    // The claim is made on arrival and not when the target is chosen, so another actor may hold
    // the element if this leap is broken off; FreeElement checks for that.
    element->Occupy(actor());
    // Cleared before the drop below, which cancels the current motion and would otherwise stop
    // this routine from within itself.
    _currentMotionRoutine = {};
    if (landing) DropOffElement();
}

void Actor_FreeRunning::CreateRequests(float yaw) {
    Actor_Movement* mover = _movement.Get();
    if (mover == nullptr) return;
    // Makes only the requests that are missing, and an existing rotation request just gets the new
    // yaw. The movement request stays at zero throughout, since the leap moves him through his
    // transform. The groups receive plain pointers; the requests are owned here.
    if (!_movementSource) {
        _movementSource =
            std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::FreeRunning,
                                             MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
    }
    if (!_gravityFreeze) {
        _gravityFreeze = std::make_unique<GravityFreeze>(kTag);
        mover->gravityFreezeGroup().AddGravityFreeze(_gravityFreeze.get());
    }
    if (!_rotationSource) {
        _rotationSource =
            std::make_unique<RotationSource>(yaw, RotationPriorityLevel::FreeRunning, kTag, kYawSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    } else {
        _rotationSource->SetRotation(yaw);
    }
}

void Actor_FreeRunning::CancelCurrentMotionRoutine() {
    // Raised even when no handle is held, so a routine that is running right now and called out to
    // this point notices the cancel when control returns to it.
    ++_run;
    const engine::RoutineHandle routine = std::exchange(_currentMotionRoutine, {});
    if (engine::Routines::IsRunning(routine)) StopRoutine(routine);
    // A leap stopped while it waited for the launch must not keep holding the hero at the pole.
    _waitingForSwingPoleLaunch = false;
    _movementSource.reset();
    _gravityFreeze.reset();
    _rotationSource.reset();
}

// ---- holding the pose ---------------------------------------------------------------------------------

void Actor_FreeRunning::FreezeMovement() {
    Actor_Movement* mover = _movement.Get();
    if (mover == nullptr) return;
    // The mover switches the colliders back on at every fixed step unless a disabler is held.
    if (!_colliderDisabler) _colliderDisabler = mover->colliders().AddDisabler(kTag);
    if (CustomCharacterController* controller = mover->customCharacterController()) {
        controller->DisableSnapToGround();
        controller->DisableColliders();
        // Repeated in every frame of the run, so no fall speed is left over for the moment he lets
        // go.
        controller->SetFallSpeed(0);
    }
}

void Actor_FreeRunning::ReleaseBody() {
    // His own disabler has to go before collidersEnabled is asked below, or it would itself keep
    // the colliders off.
    _colliderDisabler.reset();
    Actor_Movement* mover = _movement.Get();
    CustomCharacterController* controller = mover ? mover->customCharacterController() : nullptr;
    if (controller == nullptr) return;
    controller->EnableSnapToGround();
    // Another party's disabler (a teleport) keeps them off.
    if (mover->collidersEnabled()) controller->EnableColliders();
}

void Actor_FreeRunning::SnapToCurrentElement() {
    // Stays null in mid-leap, when the routine alone sets the position.
    const FreeRunElement* element = nullptr;
    if (_onElement)
        element = currentElement();
    else if (_waitingForSwingPoleLaunch)
        element = _elementJumpedOffOf.Get();
    Actor* owner = actor();
    if (element && owner) {
        owner->transform().SetPosition(element->GetGrabPosition());
        if (Actor_Animation_Fighter* animation = _fighterAnimation.Get()) animation->SnapMesh();
        // The reversed flag is dropped on purpose: the facing stored by the leap goes on deciding
        // which exit of a swing pole is used.
        bool discarded = false;
        const float yaw = element->GetGrabRotation(owner, discarded);
        if (_rotationSource) _rotationSource->SetRotation(yaw);
        _currentCameraRotation = element->GetCameraRotation(owner);
    }
    if (freeRunning() && _rotationSource)
        if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(_rotationSource->rotation());
}

void Actor_FreeRunning::AdjustCamera() {
    const Actor* owner = actor();
    if (owner == nullptr) return;
    const float dt = engine::Time::fixedDeltaTime();
    // At yaw 0 with the actor at the origin the aim is (0, 4, -10).
    const Vector3 aim = owner->transform().position() +
                        engine::math::YawRotation(_currentCameraRotation) * Vector3(0, 0, -kCameraDistance) +
                        Vector3(0, kCameraHeight, 0);
    CameraSource& camera = *_cameraSource;
    // Each step closes a share of the gap: at 0.02 s it is 0.2, so 10 m shrinks to 8 m and then
    // 6.4 m. The clamp prevents overshooting when a step exceeds 0.1 s.
    camera.position += (aim - camera.position) * engine::math::Clamp01(kCameraRate * dt);
    camera.rotation = engine::math::Slerp(
        camera.rotation, engine::math::Euler(kCameraPitch, _currentCameraRotation, 0), kCameraRate * dt);
}

// ---- leaving
// ------------------------------------------------------------------------------------------------

void Actor_FreeRunning::FreeElement(FreeRunElement* element) {
    // Another actor who reached it first keeps it.
    if (element && (!element->occupied() || element->occupiedActor() == actor())) element->Leave();
}

void Actor_FreeRunning::LeaveElement() {
    // Kept in a local for the event below. Listeners run after the body and the requests are
    // released but while _currentElement is still set; it is cleared only afterwards.
    FreeRunElement* element = currentElement();
    FreeElement(element);
    _onElement = false;
    ReleaseBody();
    CancelCurrentMotionRoutine();
    _leaveElementEvent.Invoke(element);
    _currentElement = nullptr;
    _reverseElementRotation = false;
    _timeOnElement = 0;
}

void Actor_FreeRunning::FadeOutCamera() {
    // The move empties _cameraSource at once, so AdjustCamera stops steering it and a new run can
    // create its own camera while this one fades.
    if (std::shared_ptr<CameraSource> camera = std::move(_cameraSource))
        camera->TransitionOut(kCameraFadeSeconds, Corvo::Common::Utility::EaseInOut());
}

void Actor_FreeRunning::Reset(bool fadeCamera) {
    ReleaseBody();
    // Unlike DropOffElement, this raises the drop event only when there is an element. The leave
    // event inside LeaveElement is raised either way, with null if he held nothing.
    if (FreeRunElement* element = currentElement()) _dropEvent.Invoke(element);
    LeaveElement();
    // LeaveElement has already cancelled once; this also ends a motion that a listener of its
    // event may have started.
    CancelCurrentMotionRoutine();
    if (fadeCamera) {
        FadeOutCamera();
    } else if (std::shared_ptr<CameraSource> camera = std::move(_cameraSource)) {
        // Death and a failed or quit mission remove the camera without a transition; only
        // TerminateBehaviour asks for the fade.
        camera->Destroy();
    }
    _beginButtonPrompt.reset();
    _jumpOffButtonPrompt.reset();
}

void Actor_FreeRunning::DieReceived(DamageInfo /*damageInfo*/) {
    Reset(false);
}

void Actor_FreeRunning::MissionFailReceived(MissionData* /*mission*/) {
    Reset(false);
}

void Actor_FreeRunning::MissionQuitReceived(MissionData* /*mission*/) {
    Reset(false);
}

// ---- input
// ------------------------------------------------------------------------------------------------------

bool Actor_FreeRunning::JumpPressed() const {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    // Without a character action set the button counts as not pressed.
    return character && character->jump.onDown();
}

bool Actor_FreeRunning::DodgePressed() const {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    return character && character->dodge.onDown();
}
