// The chase sandbox: the city chase on a floor of its own, with the hero behind its start line.

#include "content/sandbox/sandbox_chase.h"

#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/city_chase.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_teleport.h"

namespace veyran::content {
namespace {

// The course is laid with its start line at the origin, so the hero's start of z -6 puts him 6 m
// short of it.
void BuildSandboxChase(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // 110 m centred on z 40 gives a floor from z -15 to 95, which leaves 9 m behind the hero's
    // start.
    floor->transform().SetPosition({0, -0.5f, 40});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 110});
    BuildCityChase({0, 0, 0});
    HeroOptions jory;
    jory.name = kChaseHeroName;
    jory.position = {0, 0.05f, kChaseHeroStartZ};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the start line is a trigger volume
        // The chase's resets teleport him.
        auto* teleport = hero.AddComponent<Actor_Teleport>();
        // The beacon is a child of the hero, so it moves with him and needs no updating of its
        // own.
        engine::GameObject* beacon = engine::GameObject::Create("Jory Beacon");
        beacon->transform().SetParent(&hero.transform(), false);
        teleport->SetTeleportBeacon(beacon);
        engine::GameObject* heroObject = &hero;
        // The listener runs long after this lambda has returned, so it holds the hero's object as
        // a plain pointer. It is tied to the teleport component, which sits on that same object.
        teleport->teleportEndEvent().AddListener(
            Corvo::Common::Utility::SecureEvent<>::Listener(teleport, [heroObject] {
                // The position is read when the event fires, so the log gives the place he was put
                // back at and not his start.
                engine::Log::Message("{} is put back at {}", kChaseHeroName,
                                     WhereToATenth(heroObject->transform().position()));
            }));
        behaviours.push_back(teleport);
    };
    BuildHero(jory);
}

const engine::SceneRegistrar kSandboxChase(kChaseSceneName, &BuildSandboxChase);

}  // namespace
}  // namespace veyran::content
