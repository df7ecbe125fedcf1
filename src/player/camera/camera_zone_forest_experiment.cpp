#include "player/camera/camera_zone_forest_experiment.h"

#include "engine/scene/transform.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/camera_source.h"

void CameraZone_ForestExperiment::UpdateController(CameraZoneController& record) {
    // The follow's own refresh would ease toward the record's actor first; only the zone's is wanted.
    CameraZone::UpdateController(record);
    if (!record.cameraSource) return;
    engine::Vector3 sum{0, 0, 0};
    int count = 0;
    for (const engine::Ref<Actor>& player : Actor_Player::players())
        if (const Actor* actor = player.Get()) {
            sum += actor->transform().position();
            ++count;
        }
    if (count == 0) return;
    FollowFrom(*record.cameraSource, sum / static_cast<float>(count));
}
