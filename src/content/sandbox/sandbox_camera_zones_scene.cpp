// The camera-zone sandbox: the hero walks through a fixed shot and a shot circling a standing stone,
// which overlap where the path passes from one to the other. Each change of the camera is a line of
// the log.

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_camera_zones.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "player/actor/actor.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "player/camera/camera_zone_pivot.h"
#include "player/camera/camera_zone_static.h"
#include "player/camera/trigger_object_camera_zone.h"

namespace veyran::content {
namespace {

// Says when the hero comes into and leaves each zone (as the zone itself records him) and which
// shot is on top of his camera then.
class CameraZoneReport : public engine::Component {
public:
    void Watch(Actor& hero, std::vector<CameraZone*> zones) {
        hero_ = &hero;
        for (CameraZone* zone : zones) zones_.push_back({zone, false});
    }

private:
    struct Watched {
        engine::Ref<CameraZone> zone;
        bool inside;
    };

    void Update() override {
        Actor* hero = hero_.Get();
        if (!hero) return;
        for (Watched& watched : zones_) {
            const CameraZone* zone = watched.zone.Get();
            const bool inside = zone && zone->GetCameraSourceFromActor(hero) != nullptr;
            if (inside == watched.inside) continue;
            watched.inside = inside;
            engine::Log::Message("{} {} camera zone \"{}\" at z {:.1f}: {}", hero->gameObject().name(),
                                 inside ? "enters" : "leaves", zone ? zone->gameObject().name() : "?",
                                 ToATenth(hero->transform().position().z), Shots(*hero));
        }
    }

    // The zone shots his rig holds, top first.
    std::string Shots(const Actor& hero) const {
        const Actor_Camera2* rig = hero.GetBehaviour<Actor_Camera2>();
        std::vector<std::string> names;
        if (rig)
            for (const CameraSource* source : rig->cameraSources())
                for (const Watched& watched : zones_)
                    if (const CameraZone* zone = watched.zone.Get();
                        zone && zone->GetCameraSourceFromActor(&hero) == source)
                        names.push_back(zone->gameObject().name());
        if (names.empty()) return "his own camera again";
        return fmt::format("{} shot{} on his camera, \"{}\" on top", names.size(),
                           names.size() == 1 ? "" : "s", names.front());
    }

    engine::Ref<Actor> hero_;
    std::vector<Watched> zones_;
};

engine::GameObject* Mark(const std::string& name, const engine::Vector3& position,
                         const engine::Quaternion& rotation = engine::math::Identity()) {
    engine::GameObject* mark = engine::GameObject::Create(name);
    mark->transform().SetPosition(position);
    mark->transform().SetRotation(rotation);
    return mark;
}

// A zone's trigger volume: a box on the ground, on the "Trigger" layer, driving `zone`.
void AddVolume(CameraZone& zone, const engine::Vector3& size) {
    engine::GameObject& object = zone.gameObject();
    object.SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    auto* volume = object.AddComponent<TriggerObject_CameraZone>();
    volume->_cameraZone = &zone;
}

void BuildSandboxCameraZones(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Path");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 20});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 60});

    // z 5 to 11: a fixed crane shot from above the path, looking down it ahead of him.
    engine::GameObject* overlook = Mark(kOverlookZoneName, {0, 1.5f, 8});
    auto* fixed = overlook->AddComponent<CameraZone_Static>();
    fixed->_cameraPosition = Mark("Overlook Camera", {0, 6, 3}, engine::math::Euler(35, 0, 0));
    fixed->_fov = 50;
    fixed->_transitionLength = 0.5f;
    AddVolume(*fixed, {6, 3, 6});

    // z 9 to 19, over the overlook's far end: the camera stays behind him, looking on to the stone.
    engine::GameObject* circle = Mark(kStoneCircleZoneName, {0, 1.5f, 14});
    auto* pivot = circle->AddComponent<CameraZone_Pivot>();
    pivot->_pivot = Mark("Standing Stone", {0, 0, 40});
    pivot->_pitchAngle = 15;
    pivot->_heightOffset = 3;
    pivot->_distanceOffset = 5;
    pivot->_fov = 55;
    pivot->_transitionLength = 0.5f;
    AddVolume(*pivot, {6, 3, 10});

    HeroOptions jory;
    jory.name = kCameraZonesHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));
    };
    const Hero hero = BuildHero(jory);
    engine::GameObject::Create("Camera Zone Report")
        ->AddComponent<CameraZoneReport>()
        ->Watch(*hero.actor, {fixed, pivot});
}

const engine::SceneRegistrar kSandboxCameraZones(kCameraZonesSceneName, &BuildSandboxCameraZones);

}  // namespace
}  // namespace veyran::content
