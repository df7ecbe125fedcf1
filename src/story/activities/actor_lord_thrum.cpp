/*
 * Runs Lord Thrum's special states: a trance that ends in a teleport, a teleport pause, dancing
 * across a queue of tiles, and holding a cart edge to push or pull it. Each state steers him by
 * placing movement and rotation requests in the movement behaviour's groups, and owns those
 * requests, so dropping them hands control back. Trance, pause and dance are routines that wait
 * over frames, while the cart is driven from UpdateBehaviour. The states guard each other through
 * _inTrance and CanGrab: a trance or pause lets go of the cart, and no grab starts during a
 * trance, pause or dance.
 */
#include "story/activities/actor_lord_thrum.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/time.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/extension_functions.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/activities/thrum_push_cart.h"
#include "story/activities/thrum_puzzle.h"
#include "story/activities/thrum_tiles.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/button_prompt.h"

namespace {

using Corvo::Common::Utility::ExtensionFunctions;
using engine::Vector3;

constexpr const char* kGrabButton = "Character.AlienAbility1";
constexpr const char* kGrabPromptTag = "Thrum Grab";
constexpr const char* kCartTag = "PushPull Cart";
constexpr const char* kTranceTag = "Trance Tile";
constexpr const char* kBoogieTag = "Boogie Tile";
constexpr float kCartYawSmoothing = 14;  // hundredths of a second
constexpr float kYawSmoothing = 10;
// Has to stay at or above kPushDelay: CanPush compares the capped time with that delay, so a lower
// cap would keep him from ever pushing.
constexpr float kTimeSinceGrabCap = 10;  // seconds
constexpr size_t kTypicalHits = 16;

Vector3 Ground(const Vector3& v) {
    return {v.x, 0, v.z};
}

// The angle between the ground-plane parts of two directions, degrees; 0 when either has none.
float GroundAngle(const Vector3& a, const Vector3& b) {
    const Vector3 ga = Ground(a), gb = Ground(b);
    const float la = glm::length(ga), lb = glm::length(gb);
    if (la <= 0 || lb <= 0) return 0;
    // Rounding can put the quotient just past 1 for parallel directions, and acos would then
    // return NaN.
    const float cosine = std::clamp(glm::dot(ga, gb) / (la * lb), -1.0f, 1.0f);
    return std::acos(cosine) * engine::math::kRad2Deg;
}

}  // namespace

Actor_LordThrum::Actor_LordThrum() {
    _nearby.reserve(kTypicalHits);
}

Actor_LordThrum::~Actor_LordThrum() = default;

// Stores the two objects without linking them. The sparks are hung on the wrist in
// AssignActorReferences, so this has to be called before that.
void Actor_LordThrum::SetSparks(engine::Transform* sparks, engine::Transform* wristBone) {
    _veyranSparks = sparks ? &sparks->gameObject() : nullptr;
    _wristBone = wristBone ? &wristBone->gameObject() : nullptr;
}

void Actor_LordThrum::SetTranceParticles(engine::Transform* particles) {
    _tranceParticles = particles ? &particles->gameObject() : nullptr;
}

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_LordThrum::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _cameraOld = GetBehaviour<Actor_Camera>();
    _camera = GetBehaviour<Actor_Camera2>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
    _interaction = GetBehaviour<Actor_Interaction>();
    // GetClosestPushCartEdge searches with this mask, so a cart edge's collider must be on the
    // "Ground" layer to be found.
    _groundMask = engine::LayerMask::GetMask("Ground");
    engine::GameObject* sparks = _veyranSparks.Get();
    engine::GameObject* wrist = _wristBone.Get();
    if (sparks && wrist) sparks->transform().SetParent(&wrist->transform(), false);
    ShowTranceParticles(false);
}

void Actor_LordThrum::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _canAcceptNewBoogieTiles = true;
}

engine::Transform* Actor_LordThrum::YawRotator() const {
    // The newer camera's heading when it has one, else the older camera's.
    engine::Transform* rotator = nullptr;
    if (const Actor_Camera* old = _cameraOld.Get()) rotator = old->yawRotator();
    if (const Actor_Camera2* rig = _camera.Get())
        if (engine::Transform* newer = rig->yawRotator()) rotator = newer;
    return rotator;
}

void Actor_LordThrum::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // An edge destroyed in his hands reads as none: the hold's requests go with it.
    if (_pushCartMovementSource && !grabbing()) StopGrab();

    // Without character input neither the prompt nor the grab changes, but a cart already held is
    // still followed below.
    if (const InputSystem_Character* character = CharacterActions(_input.Get())) {
        Thrum_PushCartEdge* edge = GetClosestPushCartEdge();
        if (edge && CanGrab(edge) && !grabbing()) {
            // The prompt is created once and then moved, so it follows the closest edge when that
            // changes from one frame to the next.
            if (_grabButtonPrompt) {
                _grabButtonPrompt->UpdatePosition(edge->transform().position());
            } else if (Actor_ButtonPrompt* prompts = _buttonPrompt.Get()) {
                _grabButtonPrompt =
                    std::make_unique<ButtonPrompt>(kGrabPromptTag, ButtonPromptPriorityLevel::PushPull,
                                                   kGrabButton, edge->transform().position(), false, false);
                prompts->AddButtonPrompt(_grabButtonPrompt.get());
            }
        } else {
            CleanGrabButtonPrompt();
        }
        // The cart is held for as long as the button is: the press starts the grab, and the first
        // update that finds the button up ends it.
        if (character->alienAbility1.onDown()) {
            TryStartGrab(edge);
        } else if (!character->alienAbility1.down() && grabbing()) {
            StopGrab();
        }
    }

    const float dt = engine::Time::deltaTime();
    float target = 0;
    // Read again after the input step, so an edge grabbed in this update is aligned and timed at
    // once, and one just released is not touched.
    if (Thrum_PushCartEdge* held = currentPushCartEdge()) {
        _timeSinceGrab = std::min(_timeSinceGrab + dt, kTimeSinceGrabCap);
        AlignToPushCart();
        CheckPush();
        // CheckPush has to run first, as it sets the edge's state for this frame. The target is 1
        // for pushing, -1 for pulling and 0 for holding still.
        target = held->pushing() ? 1.0f : held->pulling() ? -1.0f : 0.0f;
    } else {
        _timeSinceGrab = 0;
    }
    // Runs without a hold too, so the value eases back to 0 after a release instead of jumping.
    // The velocity member carries the motion from frame to frame.
    _pushPullValue = engine::math::SmoothDamp(_pushPullValue, target, _pushPullValueVelocity,
                                              kValueSmoothTime, std::numeric_limits<float>::infinity(), dt);
}

// The stop calls raise their exit and release events whether or not anything was running, so
// listeners must accept an exit that had no matching enter.
void Actor_LordThrum::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    StopTrance();
    StopGrab();
    StopBoogieing();
    CleanGrabButtonPrompt();
}

// ---- trance and teleport pause -------------------------------------------------------------------

Actor_LordThrum::Hold Actor_LordThrum::HoldStill() {
    // The caller owns both requests through the returned Hold, and he stands still until it is
    // cleared or destroyed. Without a movement behaviour or an actor it comes back empty, and the
    // routine still runs its full time.
    Hold hold;
    Actor_Movement* mover = _movement.Get();
    const Actor* owner = actor();
    if (!mover || !owner) return hold;
    // A zero movement of type Override takes the place of the player's input; the rotation request
    // below fixes the heading he has at this moment.
    hold.movement =
        std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::DanceTrance,
                                         MovementSource::MotionType::Override, kTranceTag);
    mover->movementGroup().AddMovementSource(hold.movement.get());
    hold.rotation = std::make_unique<RotationSource>(
        owner->transform().eulerAngles().y, RotationPriorityLevel::DanceTrance, kTranceTag, kYawSmoothing);
    mover->yawRotationGroup().AddRotationSource(hold.rotation.get());
    return hold;
}

void Actor_LordThrum::ShowTranceParticles(bool show) {
    if (engine::GameObject* particles = _tranceParticles.Get()) particles->SetActive(show);
}

// The flag is shared with StartTeleport, so a trance is ignored during a teleport pause and the
// other way round.
void Actor_LordThrum::StartTrance() {
    if (!_inTrance) BeginHold(_currentTranceRoutine, TranceRoutine());
}

// Shared start of trance and teleport pause; the handle says which of the two routines is meant.
// The flag is set before StopGrab raises its release event, so a listener there can't start a new
// grab: CanGrab already refuses.
void Actor_LordThrum::BeginHold(engine::RoutineHandle& handle, engine::Routine routine) {
    _enterTranceEvent.Invoke();
    _inTrance = true;
    StopGrab();
    if (engine::Routines::IsRunning(handle)) StopRoutine(handle);
    handle = StartRoutine(std::move(routine));
}

engine::Routine Actor_LordThrum::TranceRoutine() {
    for (const Corvo::Common::GameEvents::GameEventTrigger& trigger : _triggersOnTrance)
        trigger.Trigger(true);
    ShowTranceParticles(true);
    // Lives in the routine's frame, so stopping the routine from outside also releases him.
    Hold hold = HoldStill();
    co_await engine::WaitSeconds{kTranceSeconds};

    // Looked up after the wait, so the room that is current when the trance ends decides where he
    // goes.
    const ThrumPuzzle* room = ThrumPuzzle::current();
    engine::Transform* reset = room ? room->resetPoint() : nullptr;
    const GlobalReferences* globals = GlobalReferences::instance();
    if (reset && globals) {
        Corvo::Common::GameEvents::GameEventTrigger send(globals->teleportPlayerToObjectEvent);
        send.objects.push_back({"PositionObject", &reset->gameObject()});
        send.Trigger(false);
    } else {
        _noResetPoint.Error(
            "Actor_LordThrum on \"{}\": the trance ends without a reset point ({}); he stays where he is. "
            "Give the "
            "puzzle room a reset point.",
            gameObject().name(), room ? "the current room has none" : "no room is current");
    }
    // He stays held for one more frame after the teleport event is sent, and is released only
    // then.
    co_await engine::NextFrame{};

    hold = {};
    ShowTranceParticles(false);
    _currentTranceRoutine = {};  // ended by itself: StopTrance has nothing to stop
    StopTrance();
}

void Actor_LordThrum::StopTrance() {
    // From outside (termination) the routine is stopped, and the requests in its frame go with it.
    if (engine::Routines::IsRunning(_currentTranceRoutine)) {
        StopRoutine(_currentTranceRoutine);
        ShowTranceParticles(false);
    }
    // Raised while _inTrance is still set, so a StartTrance or StartTeleport called by a listener
    // here is ignored.
    _exitTranceEvent.Invoke();
    _inTrance = false;
    _currentTranceRoutine = {};
}

void Actor_LordThrum::StartTeleport() {
    if (!_inTrance) BeginHold(_currentTeleportRoutine, TeleportRoutine());
}

// Moves him nowhere itself: it holds him still for kTeleportSeconds and then reports the exit.
engine::Routine Actor_LordThrum::TeleportRoutine() {
    Hold hold = HoldStill();
    co_await engine::WaitSeconds{kTeleportSeconds};
    hold = {};
    // Cleared first, so that StopTeleport finds nothing running and does not stop the routine it
    // is called from.
    _currentTeleportRoutine = {};
    StopTeleport();
}

void Actor_LordThrum::StopTeleport() {
    if (engine::Routines::IsRunning(_currentTeleportRoutine)) StopRoutine(_currentTeleportRoutine);
    _exitTranceEvent.Invoke();
    _inTrance = false;
    _currentTeleportRoutine = {};
}

// ---- dancing ----------------------------------------------------------------------------------------

void Actor_LordThrum::AddToBoogieTileQueue(Thrum_BoogieTile* tile) {
    // Tiles are refused while he walks to a tile's centre, so those he merely crosses on the way
    // don't join the queue.
    if (!tile || !_canAcceptNewBoogieTiles) return;
    for (const engine::Ref<Thrum_BoogieTile>& queued : _boogieTileQueue)
        if (queued.Get() == tile) return;
    _boogieTileQueue.emplace_back(tile);
    // With a dance under way the tile just waits; the running routine starts the next one when its
    // step ends. The tile being danced stays queued until then, so touching it again adds nothing.
    if (!engine::Routines::IsRunning(_currentBoogieRoutine)) StartBoogieing(tile);
}

// Runs once for each tile, so a chain of three raises the enter event three times, while the exit
// event comes once, from StopBoogieing when the queue has run out.
void Actor_LordThrum::StartBoogieing(Thrum_BoogieTile* tile) {
    if (engine::Routines::IsRunning(_currentBoogieRoutine)) StopRoutine(_currentBoogieRoutine);
    _currentBoogieRoutine = StartRoutine(BoogieRoutine(tile));
    _enterTranceEvent.Invoke();
}

void Actor_LordThrum::StopBoogieing() {
    _boogieTileQueue.clear();
    if (engine::Routines::IsRunning(_currentBoogieRoutine)) StopRoutine(_currentBoogieRoutine);
    _currentBoogieRoutine = {};
    _exitTranceEvent.Invoke();
    // A routine stopped on its way to the centre has left this false; without the reset no tile
    // would be accepted again.
    _canAcceptNewBoogieTiles = true;
}

// Dances one tile in two timed parts, first to its centre and then a step along its forward
// direction, and then hands over to the next in the queue. The tile is held as a reference that
// reads as none once destroyed, so it is fetched again after the waits.
engine::Routine Actor_LordThrum::BoogieRoutine(engine::Ref<Thrum_BoogieTile> tile) {
    _canAcceptNewBoogieTiles = false;
    const Actor* owner = actor();
    Thrum_BoogieTile* live = tile.Get();
    std::unique_ptr<MovementSource> movement;
    std::unique_ptr<RotationSource> rotation;
    float distance = 0;
    if (owner && live) {
        // Height is left out: from (0, 0, 0) to a tile at (3, 1, 4) the offset is (3, 0, 4), the
        // distance 5 and the direction (0.6, 0, 0.8).
        const Vector3 offset = Ground(live->transform().position() - owner->transform().position());
        distance = glm::length(offset);
        const Vector3 u = distance > 0 ? offset / distance : Vector3(0, 0, 0);
        // Close to the centre the offset is too short to give a steady direction, so he takes the
        // tile's own heading.
        const float heading = distance < kCentred
                                  ? live->transform().eulerAngles().y
                                  : ExtensionFunctions::AngleInDegrees(ExtensionFunctions::XZ(u));
        if (Actor_Movement* mover = _movement.Get()) {
            movement =
                std::make_unique<MovementSource>(u * kCentreSpeed, nullptr, MovementPriorityLevel::Boogieing,
                                                 MovementSource::MotionType::Override, kBoogieTag);
            mover->movementGroup().AddMovementSource(movement.get());
            rotation = std::make_unique<RotationSource>(heading, RotationPriorityLevel::Boogieing, kBoogieTag,
                                                        kYawSmoothing);
            mover->yawRotationGroup().AddRotationSource(rotation.get());
        }
    }

    // To the centre: d / 6 seconds, or the next frame when he stands on it.
    for (float fraction = 0; fraction < 1;) {
        co_await engine::NextFrame{};
        const float dt = engine::Time::deltaTime();
        // Adds the share of the way covered in this frame: 3 units at speed 6 with frames of 0.1 s
        // add 0.2 each, so five frames. A distance of 0 adds 1 at once, which also avoids dividing
        // by zero.
        fraction += distance > 0 ? dt / distance * kCentreSpeed : 1;
    }

    // Tiles touched from here on are danced after this one.
    _canAcceptNewBoogieTiles = true;
    if (Thrum_BoogieTile* now = tile.Get()) {
        if (movement) movement->SetMovement(Ground(now->transform().forward()) * kStepSpeed);
        if (rotation) rotation->SetRotation(now->transform().eulerAngles().y);
    }
    // The step lasts kStepLength / kStepSpeed seconds. It is timed, not measured, so it ends even
    // if something blocks him.
    for (float fraction = 0; fraction < 1;) {
        co_await engine::NextFrame{};
        fraction += engine::Time::deltaTime() / kStepLength * kStepSpeed;
    }

    // Dropped before the next tile starts, so the requests of two steps, which share one priority,
    // never stand side by side.
    movement.reset();
    rotation.reset();
    for (auto it = _boogieTileQueue.begin(); it != _boogieTileQueue.end(); ++it)
        if (it->Get() == tile.Get()) {
            _boogieTileQueue.erase(it);
            break;
        }
    _currentBoogieRoutine = {};  // the next step replaces this one, which only returns after
    // A tile destroyed while queued reads as none and is dropped with the others' turn.
    while (!_boogieTileQueue.empty() && !_boogieTileQueue.front().Get())
        _boogieTileQueue.erase(_boogieTileQueue.begin());
    if (_boogieTileQueue.empty())
        StopBoogieing();
    else
        StartBoogieing(_boogieTileQueue.front().Get());
}

// ---- the cart --------------------------------------------------------------------------------------------

Thrum_PushCartEdge* Actor_LordThrum::GetClosestPushCartEdge() {
    const Actor* owner = actor();
    if (!owner) return nullptr;
    const Vector3 from = owner->transform().position();
    // _nearby is a member so that its memory is reused, as this search runs on every update with
    // character input.
    engine::Physics::OverlapSphere(from, kGrabRadius, _nearby, _groundMask);
    Thrum_PushCartEdge* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Collider* collider : _nearby) {
        auto* edge = collider->gameObject().GetComponent<Thrum_PushCartEdge>();
        if (!edge || !edge->CanBeGrabbed()) continue;
        const float distance = glm::distance(edge->transform().position(), from);
        // Distance is taken to the edge's own position, not to its collider's surface. On a tie
        // the first hit stays, so an edge with several colliders does no harm.
        if (distance >= best) continue;
        best = distance;
        closest = edge;
    }
    return closest;
}

// A missing movement or interaction behaviour counts as no objection; the checks apply only to
// what the actor has.
bool Actor_LordThrum::CanGrab(const Thrum_PushCartEdge* edge) const {
    if (!edge || _inTrance || boogieing()) return false;
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    if (const Actor_Interaction* interaction = _interaction.Get(); interaction && interaction->interacting())
        return false;
    return true;
}

void Actor_LordThrum::TryStartGrab(Thrum_PushCartEdge* edge) {
    if (CanGrab(edge)) StartGrab(edge);
}

// Checks nothing but null, so callers go through CanGrab first, as TryStartGrab does. A null edge
// still drops the requests of an earlier hold, but raises no event.
void Actor_LordThrum::StartGrab(Thrum_PushCartEdge* edge) {
    ClearPushCartSources();
    if (!edge) return;
    _currentPushCartEdge = edge;
    if (Actor_Movement* mover = _movement.Get()) {
        // Stays off for the whole hold; StopGrab switches it on again.
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->DisableSnapToGround();
        // Zero movement keeps the stick from walking him away from the cart. While he holds it,
        // AlignToPushCart sets his position directly.
        _pushCartMovementSource =
            std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::PushPull,
                                             MovementSource::MotionType::Override, kCartTag);
        mover->movementGroup().AddMovementSource(_pushCartMovementSource.get());
        _pushCartRotationSource = std::make_unique<RotationSource>(
            edge->transform().eulerAngles().y, RotationPriorityLevel::PushPull, kCartTag, kCartYawSmoothing);
        mover->yawRotationGroup().AddRotationSource(_pushCartRotationSource.get());
    }
    _grabEvent.Invoke();
}

void Actor_LordThrum::StopGrab() {
    // Only a hold switched the snap off; with nothing held it may be another owner's (a teleport's).
    const bool held = _pushCartMovementSource != nullptr || grabbing();
    if (Actor_Movement* mover = _movement.Get(); mover && held)
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->EnableSnapToGround();
    // The edge must be told to stop before the reference is cleared, or the cart would keep its
    // last push or pull state.
    if (Thrum_PushCartEdge* edge = currentPushCartEdge()) edge->StopPushingAndPulling();
    _currentPushCartEdge = nullptr;
    ClearPushCartSources();
    _releaseEvent.Invoke();
}

void Actor_LordThrum::ClearPushCartSources() {
    _pushCartMovementSource.reset();
    _pushCartRotationSource.reset();
}

void Actor_LordThrum::CleanGrabButtonPrompt() {
    _grabButtonPrompt.reset();
}

void Actor_LordThrum::AlignToPushCart() {
    const Thrum_PushCartEdge* edge = currentPushCartEdge();
    Actor* owner = actor();
    if (!edge || !owner) return;
    const float yaw = edge->transform().eulerAngles().y;
    if (_pushCartRotationSource) _pushCartRotationSource->SetRotation(yaw);
    if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(yaw);
    const Vector3 spot = edge->transform().position();
    const Vector3 feet = owner->transform().position();
    // Puts him on the edge's spot but keeps his own height: with the edge at (2, 0.5, 3) and him
    // at height 1 he goes to (2, 1, 3).
    owner->transform().SetPosition({spot.x, feet.y, spot.z});
}

// The delay keeps a stick already tilted at the moment of the grab from moving the cart at once.
bool Actor_LordThrum::CanPush() const {
    return _timeSinceGrab >= kPushDelay && !_inTrance;
}

void Actor_LordThrum::CheckPush() {
    Thrum_PushCartEdge* edge = currentPushCartEdge();
    if (!edge) return;
    // Cleared on every call, so the cart moves only in frames where the stick asks for it; the
    // early returns below leave it at rest.
    edge->StopPushingAndPulling();
    const InputSystem_Character* character = CharacterActions(_input.Get());
    if (!character) return;
    const engine::Vector2 stick = character->moveAxis.axis();
    if (glm::length(stick) <= kStickThreshold || !CanPush()) return;
    Vector3 world(stick.x, 0, stick.y);
    // The stick is relative to the view, so it is turned by the camera's heading; without a camera
    // it counts as world directions.
    if (const engine::Transform* rotator = YawRotator()) world = rotator->rotation() * world;
    const float angle = GroundAngle(world, edge->transform().forward());
    // With camera and edge both facing +z, stick up gives 0 degrees and pushes, stick down gives
    // 180 and pulls. Angles from kPushAngle to kPullAngle do neither, so a sideways stick can't
    // flip between the two.
    if (angle < kPushAngle)
        edge->StartPushing();
    else if (angle > kPullAngle)
        edge->StartPulling();
}
