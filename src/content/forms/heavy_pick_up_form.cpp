/*
 * Equips a form's child object for lifting, carrying and throwing heavy things. The builder adds
 * the behaviour, then hangs plain child points beneath the object for the hands, the lift check,
 * the spawn spot and the drop path, and hands each one to the behaviour. The chunk torn from the
 * ground is a separate named template, and its size and pivot constants also set the spawn height
 * and the end of the drop path, so these change together.
 */
#include "content/forms/heavy_pick_up_form.h"

#include <string>

#include "engine/core/bezier_path.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "forms/abilities/actor_heavy_pick_up.h"
#include "forms/ability_objects/heavy_pick_up.h"

namespace veyran::content {
namespace {

constexpr float kThrowForce = 12;                // metres
constexpr float kChunkSize = 0.6f;               // metres, a cube
constexpr float kChunkPivot = kChunkSize / 2;    // metres below the hands
const engine::Vector3 kHands{0, 1.3f, 0.7f};     // their midpoint, from the feet
constexpr float kHandSpread = 0.3f;              // metres either side of it
const engine::Vector3 kCheckCentre{0, 1, 1.2f};  // the lift sphere
constexpr float kCheckRadius = 1;                // metres

engine::GameObject* Point(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* point = engine::GameObject::Create(parent.name() + " " + name);
    point->transform().SetParent(&parent.transform(), false);
    point->transform().SetLocalPosition(local);
    return point;
}

const engine::Prefab* GroundChunk() {
    // Looked up by name before creating, so that repeated builds share one template.
    if (const engine::Prefab* chunk = engine::Assets::Find<engine::Prefab>(kGroundChunkTemplate))
        return chunk;
    return engine::Assets::Create<engine::Prefab>(kGroundChunkTemplate, [](engine::GameObject& root) {
        root.SetLayer(engine::LayerMask::NameToLayer("Ground"));
        root.AddComponent<engine::BoxCollider>()->SetSize({kChunkSize, kChunkSize, kChunkSize});
        root.AddComponent<engine::Rigidbody>()->SetMass(50);
        root.AddComponent<HeavyPickUp>()->SetPivotOffset(kChunkPivot);
    });
}

}  // namespace

Actor_HeavyPickUp* BuildHeavyPickUp(engine::GameObject& object) {
    auto* lift = object.AddComponent<Actor_HeavyPickUp>();
    lift->SetThrowForce(kThrowForce);
    // The hands sit at x -0.3 and 0.3, which keeps kHands their exact midpoint, where the drop
    // path starts.
    engine::GameObject* left = Point(object, "LeftHand", kHands - engine::Vector3(kHandSpread, 0, 0));
    engine::GameObject* right = Point(object, "RightHand", kHands + engine::Vector3(kHandSpread, 0, 0));
    lift->SetHands(&left->transform(), &right->transform());
    engine::GameObject* check = Point(object, "PickUpCheckPoint", kCheckCentre);
    // The radius is carried in the point's x scale; y and z stay 1 whatever kCheckRadius is.
    check->transform().SetLocalScale({kCheckRadius, 1, 1});
    lift->SetPickUpCheckPoint(&check->transform());
    // Half a chunk up, so a 0.6 m cube centred here spans 0 to 0.6 m above the object's origin.
    lift->SetPickUpSpawnPoint(&Point(object, "PickUpSpawnPoint", {0, kChunkSize / 2, 1.2f})->transform());
    // From the hands down to the ground a step ahead, a pivot above where the object comes to rest.
    auto* path = Point(object, "DropPath", {0, 0, 0})->AddComponent<engine::PathComponent>();
    // The path's child has no offset, so these points share the frame of kHands. The last height
    // is 0.3 + 0.3 = 0.6 m.
    path->SetPath(
        engine::BezierPath::Through({kHands, {0, 0.9f, 1.3f}, {0, kChunkSize / 2 + kChunkPivot, 1.6f}}));
    lift->SetDropPath(path);
    lift->SetGroundPickupPrefab(GroundChunk());
    return lift;
}

}  // namespace veyran::content
