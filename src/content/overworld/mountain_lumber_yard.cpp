/*
 * Builds a small working yard under one root object and ties its pieces together with named game
 * events. The chipper and the wagon are trigger boxes whose checkers look for "Ground" objects,
 * and the bundles and bales are boxes laid on that layer. The chipper's event carries a prefab and
 * a position to a receiver on the root, which makes the burst of chips. The same events reach a
 * report component that counts and logs them, so the names and layers used by sender and listener
 * must stay in step.
 */
#include "content/overworld/mountain_lumber_yard.h"

#include <string>
#include <vector>

#include "content/assets/set_piece_parts.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/event_receiver_instantiate.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/collision_checker.h"
#include "foundation/utility/collision_trigger_object.h"
#include "world/props/collision_mission_prop.h"
#include "world/props/wood_bundle.h"
#include "world/setpieces/bounce_items.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTrigger;

constexpr const char* kBundleChipped = "Mountain/LumberYard/BundleChipped";
constexpr const char* kChipperRoars = "Mountain/LumberYard/ChipperRoars";
constexpr const char* kWagonLoaded = "Mountain/LumberYard/WagonLoaded";

// Chips bounce out of the chipper onto a ring about it and stay where they land; the burst itself
// goes once they all have.
engine::Prefab* ChipBurst() {
    // The template is kept under its name, so building the yard again reuses the first one and
    // changes to the settings below don't reach it.
    if (auto* found = engine::Assets::Find<engine::Prefab>(kLumberYardChipBurst)) return found;
    return engine::Assets::Create<engine::Prefab>(kLumberYardChipBurst, [](engine::GameObject& root) {
        std::vector<engine::Ref<engine::GameObject>> chips;
        for (int i = 0; i < kLumberYardChips; ++i)
            chips.emplace_back(ChildAt("Wood Chip " + std::to_string(i + 1), root, {0, 0, 0}));
        // The burst is a child beside the chips, not their parent, so it can go without taking the
        // landed chips with it.
        auto* burst = ChildAt("Chip Burst", root, {0, 0, 0})->AddComponent<BounceItems>();
        burst->SetItems(std::move(chips));
        burst->SetBlastRadius(2.5f);
        burst->SetBlastRadiusVarianceRange({0.6f, 1.2f});
        burst->SetAngleVarianceRange({-0.3f, 0.3f});
        burst->SetBounceTime(0.8f);
        burst->SetBounceHeightMultiplier(1.5f);
        // Up and down along a parabola: 0 at the start, 1 halfway, 0 at the end. Slopes of 4 and
        // -4 at the ends with a flat top give 0.75 at a quarter of the way.
        burst->SetBounceCurve(engine::AnimationCurve({{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}));
        burst->SetSpeedCurve(engine::AnimationCurve::Linear(0, 1.5f, 1, 0.75f));  // slows as it lands
    });
}

// The yard's log lines: each bundle chipped, each roar of the chipper and each load of the wagon.
class LumberYardReport : public engine::Component {
private:
    void Start() override {
        GameEventManager::AddListener(NamedGameEvent(kBundleChipped), this, &LumberYardReport::Chipped);
        GameEventManager::AddListener(NamedGameEvent(kChipperRoars), this, &LumberYardReport::Roars);
        GameEventManager::AddListener(NamedGameEvent(kWagonLoaded), this, &LumberYardReport::Loaded);
    }
    // Counts events rather than particular bundles, and adds before printing, so the first is
    // logged as 1.
    void Chipped(const GameEventInfo&) { engine::Log::Message("Lumber yard: bundle {} chipped", ++bundles_); }
    void Roars(const GameEventInfo&) { engine::Log::Message("Lumber yard: the chipper spits its chips"); }
    void Loaded(const GameEventInfo&) { engine::Log::Message("Lumber yard: bale {} on the wagon", ++bales_); }

    int bundles_ = 0;
    int bales_ = 0;
};

// A box on "Ground" that the yard's checkers notice: a WoodBundle, or a plain bale.
template <class Load>
Load* Lay(const std::string& name, engine::GameObject& root, const engine::Vector3& local) {
    // The layer must be one that the checkers' mask in Machine includes, or the load goes
    // unnoticed.
    engine::GameObject* object = ChildAt(name, root, local);
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.5f, 0.5f});
    return object->AddComponent<Load>();
}

// Prop has to offer SetCollisionChecker and SetParticles. The mouth is centred on `local`, so a
// box 1.5 high must sit at 0.75 to reach down to the ground. The mission trigger is left for the
// caller to set on the returned prop.
template <class Prop>
Prop* Machine(const std::string& name, engine::GameObject& root, const engine::Vector3& local,
              const engine::Vector3& mouth) {
    engine::GameObject* object = ChildAt(name, root, local);
    object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));  // so its own box is never a load
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(mouth);
    auto* checker = object->AddComponent<CollisionChecker>();
    checker->SetLayer(engine::LayerMask::GetMask("Ground"));
    checker->SetCollider(box);
    auto* prop = object->AddComponent<Prop>();
    prop->SetCollisionChecker(checker);
    prop->SetParticles(
        ChildAt(name + " Particles", *object, {0, 1, 0})->AddComponent<engine::ParticleSystem>());
    return prop;
}

}  // namespace

void BuildMountainLumberYard(const engine::Vector3& place) {
    engine::GameObject* yard = engine::GameObject::Create("Mountain Lumber Yard");
    yard->transform().SetPosition(place);

    auto* chipper = Machine<WoodChipper>("Wood Chipper", *yard, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f});
    // The spout is 3 m behind the mouth, on the side away from the bundles, so the chips land
    // clear of them.
    engine::GameObject* spout = ChildAt("Wood Chipper Spout", *yard, {0, 0, -3});
    GameEventTrigger roar(NamedGameEvent(kChipperRoars));
    // The event brings its own arguments: what to make and where. The receiver set up below
    // listens for this same event, and so does the report.
    roar.objects = {{"Prefab", ChipBurst()}, {"PositionObject", spout}};
    chipper->SetMissionTrigger(std::move(roar));
    auto* spitter = yard->AddComponent<EventReceiver_Instantiate>();
    spitter->SetGameEvent(NamedGameEvent(kChipperRoars));
    // Bundles stand at x -1, 0 and 1. Their near sides are at z 2.75 while the mouth ends at 0.75,
    // so none starts inside it. At 0.25 up, half their height, they rest on the ground.
    for (int i = 0; i < kLumberYardBundles; ++i)
        Lay<WoodBundle>("Wood Bundle " + std::to_string(i + 1), *yard, {-1.0f + i, 0.25f, 3})
            ->SetEventsToTrigger({GameEventTrigger(NamedGameEvent(kBundleChipped))});

    auto* wagon = Machine<HarvestWagon>("Harvest Wagon", *yard,
                                        kLumberYardWagon + engine::Vector3{0, 0.75f, 0}, {3, 1.5f, 2});
    wagon->SetMissionTrigger(GameEventTrigger(NamedGameEvent(kWagonLoaded)));
    // Bales get no events of their own; the wagon's trigger is what tells of a load. They start at
    // z 3, with 1.75 m between them and the wagon's box.
    for (int i = 0; i < kLumberYardBales; ++i)
        Lay<Collision_TriggerObject>("Hay Bale " + std::to_string(i + 1), *yard,
                                     kLumberYardWagon + engine::Vector3{-0.5f + i, 0.25f, 3});

    yard->AddComponent<LumberYardReport>();
}

}  // namespace veyran::content
