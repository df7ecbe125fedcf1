// The villain chase sandbox: the chase director over two legs, its obstacle spots, a checkpoint and a
// pit. Each moment is a line of the log.

#include "content/sandbox/sandbox_villain_chase.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/heroes/hero_builder.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_report.h"
#include "engine/core/bezier_path.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object_game_event.h"
#include "world/movers/chase_director.h"
#include "world/movers/morvane_controller.h"
#include "world/movers/morvane_trigger_object.h"
#include "world/movers/path_follower_obj.h"
#include "world/movers/reset_checkpoint_trigger.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;
using engine::Vector3;

constexpr const char* kCheckPointEvent = "VillainChase.CheckPoint";
constexpr const char* kObstacleTemplate = "VillainChase.Obstacle";

// The builder and the report fetch both assets by name with Find, so they have to be created
// before the scene is built.
void LoadVillainChaseAssets() {
    engine::Assets::Create<GameEventData>(kCheckPointEvent);
    // A spike of rock: looks only, so nobody is caught on it.
    engine::Assets::Create<engine::Prefab>(kObstacleTemplate,
                                           [](engine::GameObject& root) { root.SetName("Rock"); });
}
const engine::PreloadedAsset kVillainChaseAssets(&LoadVillainChaseAssets);

// One line of the log for each moment: Morvane onto each leg, each obstacle rising, the checkpoint,
// the fall, each reset and his escape at the end.
class VillainChaseReport : public engine::Component {
public:
    // Each entry of raised_ belongs to the spot at the same index in spots_, so the two are filled
    // together and keep the same length. The pit's listener is added here because the pit is not
    // kept as a member; the checkpoint's waits for Start.
    void Watch(ChaseDirector& director, PathFollowerObj& morvane, std::vector<MorvaneTriggerObject*> spots,
               ResetCheckpointTrigger& pit) {
        director_ = &director;
        morvane_ = &morvane;
        spots_.assign(spots.begin(), spots.end());
        raised_.assign(spots.size(), false);
        pit.triggerEvent().AddListener(this, &VillainChaseReport::Fell);
    }

private:
    void Start() override {
        if (GameEventData* event = engine::Assets::Find<GameEventData>(kCheckPointEvent))
            GameEventManager::AddListener(event, this, &VillainChaseReport::CheckPoint);
    }
    // Works by comparing this frame with the values stored last frame, so each comparison has to
    // come before its field is overwritten. With position_ at 20 and leg_ at 0, a new position of
    // 0 on path 0 is below 19 and logs a restart; the same drop on path 1 does not, since 1 is
    // above leg_. The margin of 1 ignores small steps backward.
    void Update() override {
        const ChaseDirector* director = director_.Get();
        const PathFollowerObj* morvane = morvane_.Get();
        if (!director || !morvane) return;
        // A drop in his position on the same leg or an earlier one is a reset; onto the next leg it
        // starts from 0 too.
        if (morvane->pathPosition() < position_ - 1 && director->currentPathIndex() <= leg_)
            engine::Log::Message("The villain chase starts again from leg {}",
                                 director->currentPathIndex() + 1);
        position_ = morvane->pathPosition();
        // leg_ begins at -1, so the first leg, index 0, is announced too, as "leg 1". Going back
        // to an earlier leg also differs from leg_ and is announced again, while a restart on the
        // same leg is not.
        if (director->checkingDistance() && director->currentPathIndex() != leg_)
            engine::Log::Message("Morvane flees along leg {}", director->currentPathIndex() + 1);
        // Updated only while the director checks distance, so a path change made outside that time
        // is still new when checking resumes.
        if (director->checkingDistance()) leg_ = director->currentPathIndex();
        // The end of the chase is seen as checking going from on to off. The position test keeps a
        // stop within the first unit of a path from being logged as an escape.
        if (checking_ && !director->checkingDistance() && morvane->pathPosition() > 1)
            engine::Log::Message("Morvane gets away at the end of the road, at {}",
                                 WhereToATenth(morvane->transform().position()));
        checking_ = director->checkingDistance();
        // Only the change from not triggered to triggered is logged. A spot that is gone counts as
        // not raised, and one whose triggered state clears can be logged again later.
        for (size_t i = 0; i < spots_.size(); ++i) {
            const MorvaneTriggerObject* spot = spots_[i].Get();
            const bool raised = spot && spot->triggered();
            if (raised && !raised_[i])
                engine::Log::Message("Morvane raises {} out of the road", spot->gameObject().name());
            raised_[i] = raised;
        }
    }
    // Reads the same two keys that the builder puts into the trigger, "ID" and "CheckPointIndex";
    // renaming one means changing both places.
    void CheckPoint(const GameEventInfo& payload) {
        engine::Log::Message("{} reaches the villain chase's checkpoint {}", payload.GetString("ID"),
                             payload.GetInt("CheckPointIndex"));
    }
    void Fell(TriggerObject*) {
        engine::Log::Message("{} falls through the trapdoor", kVillainChaseHeroName);
    }

    engine::Ref<ChaseDirector> director_;
    engine::Ref<PathFollowerObj> morvane_;
    std::vector<engine::Ref<MorvaneTriggerObject>> spots_;
    std::vector<bool> raised_;
    float position_ = 0;
    // Zero-based index of the last leg seen while checking; -1 until there has been one.
    int leg_ = -1;
    bool checking_ = false;
};

engine::GameObject* Volume(const char* name, const Vector3& centre, const Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    object->transform().SetPosition(centre);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return object;
}

// The rising point lies 2 below the spot and the raise lifts by 2, so the rock ends level with the
// spot: for Rock 1, from (4, -2, 12) up to (4, 0, 12).
MorvaneTriggerObject* Spot(const char* name, const Vector3& at) {
    engine::GameObject* object = Volume(name, at, {1, 1, 1});
    auto* spot = object->AddComponent<MorvaneTriggerObject>();
    spot->SetObstacle(engine::Assets::Find<engine::Prefab>(kObstacleTemplate));
    engine::GameObject* rising = engine::GameObject::Create(std::string(name) + " Rising");
    rising->transform().SetPosition(at - Vector3(0, 2, 0));
    spot->SetSpawnLocation(rising);
    spot->SetRaise({0, 2, 0}, 0.5f, engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    return spot;
}

// A straight path along x = 0. The second leg is built from z = kVillainChaseLegLength, exactly
// where the first one ends, so the road has no gap between them.
engine::PathComponent* Leg(const char* name, float fromZ) {
    auto* path = engine::GameObject::Create(name)->AddComponent<engine::PathComponent>();
    path->SetPath(engine::BezierPath::Through({{0, 0, fromZ}, {0, 0, fromZ + kVillainChaseLegLength}}));
    return path;
}

void BuildSandboxVillainChase(engine::Scene&) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    // The box is 1 thick and centred at -0.5, which puts its top at y = 0, the height of both
    // legs. Along z it covers 30 plus or minus 45, from -15 to 75.
    floor->transform().SetPosition({0, -0.5f, 30});
    floor->AddComponent<engine::BoxCollider>()->SetSize({30, 1, 90});

    // Morvane: his mover, and the box beside which the road's obstacles rise as he comes.
    engine::GameObject* morvane = engine::GameObject::Create("Morvane");
    auto* follower = morvane->AddComponent<PathFollowerObj>();
    follower->SetSpeeds(3, 5.5f, 8);
    follower->SetAcceleration(6);
    auto* watched = morvane->AddComponent<engine::BoxCollider>();
    watched->SetIsTrigger(true);
    // A width of 10 reaches 5 to each side of the road at x = 0, enough to touch the spots at x =
    // 4 and x = -4 as he passes. A narrower box could miss them.
    watched->SetSize({10, 4, 4});
    auto* controller = morvane->AddComponent<MorvaneController>();
    controller->SetCollider(watched);
    // This has to name the layer that Volume gives its objects, since the spots are made through
    // it.
    controller->SetTriggerLayer(engine::LayerMask::GetMask("Trigger"));
    std::vector<MorvaneTriggerObject*> spots{Spot("Rock 1", {4, 0, 12}), Spot("Rock 2", {-4, 0, 42})};

    // The checkpoint at the start of the second leg, and the pit beside it.
    GameEventTrigger reached(engine::Assets::Find<GameEventData>(kCheckPointEvent));
    reached.strings.push_back({"ID", kVillainChaseHeroName});
    // The index counts from zero like the director's paths, so 1 is the place of "Leg 2" in the
    // list passed to SetChasePaths.
    reached.ints.push_back({"CheckPointIndex", 1});
    // As wide as the floor, 30, so the hero cannot run past beside it. With a depth of 1 around
    // its centre, it starts 0.5 beyond the joint of the two legs.
    Volume("Checkpoint 1", {0, 1, kVillainChaseLegLength + 1}, {30, 2, 1})
        ->AddComponent<TriggerObject_GameEvent>()
        ->SetEventTrigger(reached);
    // A trapdoor across the second leg: it drops the hero once and then stays shut.
    auto* pit = Volume("Trapdoor", {0, 0.5f, 45}, {30, 1, 2})->AddComponent<ResetCheckpointTrigger>();
    // The handler gets the volume as its argument and captures nothing. The report listens to this
    // same event, through Watch, to log the fall.
    pit->triggerEvent().AddListener(Corvo::Common::Utility::SecureEvent<TriggerObject*>::Listener(
        pit, [](TriggerObject* volume) { volume->gameObject().SetActive(false); }));

    auto* director = engine::GameObject::Create("Villain Chase")->AddComponent<ChaseDirector>();
    director->SetFollower(follower);
    // The order here sets the leg numbers: the report prints the director's path index plus one.
    director->SetChasePaths({Leg("Leg 1", 0), Leg("Leg 2", kVillainChaseLegLength)});
    // The same event asset is used by the checkpoint's trigger, the director and the report, so
    // one send reaches both listeners.
    director->SetCheckPointEvent(engine::Assets::Find<GameEventData>(kCheckPointEvent));
    director->SetMorvaneController(controller);
    director->SetFallTriggers({pit});
    director->SetDistances(4, 12, 25);
    // The link runs both ways: the director knows the pit as a fall trigger, and the pit knows the
    // director. The pit is made first, so its half can only be set once the director exists.
    pit->SetChaseDirector(director);

    HeroOptions jory;
    jory.name = kVillainChaseHeroName;
    jory.position = {0, 0.05f, kVillainChaseHeroStartZ};
    jory.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
        behaviours.push_back(AddTriggerDetector(hero));  // the checkpoint and the pit are trigger volumes
    };
    BuildHero(jory);
    // Comes last because Watch takes references to the finished director, follower and pit. The
    // spots are passed by value and kept as Refs, so the local vector may go when this function
    // returns.
    engine::GameObject::Create("Villain Chase Report")
        ->AddComponent<VillainChaseReport>()
        ->Watch(*director, *follower, spots, *pit);
}

// A namespace-scope object whose constructor ties the scene's name to its builder, so nothing else
// here has to call BuildSandboxVillainChase.
const engine::SceneRegistrar kSandboxVillainChase(kVillainChaseSceneName, &BuildSandboxVillainChase);

}  // namespace
}  // namespace veyran::content
