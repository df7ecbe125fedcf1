/*
 * Registers the mole mission among the preloaded assets, puts its giver and a named marker in the
 * region's scene, and hands over the function that builds the playable garden as the mission's
 * step. The two places meet only through the marker's name: BuildMountainWhackamole creates it,
 * and BuildGardenStep looks it up and builds the garden at its position. Inside the garden one
 * trigger component moves the mole between the holes, and the sound and score components are both
 * given that same trigger. The score counts its state changes and, at the winning whack, runs the
 * list that completes the mission.
 */
#include "content/overworld/mountain_whackamole.h"

#include <string>
#include <utility>
#include <vector>

#include "content/assets/mission_offer.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/gameevents/trigger_object.h"
#include "story/activities/whackamole_sound.h"
#include "story/activities/whackamole_trigger.h"
#include "story/missions/mission_step_instance.h"

namespace veyran::content {
namespace {

using MoleState = Whackamole_Trigger::MoleState;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::GameEvents::GameEventTriggerList;

constexpr const char* kStepTemplate = "Missions/WhackTheGardenMole/Garden";
constexpr const char* kGardenMarker = "Mountain Mole Garden Place";

// The garden's score: every duck is a whack; the third wins (its triggers run), and the game goes on
// for fun after.
class WhackamoleScore : public engine::Component {
public:
    void SetMole(Whackamole_Trigger* mole) { mole_ = mole; }
    void SetOnWin(GameEventTriggerList onWin) { onWin_ = std::move(onWin); }

private:
    // The subscription is made here and not in SetMole, so the mole must be set before the
    // component starts. Without a mole it subscribes to nothing and counts nothing.
    void Start() override {
        if (Whackamole_Trigger* mole = mole_.Get())
            mole->changeWhackamoleStateEvent().AddListener(this, &WhackamoleScore::StateChanged);
    }
    void StateChanged(MoleState state) {
        const Whackamole_Trigger* mole = mole_.Get();
        if (!mole) return;
        if (state == MoleState::Rising) {
            // The index counts from zero, so index 0 is told as hole 1.
            engine::Log::Message("Whack-a-mole: the mole pops up at hole {}", mole->currentIndex() + 1);
            return;
        }
        // A whack is counted as the mole begins to sink; the states other than Rising and Sinking
        // pass without a trace.
        if (state != MoleState::Sinking) return;
        ++whacks_;
        engine::Log::Message("Whack-a-mole: whack {} at hole {}", whacks_, mole->currentIndex() + 1);
        // The test is for equality, so the win runs once for each garden built: whacks 1 and 2
        // return here, whack 3 goes on, and whack 4 and later return again.
        if (whacks_ != kMountainWhackamoleWin) return;
        engine::Log::Message("Whack-a-mole: won");
        GameEventManager::ExecuteTriggerList(onWin_);
    }

    engine::Ref<Whackamole_Trigger> mole_;
    GameEventTriggerList onWin_;
    int whacks_ = 0;
};

engine::GameObject* Child(const char* name, engine::GameObject& parent, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

MissionOffer HildsOffer() {
    MissionOffer offer;
    offer.conversation = "Conversations/MountainMoleGarden";
    offer.giverCharacter = "Characters/GardenerHild";
    offer.giverName = "Gardener Hild";
    offer.mission = kMountainWhackamoleMission;
    offer.greeting = "A mole is digging up my garden, hole after hole.";
    offer.question = "Will you stand in it and scare him off?";
    offer.refused = "Then my carrots are his.";
    // The giver's words promise three frights, so they have to change along with
    // kMountainWhackamoleWin.
    offer.thanks = "Three good frights should do it.";
    return offer;
}

// The garden, under `parent`, centred at `place`; the third whack runs `onWin`.
void BuildGarden(engine::GameObject& parent, const engine::Vector3& place, GameEventTriggerList onWin) {
    engine::GameObject* garden = Child("Mountain Mole Garden", parent, {0, 0, 0});
    // This is a world position, so the garden lands on the marker wherever the step's root stands.
    // The holes, the mole and the volume have local positions and follow it.
    garden->transform().SetPosition(place);
    // Each name takes the list's size before its own hole is added, so the holes are numbered 1 to
    // 3 in the order of the points below.
    std::vector<engine::Ref<engine::GameObject>> holes;
    for (const engine::Vector3& at :
         {engine::Vector3{-3, 0, 0}, engine::Vector3{0, 0, 3}, engine::Vector3{3, 0, 0}})
        holes.emplace_back(Child(("Mole Hole " + std::to_string(holes.size() + 1)).c_str(), *garden, at));
    // The mole starts one unit under the ground, the same distance as the movement offset given to
    // the trigger below.
    engine::GameObject* mole = Child("Mountain Mole", *garden, {0, -1, 0});

    // The garden itself is the volume: standing anywhere in it is close enough to make the mole duck.
    engine::GameObject* field = Child("Mountain Mole Garden Volume", *garden, {0, 1, 0});
    field->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    auto* box = field->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // The volume's centre is one unit up, so it reaches from the ground to a height of 2, and 5
    // units out from the centre along x and z. The holes, 3 units out, lie well inside.
    box->SetSize({10, 2, 10});
    auto* volume = field->AddComponent<TriggerObject>();

    auto* trigger = garden->AddComponent<Whackamole_Trigger>();
    trigger->SetObjectMover(mole);
    trigger->SetSpawnPositions(std::move(holes));
    trigger->SetMovementOffset({0, -1, 0});
    trigger->SetWaitDuration(1.5f);
    trigger->SetHideDuration(1);
    trigger->SetMotionDuration(0.4f);
    trigger->SetMotionCurve(engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    trigger->SetTrigger(volume);

    auto* sound = garden->AddComponent<Whackamole_Sound>();
    sound->SetWhackamole(trigger);
    sound->SetObject(mole);
    sound->SetRisingEvent(kWhackamoleRiseSound);
    sound->SetSinkingEvent(kWhackamoleSinkSound);

    auto* score = garden->AddComponent<WhackamoleScore>();
    score->SetMole(trigger);
    score->SetOnWin(std::move(onWin));
}

// The mission's step: the garden's game where the garden's marker stands.
void BuildGardenStep(engine::GameObject& root) {
    // Added before the marker is looked for, so the step has its instance even when the garden
    // can't be built.
    root.AddComponent<MissionStepInstance>();
    const engine::GameObject* marker = engine::GameObject::Find(kGardenMarker);
    if (!marker) {
        engine::Log::Error("The mole garden's game: \"{}\" is not in the world; the step is empty.",
                           kGardenMarker);
        return;
    }
    engine::CreationBatch batch;  // the mole, its sound and its score subscribe as they wake
    // The batch above lives until this function returns, so the setters in BuildGarden have run
    // before a component wakes. The event carries the mission as its "Mission" parameter, which
    // tells listeners which mission is complete.
    BuildGarden(root, marker->transform().position(),
                {QuietGiverTrigger(kWhackamoleGiverName),
                 SharedEventTrigger("MissionComplete", "Mission", MountainWhackamoleMission())});
}

// The mission loads with the game, as the table that names it does (see the forest's story).
const engine::PreloadedAsset kMountainWhackamoleMissionAsset([] {
    AddToMissionDatabase(MountainWhackamoleMission(), "WhackTheGardenMole");
});

}  // namespace

// The preload, the region's build and the win trigger each call this and rely on getting the same
// mission object.
MissionData* MountainWhackamoleMission() {
    return OneStepMission(kMountainWhackamoleMission, "Whack the garden mole",
                          "Gardener Hild asked for the mole to be frightened out of her garden.");
}

void BuildMountainWhackamole(const engine::Vector3& place) {
    SetErrandScene(MountainWhackamoleMission(), "WhackTheGardenMole", kStepTemplate, &BuildGardenStep);
    // The step finds its place by this object's name, so the marker must be in the world before
    // the step is built.
    engine::GameObject::Create(kGardenMarker)->transform().SetPosition(place);
    // With the default place she stands at (-23.8, 0, 168), two units short of the garden volume's
    // edge at z = 170, so talking to her doesn't by itself put the hero in the garden.
    BuildMissionGiver(kWhackamoleGiverName, HildsOffer(), place + kWhackamoleGiverOffset, 270);
}

}  // namespace veyran::content
