/*
 * Makes a ground marker and settles it by a downward raycast. Place creates the ring, aims it with
 * SetTarget and reads FoundTarget to decide whether to keep it, so a caller receives either a
 * settled ring or null.
 */
#include "combat/bosses/morvane_fight_early_warning_ring.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"

void MorvaneFight_EarlyWarningRing::SetTarget(const engine::Vector3& point) {
    // The error does not stop the aim: the cast below still runs with the empty mask and sets
    // _foundTarget.
    if (_groundMask.value == 0)
        engine::Log::Error(
            "MorvaneFight_EarlyWarningRing on \"{}\" has an empty ground mask, so it never finds ground. "
            "Give it the layers it lands on (\"Ground\").",
            gameObject().name());
    engine::RaycastHit hit;
    // Starting above the point lets ground slightly higher than it still be hit. For a point at
    // height 2 the ray runs from 7 down to -3.
    _foundTarget = engine::Physics::Raycast(point + engine::Vector3(0, kCastRaise, 0), {0, -1, 0}, hit,
                                            kCastLength, _groundMask.value);
    // A miss leaves before the timed destroy is set, so removing the ring is then up to the
    // caller; _targetPos also keeps its earlier value.
    if (!_foundTarget) return;
    _targetPos = hit.point;
    transform().SetPosition(hit.point + engine::Vector3(0, kGroundLift, 0));
    engine::Destroy(&gameObject(), kLifetimeSeconds);
}

MorvaneFight_EarlyWarningRing* MorvaneFight_EarlyWarningRing::Place(const engine::Prefab& ringTemplate,
                                                                    const engine::Vector3& point,
                                                                    std::string_view creator) {
    engine::GameObject* object = engine::Instantiate(ringTemplate, point, engine::math::Identity());
    if (!object) return nullptr;
    auto* ring = object->GetComponent<MorvaneFight_EarlyWarningRing>();
    if (!ring) {
        engine::Log::Error(
            "{}: the warning ring template \"{}\" has no MorvaneFight_EarlyWarningRing; no ring is shown. "
            "Put "
            "the ring component on the template's root.",
            creator, ringTemplate.name());
        // The instance already exists in the scene here, so it has to be destroyed before giving
        // up.
        engine::Destroy(object);
        return nullptr;
    }
    ring->SetTarget(point);
    if (ring->FoundTarget()) return ring;
    engine::Destroy(object);
    return nullptr;
}
