/*
 * Pins the camera to its marker and eases only the rotation, so the shot turns after the actor
 * without moving.
 */
#include "player/camera/camera_zone_reverse_pivot.h"

#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/camera/camera_source.h"

using Corvo::Common::Utility::ExtensionFunctions;

void CameraZone_ReversePivot::UpdateController(CameraZoneController& record) {
    CameraZone::UpdateController(record);
    CameraSource* source = record.cameraSource.get();
    const Actor* actor = record.controller.Get();
    engine::GameObject* marker = Marker(_cameraPosition, "_cameraPosition");
    if (!source || !actor || !marker) return;
    const engine::Transform& camera = marker->transform();
    // Written without easing, so the heading below is measured from where the camera really
    // stands.
    source->position = camera.position();
    // Only the marker's pitch is kept; its own yaw and roll have no effect on the shot.
    const float pitch = engine::math::EulerAngles(camera.rotation()).x;
    // Heights are left out, so an actor who climbs or falls does not tilt the camera.
    const float yaw = ExtensionFunctions::AngleInDegrees(
        ExtensionFunctions::XZ(actor->transform().position()) - ExtensionFunctions::XZ(camera.position()));
    EaseRotation(*source, engine::math::Euler(pitch, yaw, 0));
}
