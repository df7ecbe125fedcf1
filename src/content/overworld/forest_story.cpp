#include "content/overworld/forest_story.h"

#include <string>
#include <utility>
#include <vector>

#include "combat/enemies/enemy_database.h"
#include "combat/enemies/enemy_spawn.h"
#include "combat/enemies/enemy_spawn_group.h"
#include "combat/enemies/trigger_object_spawn_group.h"
#include "content/assets/conversation_nodes.h"
#include "content/assets/mission_offer.h"
#include "content/game/save_events.h"
#include "content/sandbox/sandbox_grunts.h"
#include "content/sandbox/sandbox_report.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/event_receiver_custom_value_assignment.h"
#include "foundation/gameevents/event_trigger_custom_value_and_mission_state.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_game_event.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "story/conversations/interactable_talk.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_database.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/mission_step_instance.h"
#include "ui/hud/minimap_marker_object.h"

namespace veyran::content {
namespace {

using namespace Corvo::Common::GameEvents;

constexpr const char* kRangerCharacter = "Characters/Ranger";
constexpr const char* kJoryCharacter = "PlayerJory";  // the hero's, as his talking gives it
constexpr const char* kConversation = "Conversations/ForestCamp";
constexpr const char* kRangerCallConversation = "Conversations/ForestRangerCall";
constexpr const char* kAssignEvent = "Forest/AssignCustomValue";
constexpr int kGrunts = 3;
constexpr const char* kCampMarkerSprite = "Sprite/MinimapCamp";
constexpr float kGruntSpacing = 2.5f;     // metres between two points of the camp
constexpr float kGruntHalfHeight = 1.0f;  // metres from a grunt's centre to its feet

GameEventData* AssignEvent() {
    if (auto* found = engine::Assets::Find<GameEventData>(kAssignEvent)) return found;
    return engine::Assets::Create<GameEventData>(kAssignEvent);
}

GameEventTrigger Assign(std::string assignment) {
    GameEventTrigger trigger(AssignEvent());
    trigger.strings.push_back({"Assignment", std::move(assignment)});
    return trigger;
}

engine::Prefab* RangerConversation() {
    MissionOffer offer;
    offer.conversation = kConversation;
    offer.giverCharacter = kRangerCharacter;
    offer.giverName = "Ranger";
    offer.mission = kForestMission;
    offer.greeting = "Grunts have made camp up the road, past the old oaks.";
    offer.question = "Will you drive them out of the forest?";
    offer.refused = "Then keep to the clearing.";
    offer.thanks = "Follow the road north. The forest will pay you well.";
    return MissionOfferConversation(offer);
}

// The camp's edge: crossing it marks the camp found, once per crossing.
class ForestCampEdge : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override {
        TriggerObject::TriggerAction(actor);
        engine::Log::Message("Trigger volume \"{}\": {} reaches the grunt camp", gameObject().name(),
                             actor ? actor->gameObject().name() : std::string("(nobody)"));
        CustomValues::SetCustomValue(kForestCampFound, 1);
    }
};

void WatchCustomValues(engine::GameObject& owner, std::string condition, GameEventTriggerList then) {
    auto* watcher = owner.AddComponent<EventTrigger_CustomValueAndMissionState>();
    watcher->SetInMission(true);
    watcher->SetConditional(std::move(condition));
    watcher->SetOnlyTriggerOnce(true);
    watcher->SetTriggers(std::move(then));
}

// The grunt templates are the simple kind of the forest zone; the database keeps them across the
// region's comings and goings, so they go in once.
void AddGruntsOnce() {
    if (const auto* database = engine::Assets::Find<EnemyDatabase>("EnemyDatabase"))
        if (database->GetEnemyPrefab(EnemyZone::Forest, EnemyType::Simple1)) return;
    AddSandboxGruntsToDatabase(EnemyZone::Forest);
}

void BuildCamp() {
    AddGruntsOnce();
    engine::GameObject* object = engine::GameObject::Create("Forest Camp");
    object->transform().SetPosition(kForestCampPlace);
    {
        // At the minimap's rim while the hero is farther off, so the camp's way up the road shows.
        engine::Sprite* sprite = engine::Assets::Find<engine::Sprite>(kCampMarkerSprite);
        if (!sprite) sprite = engine::Assets::Create<engine::Sprite>(kCampMarkerSprite);
        engine::CreationBatch batch;
        auto* marker = object->AddComponent<MinimapMarkerObject>();
        marker->SetSprite(sprite);
        marker->SetStickToEdge(true);
    }
    auto* group = object->AddComponent<EnemySpawnGroup>();
    for (int i = 0; i < kGrunts; ++i) {
        engine::GameObject* point = engine::GameObject::Create("Forest Camp Point " + std::to_string(i + 1));
        const float across = kGruntSpacing * (static_cast<float>(i) - (kGrunts - 1) / 2.0f);
        point->transform().SetPosition(kForestCampPlace +
                                       engine::Vector3(across, kGruntHalfHeight + 0.1f, 0));
        point->transform().SetEulerAngles({0, 180, 0});  // facing down the road
        point->transform().SetParent(&object->transform(), true);
        auto* spawn = point->AddComponent<EnemySpawn>();
        spawn->type = EnemyType::Simple1;
        spawn->zone = EnemyZone::Forest;
    }
    auto* defeated = engine::Assets::Find<GameEventData>("Forest/CampDefeated");
    if (!defeated) defeated = engine::Assets::Create<GameEventData>("Forest/CampDefeated");
    group->_triggersOnComplete.emplace_back(defeated);
    group->_triggersOnComplete.push_back(Assign(std::string(kForestCampCleared) + "=1"));
    auto* report = object->AddComponent<SandboxReport>();
    report->SetGameEvent(defeated);
    report->SetLine([](const GameEventInfo&) { return std::string("The forest camp is defeated"); });

    // One volume across the road: the camp's edge for the mission, and the camp's wake-up.
    engine::GameObject* edge = engine::GameObject::Create("Forest Camp Edge");
    edge->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
    edge->transform().SetPosition({0, 1, kForestCampEdgeZ});
    auto* box = edge->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({80, 2, 1});
    edge->AddComponent<ForestCampEdge>();
    edge->AddComponent<TriggerObjectSpawnGroup>()->_spawner = group;
}

constexpr const char* kForestMissionName = "Text/Missions/ClearTheForestCamp";

// The mission is loaded with the game, as the mission table that names it is: made by the game
// scene's build, it would go with that scene's assets once the game is left for the main menu,
// and the table's row would name a mission that is gone when the game is continued.
void LoadForestMission() {
    AddToMissionDatabase(ForestMission(), "ClearTheForestCamp");
}

const engine::PreloadedAsset kForestMissionAsset(&LoadForestMission);

}  // namespace

MissionData* ForestMission() {
    if (auto* found = engine::Assets::Find<MissionData>(kForestMission)) return found;
    auto* mission = engine::Assets::Create<MissionData>(kForestMission, MissionType::Main);
    mission->missionName = "Clear the forest camp";
    mission->description = "The ranger asked for the grunts' camp up the forest road to be cleared.";
    auto* watch = engine::Assets::Create<engine::Prefab>(
        "Missions/ClearTheForestCamp/GoalWatch",
        [](engine::GameObject& root) { root.AddComponent<MissionStepInstance>(); });
    const auto step = [watch](const char* name, const char* goal, const char* value) {
        auto* data = engine::Assets::Create<MissionStepData>(name);
        data->missionStepPrefab = watch;
        MissionStepData::MissionGoal reached;
        reached.description = goal;
        reached.customValueID = value;
        reached.valueNeeded = 1;
        data->goals.push_back(std::move(reached));
        return data;
    };
    mission->missionSteps.push_back(
        step("Missions/ClearTheForestCamp/FindTheCamp", "camp found", kForestCampFound));
    mission->missionSteps.push_back(
        step("Missions/ClearTheForestCamp/DefeatTheCamp", "camp defeated", kForestCampCleared));
    return mission;
}

engine::Prefab* ForestRangerCall() {
    if (auto* found = engine::Assets::Find<engine::Prefab>(kRangerCallConversation)) return found;
    return engine::Assets::Create<engine::Prefab>(kRangerCallConversation, [](engine::GameObject& root) {
        CharacterData* ranger = ConversationCharacter(kRangerCharacter, "Ranger");
        CharacterData* jory = ConversationCharacter(kJoryCharacter, "Jory");
        auto* conversation = root.AddComponent<Conversation>();
        conversation->SetConversationType(Conversation::ConversationType::MissionDialogue);
        conversation->SetFadeToBlack(false);
        AddSandboxConversationReport(root);

        ConAct_Speak* thanks =
            ConversationLine(root, "Thanks", ranger, jory, "The camp is gone. The forest thanks you, Jory.");
        // Taken: a later save no longer holds the call pending, and this one says so at once, or a
        // quit before the next mission save would bring the call back on Continue.
        auto* taken = AddConversationNode<ConAct_GameEvent>(root, "Taken");
        taken->SetGameEventTrigger(Assign(std::string(kForestRangerCall) + "=0"));
        auto* saved = AddConversationNode<ConAct_GameEvent>(root, "Saved");
        saved->SetGameEventTrigger(GameEventTrigger(SaveCustomValuesEvent()));

        thanks->Connect(0, taken);
        taken->Connect(0, saved);
    });
}

void BuildForestStory() {
    MissionData* mission = ForestMission();
    AddToMissionDatabase(mission, "ClearTheForestCamp");
    // The banner shows the localised name; the texts may load after the mission.
    if (!mission->missionNameLingva)
        mission->missionNameLingva = engine::Assets::Find<Corvo::Lingva::LingvaData>(kForestMissionName);
    engine::CreationBatch batch;  // receivers subscribe as they wake

    engine::GameObject* ranger = engine::GameObject::Create("Ranger");
    ranger->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    ranger->transform().SetPosition(kForestRangerPlace);
    ranger->transform().SetRotation(engine::math::YawRotation(270));
    auto* body = ranger->AddComponent<engine::BoxCollider>();
    body->SetSize({0.6f, 1.8f, 0.6f});
    body->SetCenter({0, 0.9f, 0});
    auto* actor = ranger->AddComponent<Actor>();
    auto* conversation = ranger->AddComponent<Actor_Conversation>();
    conversation->SetCharacterData(ConversationCharacter(kRangerCharacter, "Ranger"));
    actor->SetActorBehaviours({conversation});
    auto* talk = ranger->AddComponent<Interactable_Talk>();
    talk->SetUIOffset({0, 2.1f, 0});
    talk->SetConversationPrefab(RangerConversation());

    BuildCamp();

    // The story's own logic, as a designer wires it: each value moves the mission on, and its
    // completion pays the purse.
    engine::GameObject* story = engine::GameObject::Create("Forest Story");
    story->AddComponent<EventReceiver_CustomValueAssignment>()->SetGameEvent(AssignEvent());
    AddSandboxMissionReport(*story);
    WatchCustomValues(*story, std::string(kForestCampFound) + ">=1",
                      {SharedEventTrigger("MissionSetStep", "MissionStep", mission->missionSteps[1].Get())});
    // The pay and the ranger's call are the completion's own, not the watcher's: they go out only as
    // the mission becomes complete (a watcher built again with the region, or on a continued game,
    // finds it complete and pays nothing), and before the completion's save, which then carries the
    // purse and the pending call. Set again at every build: the call's template is the game scene's
    // and goes with it when the game is left.
    if (const GlobalReferences* globals = GlobalReferences::instance()) {
        GameEventTrigger coins(globals->coinsGainEvent.Get());
        coins.ints.push_back({"Coins", kForestStoryCoins});
        GameEventTrigger call(globals->cellPhoneCallEvent.Get());
        call.objects.push_back({"ConversationPrefab", ForestRangerCall()});
        call.floats.push_back({"Delay", kForestRangerCallDelay});
        call.strings.push_back({"CustomValueID", kForestRangerCall});
        mission->eventsOnComplete = {std::move(coins), std::move(call)};
    } else {
        engine::Log::Error(
            "Forest story: the global references are not loaded; the mission pays nothing and the ranger "
            "does not call.");
    }
    WatchCustomValues(*story, std::string(kForestCampCleared) + ">=1",
                      {SharedEventTrigger("MissionComplete", "Mission", mission)});
}

}  // namespace veyran::content
