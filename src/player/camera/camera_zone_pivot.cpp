/*
 * Places the camera on the line from the pivot through the actor, beyond the actor, and turns it
 * back toward the pivot, easing both on each call.
 */
#include "player/camera/camera_zone_pivot.h"

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/camera/camera_source.h"

using Corvo::Common::Utility::ExtensionFunctions;

void CameraZone_Pivot::UpdateController(CameraZoneController& record) {
    CameraZone::UpdateController(record);
    CameraSource* source = record.cameraSource.get();
    const Actor* actor = record.controller.Get();
    engine::GameObject* pivot = Marker(_pivot, "_pivot");
    if (!source || !actor || !pivot) return;
    const engine::Vector3 at = actor->transform().position();
    const engine::Vector2 d =
        ExtensionFunctions::XZ(at) - ExtensionFunctions::XZ(pivot->transform().position());
    const float length = glm::length(d);
    // Dividing by a length near zero would give no usable direction, so the camera then eases to
    // straight above the actor.
    const engine::Vector2 n = length > kMinDirection ? d / length : engine::Vector2(0, 0);
    EaseRotation(*source, engine::math::Euler(_pitchAngle, ExtensionFunctions::AngleInDegrees(d) + 180, 0));
    // The y of n is the ground plane's z. With the pivot at the origin and the actor at x 3, z 4,
    // n is (0.6, 0.8) and the default 6 m leads to x 6.6, z 8.8.
    EasePosition(*source, {at.x + n.x * _distanceOffset, at.y + _heightOffset, at.z + n.y * _distanceOffset});
}
