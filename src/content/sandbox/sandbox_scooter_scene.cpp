// The scooter sandbox: the hero takes his scooter out, rides through a finish line whose trigger
// volume sends one game event on the way in and another on the way out, and rides into a pond, which
// puts the scooter away. Each of those steps is a line of the log.

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_scooter.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object_multiple_game_events.h"
#include "player/actor/actor.h"
#include "player/actor/actor_water.h"
#include "player/actor/water_zone.h"
#include "player/traversal/actor_scooter.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventTrigger;

// A coordinate that rounds to zero reads "0.00", never "-0.00", whichever side of zero it lies.
float Shown(float v) {
    return std::abs(v) < 0.005f ? 0.0f : v;
}

std::string Where(const engine::Vector3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", Shown(p.x), Shown(p.y), Shown(p.z));
}

// A line when the scooter comes out and one when it goes away, with where and how fast. The scooter
// comes with the human form, so it is looked up on the hero each frame.
class ScooterReport : public engine::Component {
public:
    void Watch(Actor& hero) { hero_ = &hero; }

private:
    void Update() override {
        const Actor* hero = hero_.Get();
        const Actor_Scooter* scooter = hero ? hero->GetBehaviour<Actor_Scooter>() : nullptr;
        const bool out = scooter && scooter->scooterEnabled();
        if (out && !wasOut_)
            Say(fmt::format("takes the scooter out at {}", Where(hero->transform().position())));
        if (!out && wasOut_)
            Say(fmt::format("puts the scooter away at {}, riding at {:.1f} m/s",
                            Where(hero->transform().position()), lastSpeed_));
        wasOut_ = out;
        if (scooter) lastSpeed_ = scooter->scooterSpeed();
    }

    void Say(const std::string& what) const {
        const Actor* hero = hero_.Get();
        engine::Log::Message("{} {}", hero ? hero->gameObject().name() : std::string("The hero"), what);
    }

    engine::Ref<Actor> hero_;
    bool wasOut_ = false;
    float lastSpeed_ = 0;  // m/s at the end of the last frame it was read
};

engine::GameObject* Block(const std::string& name, const engine::Vector3& centre,
                          const engine::Vector3& size) {
    engine::GameObject* block = engine::GameObject::Create(name);
    block->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    block->transform().SetPosition(centre);
    block->AddComponent<engine::BoxCollider>()->SetSize(size);
    return block;
}

engine::GameObject* TriggerBox(const std::string& name, const engine::Vector3& centre,
                               const engine::Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return object;
}

// The finish line sends "FinishLineCrossed" (its name as the title, itself as the position object)
// on the way in and "FinishLineLeft" on the way out; a report writes each send's payload.
void BuildFinishLine() {
    engine::GameObject* line = TriggerBox("Finish Line", {0, 1, kFinishLineZ}, {12, 2, 1});
    auto* volume = line->AddComponent<TriggerObject_MultipleGameEvents>();
    auto* crossed = engine::Assets::Create<GameEventData>("FinishLineCrossed");
    auto* left = engine::Assets::Create<GameEventData>("FinishLineLeft");
    GameEventTrigger crossedSend(crossed);
    crossedSend.strings.push_back({"Title", "Finish Line"});
    crossedSend.objects.push_back({"PositionObject", engine::Ref<engine::Object>(line)});
    volume->SetGameEventsToTrigger({crossedSend});
    volume->SetGameEventsOnReset({GameEventTrigger(left)});

    engine::GameObject* reports = engine::GameObject::Create("Finish Line Reports");
    auto* onCrossed = reports->AddComponent<SandboxReport>();
    onCrossed->SetGameEvent(crossed);
    onCrossed->SetLine([](const GameEventInfo& payload) {
        const engine::GameObject* where = payload.GetObject<engine::GameObject>("PositionObject");
        return fmt::format("FinishLineCrossed: \"{}\" at {}", payload.GetString("Title"),
                           where ? Where(where->transform().position()) : std::string("nowhere"));
    });
    auto* onLeft = reports->AddComponent<SandboxReport>();
    onLeft->SetGameEvent(left);
    onLeft->SetLine([](const GameEventInfo&) { return std::string("FinishLineLeft"); });
}

void BuildSandboxScooter(engine::Scene&) {
    Block("Floor", {0, -0.5f, 20}, {20, 1, 60});
    BuildFinishLine();
    TriggerBox("Pond", {0, 0.5f, kPondNearEdge + 5}, {20, 3, 10})->AddComponent<WaterZone>();

    HeroOptions jory;
    jory.name = kScooterHeroName;
    jory.position = {0, 0.05f, 0};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));
        behaviours.push_back(hero.AddComponent<Actor_Water>());
    };
    const Hero hero = BuildHero(jory);
    engine::GameObject::Create("Scooter Report")->AddComponent<ScooterReport>()->Watch(*hero.actor);
}

const engine::SceneRegistrar kSandboxScooter(kScooterSceneName, &BuildSandboxScooter);

}  // namespace
}  // namespace veyran::content
