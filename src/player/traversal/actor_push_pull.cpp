/*
 * Lets the hero take hold of a crate and push or pull it. While his hands are free, each update
 * searches for the nearest usable grab point and keeps a button prompt on it; a press turns that
 * result into a hold. During the hold a zero movement request and a yaw request pin him,
 * AlignToBox places him against the crate, and CheckPush turns the stick into crate moves. The
 * search and the hold share _closestGrabPoint, so the search must rest while a crate is held.
 * Releases go through StopGrab, which undoes what StartGrab set up.
 */
#include "player/traversal/actor_push_pull.h"

#include <cmath>
#include <utility>

#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/runtime/time.h"
#include "player/actor/actor.h"
#include "player/actor/actor_teleport.h"
#include "player/camera/actor_camera2.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "player/multiplayer/actor_multiplayer_tether.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/button_prompt.h"
#include "story/missions/missions.h"

namespace {

using engine::Vector3;

constexpr const char* kGrabButton = "Character.AlienAbility1";
constexpr float kTimeSinceGrabCap = 10;  // seconds
constexpr float kDegenerate = 1e-5f;     // metres below which a ground direction has none
constexpr size_t kTypicalHits = 16;

// The unit ground-plane direction of `v`; zero when it has (almost) no ground length.
Vector3 GroundDirection(const Vector3& v) {
    const Vector3 ground(v.x, 0, v.z);
    const float length = glm::length(ground);
    return length > kDegenerate ? ground / length : Vector3(0, 0, 0);
}

// The crate a collider belongs to: crates keep their collider on their own object.
PushPullBox* CrateOf(const engine::Collider* collider) {
    return collider ? collider->gameObject().GetComponent<PushPullBox>() : nullptr;
}

}  // namespace

// Both buffers are refilled by physics queries as often as every update, so room is set aside once
// up front.
Actor_PushPull::Actor_PushPull() {
    _nearby.reserve(kTypicalHits);
    _hidden.reserve(kTypicalHits);
}

// Defined here, where the request and prompt types are complete, as destroying them through owning
// pointers requires.
Actor_PushPull::~Actor_PushPull() = default;

// Null both when the search found nothing and when the point's object has since gone.
engine::Transform* Actor_PushPull::closestGrabPoint() const {
    engine::GameObject* point = _closestGrabPoint.Get();
    return point ? &point->transform() : nullptr;
}

// ---- behaviour calls -------------------------------------------------------------------------------

void Actor_PushPull::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _movement = GetBehaviour<Actor_Movement>();
    _input = GetBehaviour<Actor_Input>();
    _cameraRig = GetBehaviour<Actor_Camera2>();
    _buttonPrompts = GetBehaviour<Actor_ButtonPrompt>();
    _healthAndDeath = GetBehaviour<Actor_HealthAndDeath>();
    _teleport = GetBehaviour<Actor_Teleport>();
    _tether = GetBehaviour<Actor_MultiplayerTether>();
    _groundMask = engine::LayerMask::GetMask("Ground");

    // Typed events ignore a repeat subscription, so running this again after a form change adds nothing.
    if (Actor_Teleport* teleport = _teleport.Get()) {
        teleport->teleportStartEvent().AddListener(this, &Actor_PushPull::TeleportReceived);
        teleport->teleportEndEvent().AddListener(this, &Actor_PushPull::TeleportReceived);
    }
    if (Actor_MultiplayerTether* tether = _tether.Get())
        tether->tetherEvent().AddListener(this, &Actor_PushPull::TeleportReceived);
    if (Actor_HealthAndDeath* health = _healthAndDeath.Get())
        health->dieEvent().AddListener(this, &Actor_PushPull::DieReceived);
    // The mission events belong to no actor, so they are subscribed without looking up a sibling
    // first.
    Missions::missionQuitEvent().AddListener(this, &Actor_PushPull::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_PushPull::MissionQuitReceived);
}

void Actor_PushPull::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // A crate destroyed in his hands reads as none: he lets go instead of being held for good.
    if (_holding && !grabbing()) StopGrab();

    // Skipped during a hold, because the search overwrites _closestGrabPoint, which AlignToBox and
    // CheckPush still need. It runs before the input below, so a press acts on this frame's
    // result.
    if (!grabbing()) _hoverBox = GetClosestBox();
    UpdatePrompt();

    if (const InputSystem_Character* character = CharacterActions(_input.Get())) {
        // A button that reads up while the crate is moving does not end the hold, so the hero is
        // not detached in the middle of a move.
        if (character->alienAbility1.onDown()) {
            TryStartGrab();
        } else if (character->alienAbility1.up() && grabbing() && !currentBox()->moving()) {
            StopGrab();
        }
    }

    const float dt = engine::Time::deltaTime();
    // The smoothed value heads for 1 in a push, -1 in a pull and 0 at rest. It is also updated
    // with no crate held, so it eases back to 0 after a release instead of jumping.
    float target = 0;
    if (PushPullBox* box = currentBox()) {
        _timeSinceGrab = engine::math::MoveTowards(_timeSinceGrab, kTimeSinceGrabCap, dt);
        // Aligning comes first, so CheckPush compares the stick with the hero's corrected
        // position.
        AlignToBox();
        CheckPush();
        if (box->moving()) target = _lastMoveType == PushPullBox::MoveType::Push ? 1.0f : -1.0f;
    } else {
        _timeSinceGrab = 0;
    }
    _pushPullValue = engine::math::SmoothDamp(_pushPullValue, target, _pushPullValueVelocity,
                                              kValueSmoothTime, engine::Physics::kInfinity, dt);
    PerformObjectFade();
}

void Actor_PushPull::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    LetGo();
}

// ---- grabbing ----------------------------------------------------------------------------------------

constinit const Gate Actor_PushPull::kGrabGate = [] {
    using enum GateState;
    return Gate({SelectionWheelOpen, GameplayStopped, Dead, Downed, Dodging, Teleporting, Smashing,
                 HoldingHeavy, Interacting, Attacking});
}();

// Asked both for the prompt and at the press, so a prompt is not shown for a grab that would be
// refused. A crate already held is refused, and without a mover the ground test is skipped.
bool Actor_PushPull::CanGrab(const PushPullBox* box) const {
    if (box == nullptr || box->grabbed()) return false;
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    return GateAllows(kGrabGate);
}

// Returns the crate owning the nearest usable grab point and leaves that point in
// _closestGrabPoint, or clears it when there is none. Points are compared, not crates: with points
// of crate A at 1.2 and 0.9 and one of crate B at 1.0, A wins through 0.9. The radius only selects
// colliders; a point's own distance is not tested against it here.
PushPullBox* Actor_PushPull::GetClosestBox() {
    _closestGrabPoint = nullptr;
    const Actor* owner = actor();
    if (owner == nullptr) return nullptr;
    const Vector3 from = owner->transform().position();
    engine::Physics::OverlapSphere(from, kGrabRadius, _nearby, _groundMask);
    PushPullBox* closest = nullptr;
    float best = engine::Physics::kInfinity;
    for (const engine::Collider* collider : _nearby) {
        PushPullBox* box = CrateOf(collider);
        // Crates share the ground layer with other geometry, so many hits may carry no crate.
        if (box == nullptr) continue;
        for (const engine::Ref<engine::GameObject>& point : box->grabPoints()) {
            const engine::GameObject* live = point.Get();
            if (live == nullptr || !box->CanGrabPoint(live->transform(), from)) continue;
            const float distance = glm::distance(live->transform().position(), from);
            // On equal distances the point found first stays.
            if (distance >= best) continue;
            best = distance;
            _closestGrabPoint = point;
            closest = box;
        }
    }
    return closest;
}

// The prompt exists just as long as a grab is possible. One already shown is moved to the current
// point rather than rebuilt, so going from one crate to the next keeps the same prompt object.
void Actor_PushPull::UpdatePrompt() {
    Actor_ButtonPrompt* prompts = _buttonPrompts.Get();
    if (prompts == nullptr) return;
    const engine::Transform* point = closestGrabPoint();
    if (grabbing() || point == nullptr || !CanGrab(hoverBox())) {
        _grabButtonPrompt.reset();
        return;
    }
    if (_grabButtonPrompt) {
        _grabButtonPrompt->UpdatePosition(point->position());
        return;
    }
    _grabButtonPrompt = std::make_unique<ButtonPrompt>(kPromptTag, ButtonPromptPriorityLevel::PushPull,
                                                       kGrabButton, point->position(), false, false);
    // The prompt list gets a plain pointer; ownership stays with _grabButtonPrompt.
    prompts->AddButtonPrompt(_grabButtonPrompt.get());
}

void Actor_PushPull::TryStartGrab() {
    PushPullBox* box = hoverBox();
    if (!CanGrab(box)) return;
    // The press is reported while the prompt still exists; UpdatePrompt drops it on the next
    // update, when it sees the hold.
    if (_grabButtonPrompt) _grabButtonPrompt->ButtonPressed();
    StartGrab(box);
}

// Requires that the stored grab point belongs to `box`, since the hold is aligned to that point.
// If not, it logs an error and changes nothing.
void Actor_PushPull::StartGrab(PushPullBox* box) {
    const engine::GameObject* point = _closestGrabPoint.Get();
    bool pointOfBox = false;
    if (box && point)
        for (const engine::Ref<engine::GameObject>& candidate : box->grabPoints())
            pointOfBox = pointOfBox || candidate.Get() == point;
    if (!pointOfBox) {
        engine::Log::Error(
            "Actor_PushPull on \"{}\": a grab was asked for {} without a grab point found for it; nothing "
            "is held. Grab the crate the search found (TryStartGrab).",
            gameObject().name(), box ? "a crate" : "no crate");
        return;
    }
    // Cleared up front because without a mover no new requests are made below, and old ones must
    // not linger.
    _movementSource.reset();
    _rotationSource.reset();
    _currentBox = box;
    _holding = true;
    box->Grab();
    if (Actor_Movement* mover = _movement.Get()) {
        // Ground snapping stays off for the whole hold; StopGrab turns it back on.
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->DisableSnapToGround();
        // A zero Override request keeps ordinary movement from carrying the hero off while
        // AlignToBox sets his position directly.
        _movementSource =
            std::make_unique<MovementSource>(Vector3(0, 0, 0), nullptr, MovementPriorityLevel::PushPull,
                                             MovementSource::MotionType::Override, kTag);
        mover->movementGroup().AddMovementSource(_movementSource.get());
        // The grab point's own yaw is only the starting value; AlignToBox replaces it with the
        // direction to the crate.
        _rotationSource = std::make_unique<RotationSource>(
            point->transform().eulerAngles().y, RotationPriorityLevel::PushPull, kTag, kYawSmoothing);
        mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
    }
    // Raised last, so listeners find the crate, the flag and the requests already in place.
    _grabBoxEvent.Invoke();
}

// Decides by _holding rather than by the crate, so a crate destroyed during the hold still gets
// the snap restored and the release event raised. The flag is cleared before either, which makes a
// repeated call from a listener return early.
void Actor_PushPull::StopGrab() {
    _closestGrabPoint = nullptr;
    _movementSource.reset();
    _rotationSource.reset();
    // Nothing held, nothing to let go: a teleport, death or mission end leaves the controller to
    // whoever switched it (a teleport turns the snap off before its end event) and raises nothing.
    if (!std::exchange(_holding, false)) return;
    if (Actor_Movement* mover = _movement.Get())
        if (CustomCharacterController* controller = mover->customCharacterController())
            controller->EnableSnapToGround();
    if (PushPullBox* box = currentBox()) box->Release();
    _currentBox = nullptr;
    _releaseBoxEvent.Invoke();
}

// For endings that may also come with no crate held: the prompt goes at once instead of waiting
// for the next update.
void Actor_PushPull::LetGo() {
    StopGrab();
    _grabButtonPrompt.reset();
}

void Actor_PushPull::DieReceived(DamageInfo /*damageInfo*/) {
    LetGo();
}

void Actor_PushPull::MissionQuitReceived(MissionData* /*mission*/) {
    LetGo();
}

// ---- holding -------------------------------------------------------------------------------------------

void Actor_PushPull::AlignToBox() {
    const PushPullBox* box = currentBox();
    const engine::Transform* point = closestGrabPoint();
    Actor* owner = actor();
    if (box == nullptr || point == nullptr || owner == nullptr) return;
    const Vector3 grab = point->position();
    const Vector3 u = GroundDirection(box->transform().position() - grab);
    // Yaw is measured from +z towards +x, so a crate lying along +x gives 90 degrees.
    const float yaw = std::atan2(u.x, u.z) * engine::math::kRad2Deg;
    if (_rotationSource) _rotationSource->SetRotation(yaw);
    if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(yaw);

    const float extra = _alignmentCurve.Evaluate(std::fabs(box->moveTimer()));
    // The curve shifts him along that line during a move. With the crate towards +x, the grab
    // point at x = 2 and a curve value of 0.1, he stands at 2.1 minus kStandOff in a push and 1.9
    // minus kStandOff in a pull.
    const float along = _lastMoveType == PushPullBox::MoveType::Push ? extra : -extra;
    const Vector3 ground = Vector3(grab.x, 0, grab.z) - u * kStandOff + u * along;
    const Vector3 feet = owner->transform().position();
    owner->transform().SetPosition({ground.x, feet.y, ground.z});
}

void Actor_PushPull::CheckPush() {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    PushPullBox* box = currentBox();
    const engine::Transform* point = closestGrabPoint();
    const Actor* owner = actor();
    if (character == nullptr || box == nullptr || point == nullptr || owner == nullptr) return;
    const engine::Vector2 stick = character->moveAxis.axis();
    if (glm::length(stick) <= kStickThreshold || !CanPush()) return;

    Vector3 world(stick.x, 0, stick.y);
    // Makes the stick relative to the camera: with the pivot at yaw 90, pushing forward (0, 1)
    // becomes world +x. Without a rig or pivot the stick is read along the world axes.
    if (const Actor_Camera2* rig = _cameraRig.Get())
        if (const engine::Transform* pivot = rig->yawRotator()) world = pivot->rotation() * world;
    const engine::Vector2Int direction = box->WorldDirectionToPushDirection(world, *point);
    // Below 90 degrees between the stick and the way back to the hero (or no way at all) is a pull.
    const Vector3 toHero = owner->transform().position() - box->transform().position();
    const bool degenerate = glm::length(world) <= 0 || glm::length(toHero) <= 0;
    // With the hero at x = 0 and the crate at x = 2, the way back is (-2, 0, 0). A stick along +x
    // gives a dot product of -2, a push; along -x it gives 2, a pull. Exactly sideways counts as a
    // push.
    _lastMoveType =
        degenerate || glm::dot(world, toHero) > 0 ? PushPullBox::MoveType::Pull : PushPullBox::MoveType::Push;
    if (direction == engine::Vector2Int(0, 0)) return;
    // The event follows only a move the crate accepted; a refused one passes silently.
    if (box->TryMove(direction, _lastMoveType)) _moveBoxEvent.Invoke(_lastMoveType);
}

// ---- the fade --------------------------------------------------------------------------------------------

void Actor_PushPull::PerformObjectFade() {
    const Actor* owner = actor();
    const Actor_Camera2* rig = _cameraRig.Get();
    const engine::Camera* camera = rig ? rig->camera() : nullptr;
    if (owner == nullptr || camera == nullptr) return;
    const Vector3 from = owner->transform().position() + Vector3(0, kFadeRayHeight, 0);
    const Vector3 toCamera = camera->transform().position() - from;
    const float distance = glm::length(toCamera);
    // Avoids dividing by zero when the camera sits exactly on the ray's start.
    if (distance <= 0) return;
    // The ray ends at the camera, so crates behind it are left alone.
    engine::Physics::RaycastAll(from, toCamera / distance, _hidden, distance, _groundMask);
    for (const engine::RaycastHit& hit : _hidden)
        if (PushPullBox* box = CrateOf(hit.collider)) box->SetTransparent();
}
