/*
 * Runs the lift, carry, throw and drop of a heavy object from one frame update and three routines.
 * UpdateBehaviour finds the throw zone and the liftable in reach, keeps a held object between the
 * hands and turns a press into PickUp or Throw. PickUp, Throw and Drop each stop whatever routine
 * runs, raise a busy flag and start a routine that holds the character still with movement and
 * rotation requests until it ends. _currentPickup links them: it is set early in the lift and
 * cleared once the object is released or put down. Event listeners may remove the object, so it is
 * read again after events and waits.
 */
#include "forms/abilities/actor_heavy_pick_up.h"

#include <algorithm>
#include <cmath>

#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "combat/enemies/actor_enemy.h"
#include "engine/animation/animator.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "engine/scenes/scenes.h"
#include "forms/ability_objects/heavy_pick_up_throw_zone.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "player/actor/actor.h"
#include "player/actor/owner_transform.h"
#include "player/input/action_sets.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "presentation/animation/actor_animation.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/missions/missions.h"

namespace {

constexpr int kTypicalHits = 16;  // colliders around the character at once, reserved up front

}  // namespace

void Actor_HeavyPickUp::SetPickUpCheckPoint(engine::Transform* point) {
    // A null point clears the setting. Resetting the log guard lets the missing-point error be
    // reported again if the new setting turns out to be empty too.
    _pickUpCheckPoint = point ? &point->gameObject() : nullptr;
    _noCheckPoint.Reset();
}

void Actor_HeavyPickUp::SetPickUpSpawnPoint(engine::Transform* point) {
    _pickUpSpawnPoint = point ? &point->gameObject() : nullptr;
    _cannotSpawn.Reset();
}

void Actor_HeavyPickUp::SetHands(engine::Transform* left, engine::Transform* right) {
    _leftHand = left ? &left->gameObject() : nullptr;
    _rightHand = right ? &right->gameObject() : nullptr;
    _noHands.Reset();
}

// ---- The guards -----------------------------------------------------------------------------------

constinit const Gate Actor_HeavyPickUp::kPickUpGate = [] {
    using enum GateState;
    // Being constinit, the gate is built at compile time, so it does not depend on the order in
    // which static objects are initialised. Ground contact and the cooldown are not states of the
    // gate; CanPickUp tests them itself.
    return Gate({HoveringCrate, GrabbingCrate, Dead, GameplayStopped, SelectionWheelOpen, Paused, Interacting,
                 Dodging, Downed, Teleporting, Smashing, Attacking});
}();

bool Actor_HeavyPickUp::CanPickUp() const {
    // A character without a movement sibling counts as grounded.
    if (const Actor_Movement* mover = _movement.Get(); mover && !mover->IsGrounded()) return false;
    // A running lift and an object already held are not tested here. UpdateBehaviour asks only
    // with empty hands and no lift running; another caller has to check those itself.
    if (_dropping || _throwing) return false;
    if (_timeSinceRelease < kReleaseCooldown) return false;
    return GateAllows(kPickUpGate);
}

bool Actor_HeavyPickUp::CanThrow() const {
    if (_pickingUp || _dropping || _throwing) return false;
    const HeavyPickUp* carried = currentPickup();
    return carried && carried->canThrow();
}

// ---- The operations -------------------------------------------------------------------------------

void Actor_HeavyPickUp::PickUp(HeavyPickUp* object, bool spawned) {
    if (!object) {
        engine::Log::Error(
            "Actor_HeavyPickUp on \"{}\": a lift was asked for with no object; nothing is lifted.",
            gameObject().name());
        return;
    }
    StopEverything();
    // The flag goes up before the start so that the lifter already counts as busy, and comes down
    // again if no routine was started, because then no routine would be left to clear it. Throw
    // and Drop follow the same pattern.
    _pickingUp = true;
    _pickUpRoutine = StartRoutine(PickUpRoutine(object, spawned));
    if (!_pickUpRoutine) _pickingUp = false;
}

// CanThrow is not asked here, so that check is the caller's. With empty hands the routine would
// still run its full length and raise its event with a null object.
void Actor_HeavyPickUp::Throw() {
    StopEverything();
    _throwing = true;
    _throwRoutine = StartRoutine(ThrowRoutine());
    if (!_throwRoutine) _throwing = false;
}

void Actor_HeavyPickUp::Drop() {
    StopEverything();
    _dropping = true;
    _dropRoutine = StartRoutine(DropRoutine());
    if (!_dropRoutine) _dropping = false;
}

// Leaves _currentPickup alone: stopping a throw or drop midway does not let go of the object, and
// the next UpdateBehaviour puts it back between the hands. PutDownCarried is the way to stop and
// let go together.
void Actor_HeavyPickUp::StopEverything() {
    for (engine::RoutineHandle* routine : {&_pickUpRoutine, &_dropRoutine, &_throwRoutine}) {
        if (engine::Routines::IsRunning(*routine)) StopRoutine(*routine);
        *routine = {};
    }
    _pickingUp = _dropping = _throwing = false;
    DestroyRequests();
}

void Actor_HeavyPickUp::AddRequests(float yaw) {
    // Old requests go first, so at most one pair exists at a time. Without a movement sibling none
    // are made, which is why _rotationSource has to be tested before use.
    DestroyRequests();
    Actor_Movement* mover = _movement.Get();
    if (!mover) return;
    // A zero vector with Override motion keeps the character in place while the routine runs. This
    // class owns both sources and the movement groups are handed plain pointers, so the sources
    // must stay alive for as long as the request should hold.
    _movementSource = std::make_unique<MovementSource>(engine::Vector3(0, 0, 0), nullptr,
                                                       MovementPriorityLevel::HeavyPickUp,
                                                       MovementSource::MotionType::Override, kRequestTag);
    _rotationSource = std::make_unique<RotationSource>(yaw, RotationPriorityLevel::HeavyPickUp, kRequestTag,
                                                       kTurnSmoothing);
    mover->movementGroup().AddMovementSource(_movementSource.get());
    mover->yawRotationGroup().AddRotationSource(_rotationSource.get());
}

void Actor_HeavyPickUp::DestroyRequests() {
    // Destroying the sources is the whole withdrawal; no separate call takes them out of the
    // groups.
    _movementSource.reset();
    _rotationSource.reset();
}

// ---- The routines ---------------------------------------------------------------------------------

engine::Routine Actor_HeavyPickUp::PickUpRoutine(engine::Ref<HeavyPickUp> object, bool spawned) {
    _pickUpEvent.Invoke(object.Get());
    if (!object) {  // a listener removed it
        StopEverything();
        co_return;
    }
    // Set before the wait, so holding() is true from here on and HoldPoint can already use this
    // object's pivot during the rise.
    _currentPickup = object;
    object->PickUp(actor());
    const float heading = HeadingTo(object->transform().position());
    AddRequests(heading);
    if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(heading);
    // The start is read once. Mixing from the object's current position instead would compound
    // from frame to frame and bend the timing of the rise.
    const engine::Vector3 start = object->transform().position();
    co_await engine::WaitSeconds{kPickUpWait};
    float timer = 0;
    while (true) {
        // The timer runs from 0 to 1 over 0.15 s. At 0.016 s a frame it gains about 0.107, passes
        // 1 on the tenth frame at about 1.07, and the clamp below cuts that back to exactly the
        // hold point.
        timer += engine::Time::deltaTime() / kLiftSeconds;
        if (HeavyPickUp* lifted = object.Get()) {
            // A torn-out chunk reaches the hands at timer 1/3, after 0.05 s, and then follows them
            // for the rest of the loop. HoldPoint is asked anew each frame because the hands move
            // with the animation.
            const float factor = engine::math::Clamp01(spawned ? kSpawnedLiftFactor * timer : timer);
            lifted->transform().SetPositionAndRotation(glm::mix(start, HoldPoint(), factor),
                                                       ReferenceTransform().rotation());
        }
        if (timer >= 1) break;
        co_await engine::NextFrame{};
    }
    // Reached even if the object vanished during the rise, so the character is freed in that case
    // too.
    DestroyRequests();
    _pickingUp = false;
    _pickUpRoutine = {};
}

engine::Routine Actor_HeavyPickUp::ThrowRoutine() {
    _throwEvent.Invoke(currentPickup());
    AddRequests(engine::math::YawOf(ActorTransform().forward()));
    // Inside a zone the character turns to the zone's throw point during the wind-up instead of
    // keeping its present facing.
    if (const HeavyPickUp_ThrowZone* zone = _currentThrowZone.Get()) {
        const float heading = HeadingTo(zone->throwPoint());
        if (_rotationSource) _rotationSource->SetRotation(heading);
        if (Actor_Movement* mover = _movement.Get()) mover->AlignInputYaw(heading);
    }
    co_await engine::WaitSeconds{kThrowWindUp};
    // Zone and target are read after the wind-up, because UpdateBehaviour refreshes the zone each
    // frame and enemies may have moved during the 0.3 s.
    const bool inZone = _currentThrowZone.Get() != nullptr;
    const engine::Vector3 target = ChooseThrowTarget();
    if (HeavyPickUp* carried = currentPickup()) carried->Release(target, inZone);
    // Cleared right after the release; otherwise UpdateBehaviour would pull the thrown object back
    // to the hands on its next run.
    _currentPickup = nullptr;
    _timeSinceRelease = 0;
    co_await engine::WaitSeconds{kThrowFollowThrough};
    DestroyRequests();
    _throwing = false;
    _throwRoutine = {};
}

engine::Routine Actor_HeavyPickUp::DropRoutine() {
    _dropEvent.Invoke(currentPickup());
    AddRequests(engine::math::YawOf(ActorTransform().forward()));
    const engine::PathComponent* path = _dropPath.Get();
    if (!path)
        _noDropPath.Error(
            "Actor_HeavyPickUp on \"{}\": it has no drop path, so a dropped object is put down where it is "
            "held; set one.",
            gameObject().name());
    float timer = 0;
    while (true) {
        timer += engine::Time::deltaTime() / kDropSeconds;
        // The path is fetched again each frame since it may disappear during the drop. Without one
        // the object hangs where it was, as UpdateBehaviour does not carry it while _dropping is
        // set, and is put down when the time is up.
        if (HeavyPickUp* carried = currentPickup(); carried && (path = _dropPath.Get()))
            carried->transform().SetPosition(
                path->GetPointAtTime(std::min(timer, 1.0f), engine::EndOfPath::Stop) -
                engine::math::Up() * carried->pivotOffset());
        if (timer >= 1) break;
        co_await engine::NextFrame{};
    }
    // Put down where the path ends, beside the character: a release toward a fixed world point would
    // fling it across the map.
    if (HeavyPickUp* carried = currentPickup()) carried->PutDown();
    _currentPickup = nullptr;
    // UpdateBehaviour returns early while _dropping is set, so this clock stands still through the
    // 0.25 s settle and the next lift is possible about 0.75 s after the put-down. After a throw
    // the clock runs during the follow-through, so there it is 0.5 s from the release.
    _timeSinceRelease = 0;
    co_await engine::WaitSeconds{kDropSettle};
    DestroyRequests();
    _dropping = false;
    _dropRoutine = {};
}

engine::Vector3 Actor_HeavyPickUp::ChooseThrowTarget() {
    if (const HeavyPickUp_ThrowZone* zone = _currentThrowZone.Get()) return zone->throwPoint();
    const engine::Transform& self = ActorTransform();
    const engine::Vector3 origin = self.position();
    // The fallback when no enemy qualifies: with the default force of 10, a point 10 metres ahead.
    // The same value is the radius of the enemy search.
    engine::Vector3 target = origin + self.forward() * _throwForce;
    const float yaw = engine::math::YawOf(self.forward());
    engine::Physics::OverlapSphere(origin, _throwForce, _hits, _hitboxMask,
                                   engine::QueryTriggerInteraction::Collide);
    const Actor* preferred = nullptr;
    const Actor* other = nullptr;
    float preferredDistance = 0, otherDistance = 0;
    for (engine::Collider* hit : _hits) {
        const float heading = HeadingTo(hit->transform().position());
        // DeltaAngle takes the short way round the circle, so a facing of 350 and a heading of 20
        // differ by 30 degrees and pass. Exactly 60 is already outside.
        if (std::abs(engine::math::DeltaAngle(yaw, heading)) >= kThrowCone) continue;
        const HitboxCollider* hitbox = hit->gameObject().GetComponent<HitboxCollider>();
        const HitboxRoot* root = hitbox ? hitbox->root() : nullptr;
        const Actor* enemyActor = root ? root->parentActor() : nullptr;
        const Actor_Enemy* enemy = enemyActor ? enemyActor->GetBehaviour<Actor_Enemy>() : nullptr;
        if (!enemy) continue;
        const float distance = glm::distance(enemyActor->transform().position(), origin);
        // Distance is measured to the enemy's actor, not to the collider that was hit, so several
        // hitboxes of one enemy give the same value and the strict comparisons below keep the
        // first.
        if (distance <= kMinimumTargetDistance) continue;
        const bool favoured =
            enemy->enemyType() == EnemyType::Flyer || enemy->enemyType() == EnemyType::Warper;
        // Flyers and Warpers compete only among themselves, as do the rest, and the farthest of
        // each group is kept. A Flyer at 6 metres therefore beats another type at 9.
        if (favoured && (!preferred || distance > preferredDistance)) {
            preferred = enemyActor;
            preferredDistance = distance;
        } else if (!favoured && (!other || distance > otherDistance)) {
            other = enemyActor;
            otherDistance = distance;
        }
    }
    if (const Actor* winner = preferred ? preferred : other) target = winner->transform().position();
    return target;
}

// ---- Putting down ---------------------------------------------------------------------------------

void Actor_HeavyPickUp::PutDownCarried(bool raiseThrowEvent) {
    // The routines stop first so that none goes on moving the object or releases it after it has
    // been put down.
    StopEverything();
    if (HeavyPickUp* carried = currentPickup()) {
        if (raiseThrowEvent) _throwEvent.Invoke(carried);
        // Where it is, beside the character; never thrown off toward a fixed world point.
        if ((carried = currentPickup())) carried->PutDown();
    }
    _currentPickup = nullptr;
    _liftPrompt.reset();
    _throwZonePrompt.reset();
}

void Actor_HeavyPickUp::MissionQuitReceived(MissionData*) {
    PutDownCarried(true);
}

// ---- The frame ------------------------------------------------------------------------------------

void Actor_HeavyPickUp::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Found afresh each frame, so leaving the volume clears it without an exit event. Where zones
    // overlap, the first in the list counts.
    _currentThrowZone = nullptr;
    if (const Actor_TriggerObjects* volumes = _triggerObjects.Get())
        for (const engine::Ref<TriggerObject>& volume : volumes->currentObjects())
            if (auto* zone = dynamic_cast<HeavyPickUp_ThrowZone*>(volume.Get())) {
                _currentThrowZone = zone;
                break;
            }

    // _throwing is left out on purpose: during the wind-up the object is still held, and the carry
    // step further down must keep it in the hands until the release.
    if (_pickingUp || _dropping) {
        _throwZonePrompt.reset();
        _liftPrompt.reset();
        return;
    }

    HeavyPickUp* carried = currentPickup();
    if (!carried) {
        _throwZonePrompt.reset();
        _timeSinceRelease = std::min(_timeSinceRelease + engine::Time::deltaTime(), kTimeSinceReleaseCap);
        // The search comes before the press is handled, so a lift takes what is in reach this
        // frame and not last frame's find.
        FindHover();
        UpdateLiftPrompt();
        if (AbilityPressed() && CanPickUp()) {
            if (HeavyPickUp* hovered = _hoverPickUp.Get()) {
                if (_liftPrompt) _liftPrompt->ButtonPressed();
                PickUp(hovered, false);
            } else {
                SpawnGroundPickUp();
            }
        }
        return;
    }

    // Repeated each frame because the object is placed at the hands by position, not attached to
    // them.
    carried->transform().SetPositionAndRotation(HoldPoint(), ReferenceTransform().rotation());
    UpdateThrowZonePrompt();
    if (AbilityPressed() && CanThrow()) Throw();
    _liftPrompt.reset();
}

void Actor_HeavyPickUp::FindHover() {
    _hoverPickUp = nullptr;
    const engine::GameObject* point = _pickUpCheckPoint.Get();
    if (!point) {
        // Said when the button is used: a lifter built only for its busy flags never searches.
        if (AbilityPressed())
            _noCheckPoint.Error(
                "Actor_HeavyPickUp on \"{}\": it has no pick-up check point, so nothing in reach can be "
                "lifted; set one.",
                gameObject().name());
        return;
    }
    // Only colliders on the Ground layer are searched, so a liftable on another layer is not
    // found.
    engine::Physics::OverlapSphere(point->transform().position(), point->transform().localScale().x, _hits,
                                   _groundMask);
    for (engine::Collider* hit : _hits)
        if (HeavyPickUp* object = hit->gameObject().GetComponent<HeavyPickUp>();
            object && !object->pickedUp() && !object->released())
            _hoverPickUp = object;  // the last one found
}

void Actor_HeavyPickUp::UpdateLiftPrompt() {
    Actor_ButtonPrompt* prompts = _buttonPrompt.Get();
    if (!prompts) return;
    const HeavyPickUp* hovered = _hoverPickUp.Get();
    if (!hovered) {
        _liftPrompt.reset();
        return;
    }
    const engine::Vector3 position = hovered->transform().position();
    // An existing prompt is moved, not rebuilt, also when the hover changes from one object to
    // another.
    if (_liftPrompt) {
        _liftPrompt->UpdatePosition(position);
        return;
    }
    _liftPrompt = std::make_unique<ButtonPrompt>(kLiftPromptTag, ButtonPromptPriorityLevel::HeavyPickUp,
                                                 kButton, position, false, false);
    prompts->AddButtonPrompt(_liftPrompt.get());
}

void Actor_HeavyPickUp::UpdateThrowZonePrompt() {
    const HeavyPickUp_ThrowZone* zone = _currentThrowZone.Get();
    Actor_ButtonPrompt* prompts = _buttonPrompt.Get();
    if (!zone || !prompts) return;  // outside a zone a shown prompt stays where it is
    if (_throwZonePrompt) {
        _throwZonePrompt->UpdatePosition(zone->buttonPromptPoint());
        return;
    }
    _throwZonePrompt =
        std::make_unique<ButtonPrompt>(kThrowZonePromptTag, ButtonPromptPriorityLevel::HeavyPickUp, kButton,
                                       zone->buttonPromptPoint(), false, false);
    prompts->AddButtonPrompt(_throwZonePrompt.get());
}

void Actor_HeavyPickUp::SpawnGroundPickUp() {
    const engine::Prefab* prefab = _groundPickupPrefab.Get();
    const engine::GameObject* point = _pickUpSpawnPoint.Get();
    if (!prefab || !point) {
        _cannotSpawn.Error(
            "Actor_HeavyPickUp on \"{}\": tearing a chunk from the ground needs a chunk template and a spawn "
            "point; nothing is lifted.",
            gameObject().name());
        return;
    }
    engine::GameObject* chunk =
        engine::Instantiate(*prefab, point->transform().position(), point->transform().rotation());
    if (!chunk) return;
    HeavyPickUp* object = chunk->GetComponent<HeavyPickUp>();
    if (!object) {
        engine::Log::Error(
            "Actor_HeavyPickUp on \"{}\": the chunk template \"{}\" has no HeavyPickUp on its root; the "
            "chunk "
            "is removed and nothing is lifted.",
            gameObject().name(), prefab->name());
        // The chunk already exists in the world at this point, so it has to be destroyed or it
        // would stay behind as an object nobody can lift.
        engine::Destroy(chunk);
        return;
    }
    // Keeps the chunk in the same scene as the character, whichever scene it was created in.
    if (engine::Scene* scene = ActorTransform().gameObject().scene(); scene && chunk->scene() != scene)
        engine::Scenes::MoveGameObjectToScene(*chunk, *scene);
    _spawnPickUpEvent.Invoke(object);
    if (engine::Ref<HeavyPickUp> kept = object; kept) PickUp(object, true);
}

// ---- Geometry -------------------------------------------------------------------------------------

bool Actor_HeavyPickUp::AbilityPressed() const {
    const InputSystem_Character* character = CharacterActions(_input.Get());
    return character && character->alienAbility1.onDown();
}

engine::Vector3 Actor_HeavyPickUp::HoldPoint() const {
    const HeavyPickUp* carried = currentPickup();
    const float pivot = carried ? carried->pivotOffset() : 0;
    const engine::GameObject* left = _leftHand.Get();
    const engine::GameObject* right = _rightHand.Get();
    engine::Vector3 hands = ActorTransform().position();
    if (left && right) {
        // With hands at heights 1.2 and 1.4 and a pivot offset of 0.5, the object's origin is
        // placed at 1.3 - 0.5 = 0.8.
        hands = (left->transform().position() + right->transform().position()) * 0.5f;
    } else {
        _noHands.Error(
            "Actor_HeavyPickUp on \"{}\": it has no hand bones, so a carried object is held at the "
            "character's feet; set both hands.",
            gameObject().name());
    }
    return hands - engine::math::Up() * pivot;
}

const engine::Transform& Actor_HeavyPickUp::ReferenceTransform() const {
    if (const Actor_Animation* animation = _animation.Get())
        if (const engine::Animator* animator = animation->animator()) return animator->transform();
    return ActorTransform();
}

const engine::Transform& Actor_HeavyPickUp::ActorTransform() const {
    return ActorOrOwnTransform(actor(), *this);
}

float Actor_HeavyPickUp::HeadingTo(const engine::Vector3& point) const {
    // Height plays no part in the heading, so a target high above is judged by its direction along
    // the ground alone.
    const engine::Vector3 delta = point - ActorTransform().position();
    return engine::math::YawOf(delta);
}

// ---- Behaviour calls ------------------------------------------------------------------------------

void Actor_HeavyPickUp::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    // Each sibling may be absent; the methods above test for that and skip the step concerned.
    _input = GetBehaviour<Actor_Input>();
    _movement = GetBehaviour<Actor_Movement>();
    _animation = GetBehaviour<Actor_Animation>();
    _buttonPrompt = GetBehaviour<Actor_ButtonPrompt>();
    _triggerObjects = GetBehaviour<Actor_TriggerObjects>();
    Missions::missionQuitEvent().AddListener(this, &Actor_HeavyPickUp::MissionQuitReceived);
    Missions::missionFailEvent().AddListener(this, &Actor_HeavyPickUp::MissionQuitReceived);
}

void Actor_HeavyPickUp::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _groundMask = engine::LayerMask::GetMask("Ground");
    _hitboxMask = engine::LayerMask::GetMask("Hitbox");
    // The list still grows past this number; reserving only spares the first searches an
    // allocation.
    _hits.reserve(kTypicalHits);
}

void Actor_HeavyPickUp::TerminateBehaviour() {
    PutDownCarried(true);
}

// A deactivated object loses its routines for good; left set, their flags would keep the character
// from jumping, attacking and lifting ever after. What is carried stays in the hands.
void Actor_HeavyPickUp::OnDisable() {
    // If only the behaviour is disabled while its object stays active, the routines are left
    // running.
    if (!gameObject().activeInHierarchy()) StopEverything();
}
