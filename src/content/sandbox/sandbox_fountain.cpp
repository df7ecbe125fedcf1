/*
 * Builds the fountain sandbox's scene: a floor, the fountain, log lines for two of its events, and
 * a hero who can talk, with a HUD. The registrar at the end ties the builder to the scene's name.
 * The steps keep their order because a log line can only be hung on an event that the fountain's
 * builder has already made. Each line is a small function kept by a report object of its own.
 */
#include "content/sandbox/sandbox_fountain.h"

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "content/overworld/mountain_fountain.h"
#include "content/sandbox/sandbox_hud.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "player/actor/actor_behaviour.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;

// A line in the log for every send of the fountain's event `name`.
void Report(const char* name, SandboxReport::Line line) {
    GameEventData* event = engine::Assets::Find<GameEventData>(name);
    if (!event) return;  // the fountain's builder makes them; without one there is nothing to tell
    // The batch stays open to the end of the function, so the report gets its event and its line
    // within it.
    engine::CreationBatch batch;
    auto* report = engine::GameObject::Create(std::string("Report ") + name)->AddComponent<SandboxReport>();
    report->SetGameEvent(event);
    report->SetLine(std::move(line));
}

void BuildSandboxFountain(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Fountain Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // Half a metre down with a box one metre thick, so the floor's top (-0.5 + 0.5 = 0) is level
    // with the fountain's place.
    floor->transform().SetPosition(kMountainFountainPlace + engine::Vector3(0, -0.5f, 0));
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    BuildMountainFountain();
    Report("Fountain/AssignCustomValue",
           [](const GameEventInfo& sent) { return "Fountain: " + sent.GetString("Assignment"); });
    Report("Fountain/Symbol", [](const GameEventInfo& sent) {
        return "Fountain: the symbol event \"" + sent.GetString("EventID") + "\"";
    });

    HeroOptions jory;
    // Beside the second block's lever (the block east of the basin), facing west at it.
    jory.position = kMountainFountainPlace + engine::Vector3(6, 0.05f, 0);
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        AddHeroTalking(hero, behaviours);
    };
    const Hero hero = BuildHero(jory);
    // Yaw 0 faces +z, so 270 turns him to -x, back towards the basin.
    hero.object->transform().SetRotation(engine::math::YawRotation(270));
    BuildSandboxHud(*hero.actor, nullptr);
}

const engine::SceneRegistrar kSandboxFountain(kFountainSceneName, &BuildSandboxFountain);

}  // namespace
}  // namespace veyran::content
