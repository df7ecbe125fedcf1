/*
 * Rebuilds a fence from its polygon: the old children go first, then each edge gets a trigger box
 * placed in world space, with the reset targets copied onto it.
 */
#include "story/missions/mission_bounds.h"

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "story/missions/trigger_object_mission_bounds.h"

void MissionBounds::GenerateColliders() {
    engine::Transform& root = transform();
    // Counting down keeps the remaining indices valid while children are taken out.
    for (int i = root.childCount() - 1; i >= 0; --i)
        engine::DestroyImmediate(&root.GetChild(i)->gameObject());

    const size_t points = _polygonPoints.size();
    if (points < 2) return;
    // Four points give 3 walls when open and 4 when closed.
    const size_t walls = points - 1 + (_closedLoop ? 1 : 0);
    const int triggerLayer = engine::LayerMask::NameToLayer("Trigger");
    for (size_t i = 0; i < walls; ++i) {
        const engine::Vector3 from = root.TransformPoint(_polygonPoints[i]);
        // The modulo serves the closing wall: with 4 points, i = 3 runs from point 3 to point 0.
        const engine::Vector3 to = root.TransformPoint(_polygonPoints[(i + 1) % points]);
        engine::Vector3 along = to - from;
        // Without the height difference the wall stands upright on sloping edges.
        along.y = 0;
        const float length = std::sqrt(glm::dot(along, along));

        engine::GameObject* wall = engine::GameObject::Create("Segment" + std::to_string(i));
        wall->transform().SetParent(&root, false);
        wall->SetLayer(triggerLayer);
        wall->transform().SetPositionAndRotation((from + to) * 0.5f, engine::math::LookRotation(along));
        wall->transform().SetLocalScale({_thiccness, _height, length + _thiccness * 0.5f});
        wall->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        auto* bounds = wall->AddComponent<TriggerObject_MissionBounds>();
        bounds->SetResetPosition(_resetPosition.Get());
        bounds->SetResetObject(_resetObject.Get());
        bounds->SetResettable(true);
    }
}
