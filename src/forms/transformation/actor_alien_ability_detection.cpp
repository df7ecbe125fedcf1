/*
 * Looks around the player for something a form can act on, and keeps the matching form record and
 * an icon position for the hint. DetectAlien makes one overlap query per layer in a fixed order,
 * so a match on an earlier layer beats a nearer object on a later one, and it ends with the grind
 * rails, which are tested by geometry instead of colliders. InitializeBehaviour has to fill the
 * layer masks before the first scan. Separately, a callback on the render camera switches the
 * grapple points' particles before it draws, and must be removed before this behaviour goes.
 */
#include "forms/transformation/actor_alien_ability_detection.h"

#include "combat/damage/flammable_enemy.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/path_component.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/flammable.h"
#include "forms/ability_objects/heavy_pick_up.h"
#include "forms/ability_objects/overloadable.h"
#include "forms/ability_objects/smashable.h"
#include "forms/ability_objects/speed_boost.h"
#include "forms/transformation/ability_detection_zone.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/actor/owner_transform.h"
#include "player/camera/actor_camera2.h"
#include "player/multiplayer/multiplayer.h"
#include "player/traversal/free_run_element.h"
#include "player/traversal/grapple_zone.h"
#include "player/traversal/grappling_point.h"
#include "player/traversal/grind_rail.h"
#include "player/traversal/push_pull_box.h"

namespace {
constexpr int kTypicalHits = 32;
// These index _masks, which holds six entries: a new step needs a larger array, a mask in
// InitializeBehaviour and its own call in DetectAlien. The calls there set the scan order, not the
// enumerators.
enum Step { kZone, kOverloadable, kFreeRunning, kSmashable, kTrigger, kGround };
}  // namespace

void Actor_AlienAbilityDetection::SetAliens(const Aliens& aliens) {
    _joryAlien = aliens.jory;
    _cinderjawAlien = aliens.cinderjaw;
    _brawnoxAlien = aliens.brawnox;
    _groltAlien = aliens.grolt;
    _glasshornAlien = aliens.glasshorn;
    _zipwingAlien = aliens.zipwing;
    _voltgritAlien = aliens.voltgrit;
}

// ---- The scan -------------------------------------------------------------------------------------

AlienData* Actor_AlienAbilityDetection::DetectAlien() {
    const engine::Vector3 feet = ActorOrOwnTransform(actor(), *this).position();
    const engine::Vector3 centre = feet + engine::Vector3(0, kScanHeight, 0);
    // Hits are walked in the order the query lists them, so among several matches on one layer the
    // first listed wins, not necessarily the nearest. Components are looked for on the collider's
    // own object. A null from pick means no match and the walk goes on.
    const auto first = [&](int step, auto pick) -> AlienData* {
        engine::Physics::OverlapSphere(centre, _radius, _hits, _masks[step],
                                       engine::QueryTriggerInteraction::Collide);
        for (engine::Collider* collider : _hits)
            if (AlienData* found = pick(collider->gameObject())) return found;
        return nullptr;
    };
    // A zone with no form set counts as no match, so it does not block other zones or the steps
    // below.
    if (AlienData* found = first(kZone, [](engine::GameObject& object) -> AlienData* {
            const AbilityDetectionZone* zone = object.GetComponent<AbilityDetectionZone>();
            return zone ? zone->alien() : nullptr;
        }))
        return found;
    // An unset record makes its step return null even on a hit, and the scan then falls through to
    // the next step.
    AlienData* voltgrit = _voltgritAlien.Get();
    AlienData* grolt = _groltAlien.Get();
    AlienData* brawnox = _brawnoxAlien.Get();
    AlienData* cinderjaw = _cinderjawAlien.Get();
    if (AlienData* found = first(kOverloadable, [voltgrit](engine::GameObject& object) {
            return object.GetComponent<Overloadable>() ? voltgrit : nullptr;
        }))
        return found;
    if (AlienData* found = first(kFreeRunning, [grolt](engine::GameObject& object) {
            return object.GetComponent<FreeRunElement>() ? grolt : nullptr;
        }))
        return found;
    if (AlienData* found = first(kSmashable, [brawnox](engine::GameObject& object) {
            return object.GetComponent<Smashable>() ? brawnox : nullptr;
        }))
        return found;
    if (AlienData* found = first(kTrigger, [voltgrit](engine::GameObject& object) {
            return object.GetComponent<GrappleZone>() ? voltgrit : nullptr;
        }))
        return found;
    AlienData* zipwing = _zipwingAlien.Get();
    if (AlienData* found =
            first(kGround, [cinderjaw, zipwing, brawnox](engine::GameObject& object) -> AlienData* {
                // A flammable object that is an enemy's or is no longer Normal does not end the
                // matter: the remaining checks still run on the same object, so a burning box that
                // can be pushed suggests brawnox.
                const Flammable* flammable = object.GetComponent<Flammable>();
                if (flammable && !dynamic_cast<const Flammable_Enemy*>(flammable) &&
                    flammable->flammableState() == FlammableState::Normal)
                    return cinderjaw;
                if (object.GetComponent<SpeedBoost>()) return zipwing;
                if (object.GetComponent<PushPullBox>() || object.GetComponent<HeavyPickUp>()) return brawnox;
                return nullptr;
            }))
        return found;
    return ScanRails(feet);
}

// Bounds discard whole chunks first; then the vertices from startIndex up to but not including
// endIndex are compared by squared length, which avoids a square root. A vertex 3 m along and 2 m
// up gives 9 + 4 = 13, below 14, and matches; 3 m and 2.5 m give 15.25 and do not. The distance is
// fixed and does not follow _radius.
AlienData* Actor_AlienAbilityDetection::ScanRails(const engine::Vector3& position) const {
    for (const GrindRail* rail : GrindRail::grindRails()) {
        const engine::PathComponent* path = rail ? rail->path() : nullptr;
        if (!path) continue;
        for (const GrindRailChunk& chunk : rail->chunks()) {
            if (!chunk.bounds.Contains(position)) continue;
            for (int i = chunk.startIndex; i < chunk.endIndex; ++i) {
                const engine::Vector3 d = path->path().GetPoint(i) - position;
                if (glm::dot(d, d) < kRailDistanceSquared) return _zipwingAlien.Get();
            }
        }
    }
    return nullptr;
}

// ---- Frame ----------------------------------------------------------------------------------------

void Actor_AlienAbilityDetection::UpdateBehaviour() {
    const Actor_Transformation* transformation = _transformation.Get();
    if (!transformation) return;
    AlienData* suggested = DetectAlien();
    // When the match is the current form the hint goes blank; the scan stopped at that match, so
    // no later one takes its place.
    _displayedAlien = suggested == transformation->currentAlien() ? nullptr : suggested;
}

void Actor_AlienAbilityDetection::FixedUpdateBehaviour() {
    _worldIconPosition = ActorOrOwnTransform(actor(), *this).position() + engine::Vector3(0, kIconHeight, 0);
}

// The particle switch is static, shared by all grapple points, so it has to be set again before
// each camera draws. With two players the lead's camera goes by players[1] and the other camera by
// players[0]; alone, a player's camera goes by his own form.
void Actor_AlienAbilityDetection::CameraPreRenderReceived() {
    if (!_transformation) return;
    const Actor* looked = actor();
    const auto& players = Actor_Player::players();
    if (Multiplayer::multiplayer() && players.size() > 1) {
        const Actor* lead = players[0].Get();
        looked = looked == lead ? players[1].Get() : lead;
    }
    const Actor_Transformation* deciding = looked ? looked->GetBehaviour<Actor_Transformation>() : nullptr;
    if (!deciding) return;
    const AlienData* form = deciding->currentAlien();
    // Without the null test, a player with no form would equal an unset voltgrit record and turn
    // the particles on.
    if (form && form == _voltgritAlien.Get())
        GrapplingPoint::EnableParticles();
    else
        GrapplingPoint::DisableParticles();
}

// ---- Lifecycle ------------------------------------------------------------------------------------

void Actor_AlienAbilityDetection::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _hits.reserve(kTypicalHits);
    _masks[kZone] = engine::LayerMask::GetMask("AlienAbilityDetection");
    _masks[kOverloadable] = engine::LayerMask::GetMask("Overloadable");
    _masks[kFreeRunning] = engine::LayerMask::GetMask("FreeRunning");
    _masks[kSmashable] = engine::LayerMask::GetMask("Smashable");
    _masks[kTrigger] = engine::LayerMask::GetMask("Trigger");
    _masks[kGround] = engine::LayerMask::GetMask("Ground");
}

void Actor_AlienAbilityDetection::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _transformation = GetBehaviour<Actor_Transformation>();
    _camera = GetBehaviour<Actor_Camera2>();
    _player = GetBehaviour<Actor_Player>();
    engine::Camera* camera = _camera ? _camera->camera() : nullptr;
    // References are assigned again during a form switch. An existing subscription to the same
    // camera is kept, so the callback is not added twice.
    if (camera == _renderCamera.Get() && _preRenderId != 0) return;
    LeaveCamera();
    if (!camera) return;
    _renderCamera = camera;
    _preRenderId = camera->preRender().Add(this, [this](engine::Camera&) { CameraPreRenderReceived(); });
}

void Actor_AlienAbilityDetection::TerminateBehaviour() {
    LeaveCamera();
}

// An id of 0 means no subscription. If the camera is already gone there is nothing to remove and
// just the fields are reset, so a second call does nothing.
void Actor_AlienAbilityDetection::LeaveCamera() {
    if (engine::Camera* camera = _renderCamera.Get(); camera && _preRenderId != 0)
        camera->preRender().Remove(_preRenderId);
    _renderCamera = nullptr;
    _preRenderId = 0;
}
