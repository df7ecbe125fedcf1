/*
 * Sets up a small errand: a character who offers a two-step mission in conversation, lanterns to
 * light, and the logic that moves the mission on. The parts meet in one custom value,
 * kLanternsLit: using a lantern raises it, the step goals measure it, and two watchers turn its
 * thresholds into mission events. WardenMission finds or creates the mission, and
 * BuildSandboxWarden calls it first because the step templates and watchers need its steps. Two
 * report components only listen and log, one to the mission system's shared events and the other
 * to a single conversation's.
 */
#include "content/sandbox/sandbox_warden.h"

#include <string>
#include <utility>
#include <vector>

#include "content/assets/conversation_nodes.h"
#include "content/assets/mission_offer.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/event_trigger_custom_value_and_mission_state.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/localisation/lingva_data.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_cell_phone.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_choice.h"
#include "story/conversations/con_act_game_event.h"
#include "story/conversations/con_act_speak.h"
#include "story/conversations/conversation.h"
#include "story/conversations/interactable_talk.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/interaction/actor_interaction.h"
#include "story/interaction/interactable_custom_value.h"
#include "story/missions/mission_step_instance.h"
#include "story/missions/missions.h"
#include "story/missions/waypoint_object.h"

namespace veyran::content {
namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventTrigger;

constexpr const char* kWardenCharacter = "Characters/Warden";
constexpr const char* kJoryCharacter = "PlayerJory";  // "Player…": one of the players
constexpr const char* kConversation = "Conversations/WardenErrand";
constexpr float kInteractionAhead = 0.8f;   // metres in front of the feet
constexpr float kInteractionHeight = 1.0f;  // metres above them
constexpr float kInteractionReach = 1.5f;   // metres
constexpr float kLanternHeight = 2.0f;      // metres: its post

std::string StateName(Missions::MissionState state) {
    switch (state) {
        case Missions::MissionState::NotStarted:
            return "not started";
        case Missions::MissionState::InProgress:
            return "in progress";
        case Missions::MissionState::Complete:
            return "complete";
    }
    // Keeps the log line whole for a value that has no case above.
    return "unknown";
}

// Prints the whole mission log at every change of it, newest given first.
class SandboxMissionReport : public engine::Component {
    void Awake() override {
        Missions::missionGiveEvent().AddListener(this, &SandboxMissionReport::Given);
        Missions::missionStartEvent().AddListener(this, &SandboxMissionReport::Started);
        Missions::missionSetStepEvent().AddListener(this, &SandboxMissionReport::Stepped);
        Missions::missionCompleteEvent().AddListener(this, &SandboxMissionReport::Completed);
        Missions::stepUpdatedEvent().AddListener(this, &SandboxMissionReport::Updated);
    }
    // The mission events are static and can outlive this component, so each listener added in
    // Awake is taken off here. A new subscription needs its counterpart in this list.
    void OnDestroy() override {
        Missions::missionGiveEvent().RemoveListener({this, &SandboxMissionReport::Given});
        Missions::missionStartEvent().RemoveListener({this, &SandboxMissionReport::Started});
        Missions::missionSetStepEvent().RemoveListener({this, &SandboxMissionReport::Stepped});
        Missions::missionCompleteEvent().RemoveListener({this, &SandboxMissionReport::Completed});
        Missions::stepUpdatedEvent().RemoveListener({this, &SandboxMissionReport::Updated});
    }
    void Given(MissionData* mission) { Print("given", mission); }
    void Started(MissionData* mission) { Print("started", mission); }
    // This event carries a step and no mission, so Print gets null and leaves the mission's name
    // out of the heading; the entries that follow still name it.
    void Stepped(MissionStepData* step) {
        Print("stepped to \"" + (step ? step->name() : "?") + "\"", nullptr);
    }
    void Completed(MissionData* mission) { Print("completed", mission); }
    // A step's goal value changed (and once as each step begins).
    // A replaced step's watch may still look once before its template goes: only current steps count.
    void Updated(MissionStepData* step) {
        // The step is matched by pointer against the current step of each logged mission. The
        // first match prints the whole log and returns, so one update gives at most one line.
        for (const Missions::MissionLogEntry& entry : Missions::missionLog()) {
            const MissionInstance* instance = entry.missionInstance.Get();
            if (step && instance && instance->currentStep() == step) {
                Print("\"" + step->name() + "\" updated", nullptr);
                return;
            }
        }
    }

    // Builds one line from the log as it stands at the call, not from the event's own data. A
    // mission just started could read: 1. "Light the road" in progress, then its step name and
    // [lanterns lit 0/1], with (new) at the end while the entry is flagged so.
    static void Print(const std::string& what, const MissionData* mission) {
        std::string line =
            "Mission log (" + (mission ? "\"" + mission->missionName + "\" " : std::string()) + what + "):";
        const auto& log = Missions::missionLog();
        if (log.empty()) line += " empty";
        for (size_t i = 0; i < log.size(); ++i) {
            const Missions::MissionLogEntry& entry = log[i];
            const MissionData* data = entry.missionData.Get();
            line += " " + std::to_string(i + 1) + ". \"" + (data ? data->missionName : "?") + "\" " +
                    StateName(entry.missionState);
            const MissionInstance* instance = entry.missionInstance.Get();
            // An entry without a live instance, or whose instance has no current step, prints its
            // name and state alone.
            if (const MissionStepData* step = instance ? instance->currentStep() : nullptr) {
                line += ", step \"" + step->name() + "\"";
                for (size_t goal = 0; goal < step->goals.size(); ++goal)
                    line += " [" + step->goals[goal].description + " " +
                            std::to_string(Missions::GetGoalProgress(step, static_cast<int>(goal))) + "/" +
                            std::to_string(step->goals[goal].valueNeeded) + "]";
            }
            if (entry.isNew) line += " (new)";
        }
        engine::Log::Message("{}", line);
    }
};

// On the conversation's root: tells the run's log each line, question and answer as it comes.
class SandboxConversationReport : public engine::Component {
    // Before the run's first node is announced.
    void Awake() override {
        // The report has to sit on the same object as the Conversation and be added after it or in
        // one batch with it; when none is found, nothing is subscribed and the component stays
        // silent.
        conversation_ = gameObject().GetComponent<Conversation>();
        if (Conversation* conversation = conversation_.Get()) {
            conversation->conversationActionEvent().AddListener(this,
                                                                &SandboxConversationReport::NodeStarted);
            conversation->conversationEndedEvent().AddListener(this, &SandboxConversationReport::Ended);
        }
    }
    // Tells the node's kind by its dynamic type. Spoken lines and choices are logged, and other
    // kinds of action pass without a line.
    void NodeStarted(ConversationAction* node) {
        if (auto* speak = dynamic_cast<ConAct_Speak*>(node)) {
            const CharacterData* who = speak->characterData();
            engine::Log::Message("{}: \"{}\"", who ? who->characterName : "?", speak->Line());
        } else if (auto* choice = dynamic_cast<ConAct_Choice*>(node)) {
            std::string answers;
            // The first answer opens with a quote and later ones with a comma before it, so two
            // answers come out as "Yes", "No" with no trailing separator.
            for (const std::string& answer : choice->choiceList())
                answers += (answers.empty() ? "\"" : ", \"") + answer + "\"";
            const CharacterData* who = choice->characterData();
            engine::Log::Message("{} asks: \"{}\" ({})", who ? who->characterName : "?", choice->text(),
                                 answers);
            // The end event passes no argument, so the node is remembered here for AnswerGiven to
            // read.
            choice_ = choice;
            // Before the run moves on through the answer's exit.
            choice->speakEndEvent().AddListener(this, &SandboxConversationReport::AnswerGiven);
        }
    }
    void Ended(Conversation*) { engine::Log::Message("Conversation \"{}\" ends", gameObject().name()); }
    void AnswerGiven() {
        ConAct_Choice* choice = choice_.Get();
        if (!choice) return;
        // Clearing the reference first means that a repeated end event logs nothing until another
        // choice node has started.
        choice_ = nullptr;
        const auto& answers = choice->choiceList();
        const int32_t index = choice->currentChoiceIndex();
        // An index outside the list, such as a negative one when nothing was picked, is skipped.
        if (index >= 0 && index < static_cast<int32_t>(answers.size()))
            engine::Log::Message("Jory answers \"{}\"", answers[index]);
    }

    engine::Ref<Conversation> conversation_;
    engine::Ref<ConAct_Choice> choice_;
};

// The Warden's conversation: a greeting, the question, and for each answer its ending.
engine::Prefab* WardenConversation() {
    MissionOffer offer;
    offer.conversation = kConversation;
    offer.giverCharacter = kWardenCharacter;
    offer.giverName = "Warden";
    offer.mission = kWardenMission;
    offer.greeting = "The road lanterns went out in the storm last night.";
    offer.question = "Will you light them again on your way?";
    offer.refused = "Then mind your step in the dark.";
    offer.thanks = "Two lanterns, both along this road. Thank you.";
    return MissionOfferConversation(offer);
}

// Runs `then` once, the first time the custom values meet `condition` while a mission runs: a
// mission operation on one never given would give it first.
void WatchCustomValues(engine::GameObject& owner, std::string condition, GameEventTrigger then) {
    // Each call adds its own watcher component, so several conditions can live on one owner and
    // each keeps its own record of having fired.
    auto* watcher = owner.AddComponent<EventTrigger_CustomValueAndMissionState>();
    watcher->SetInMission(true);
    watcher->SetConditional(std::move(condition));
    // The conditions are thresholds and stay true once passed: at a count of 2, ">=1" still holds.
    // Firing once keeps the first watcher from setting the step again.
    watcher->SetOnlyTriggerOnce(true);
    watcher->SetTriggers({std::move(then)});
}

}  // namespace

// The asset is looked up before it is created, so repeated calls return the same mission and never
// append its steps twice.
MissionData* WardenMission() {
    if (auto* found = engine::Assets::Find<MissionData>(kWardenMission)) return found;
    auto* mission = engine::Assets::Create<MissionData>(kWardenMission, MissionType::Main);
    mission->missionName = "Light the road";
    mission->description = "The Warden asked for the two road lanterns to be lit again.";
    // The step's template holds only the goal watch, which reports each change of the lit count.
    auto* watch = engine::Assets::Create<engine::Prefab>(
        "Missions/LightTheRoad/GoalWatch",
        [](engine::GameObject& root) { root.AddComponent<MissionStepInstance>(); });
    // Makes one step with a single goal. The step's name also prefixes its tooltip asset, so names
    // must differ between steps or their tooltips would share a key.
    const auto step = [watch](const char* name, const char* goal, int32_t needed) {
        auto* data = engine::Assets::Create<MissionStepData>(name);
        data->missionStepPrefab = watch;
        MissionStepData::MissionGoal lit;
        lit.description = goal;
        // The objectives box's line: the count so far against the count needed.
        lit.uiTooltipLingva = engine::Assets::Create<Corvo::Lingva::LingvaData>(
            std::string(name) + "/Tooltip",
            std::vector<Corvo::Lingva::LingvaLine>{
                {Corvo::Lingva::LingvaLanguage::English, "Light the lanterns ({}/{})"}});
        // Both steps read the same running count, which is not reset between them: the second
        // begins at 1 of 2 after one lantern, not at 0 of 2.
        lit.customValueID = kLanternsLit;
        lit.valueNeeded = needed;
        data->goals.push_back(std::move(lit));
        return data;
    };
    // The order matters to BuildSandboxWarden, which pairs step i with lantern i for the waypoints
    // and takes index 1 as the step to set after the first lantern.
    mission->missionSteps.push_back(step("Missions/LightTheRoad/FirstLantern", "lanterns lit", 1));
    mission->missionSteps.push_back(step("Missions/LightTheRoad/SecondLantern", "lanterns lit", 2));
    return mission;
}

// The report type is private to this source, so other scenes add it through here. Every instance
// logs every mission change, and BuildSandboxWarden already puts one on its errand object; adding
// another beside it doubles the lines.
void AddSandboxMissionReport(engine::GameObject& owner) {
    owner.AddComponent<SandboxMissionReport>();
}

void AddSandboxConversationReport(engine::GameObject& root) {
    root.AddComponent<SandboxConversationReport>();
}

// Adds the components for talking and interacting to the hero and appends them to the caller's
// list. Nothing here passes that list to the hero's Actor, so the caller has to do it afterwards.
void AddHeroTalking(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
    auto* conversation = hero.AddComponent<Actor_Conversation>();
    conversation->SetCharacterData(ConversationCharacter(kJoryCharacter, "Jory"));
    behaviours.push_back(conversation);
    behaviours.push_back(hero.AddComponent<Actor_ButtonPrompt>());
    engine::GameObject* point = engine::GameObject::Create(hero.name() + " Interaction Point");
    // The point is a child placed in local space, so it turns with the hero and stays 0.8 m in
    // front of him at a height of 1 m.
    point->transform().SetParent(&hero.transform(), false);
    point->transform().SetLocalPosition({0, kInteractionHeight, kInteractionAhead});
    // The reach travels in the transform's scale, so rescaling this point changes how far the hero
    // can interact.
    point->transform().SetLocalScale({kInteractionReach, 1, 1});  // x: the reach
    auto* interaction = hero.AddComponent<Actor_Interaction>();
    interaction->SetInteractionPoint(&point->transform());
    behaviours.push_back(interaction);
    behaviours.push_back(hero.AddComponent<Actor_CellPhone>());  // only the lead player's takes calls
}

// Returns the Warden alone; the lanterns and the errand object are separate objects in the scene,
// not its children, so moving or destroying the Warden leaves them as they are.
engine::GameObject* BuildSandboxWarden(const engine::Vector3& position, float yawDegrees,
                                       const std::vector<engine::Vector3>& lanterns) {
    MissionData* mission = WardenMission();
    const int actorLayer = engine::LayerMask::NameToLayer("Actor");

    engine::GameObject* warden = engine::GameObject::Create("Warden");
    warden->SetLayer(actorLayer);
    warden->transform().SetPosition(position);
    warden->transform().SetRotation(engine::math::YawRotation(yawDegrees));
    {
        engine::CreationBatch batch;
        auto* body = warden->AddComponent<engine::BoxCollider>();
        body->SetSize({0.6f, 1.8f, 0.6f});
        // The centre is half the 1.8 m height, so the box stands on the given position, which is
        // therefore at the Warden's feet.
        body->SetCenter({0, 0.9f, 0});
        auto* actor = warden->AddComponent<Actor>();
        auto* conversation = warden->AddComponent<Actor_Conversation>();
        conversation->SetCharacterData(ConversationCharacter(kWardenCharacter, "Warden"));
        actor->SetActorBehaviours({conversation});

        auto* talk = warden->AddComponent<Interactable_Talk>();
        talk->SetUIOffset({0, 2.1f, 0});
        talk->SetConversationPrefab(WardenConversation());
    }

    // Each step's template also carries a waypoint over the lantern it asks for: the step's start
    // puts it on every player's HUD and its end takes it off.
    for (size_t i = 0; i < lanterns.size() && i < mission->missionSteps.size(); ++i) {
        MissionStepData* step = mission->missionSteps[i].Get();
        if (!step) continue;
        const std::string name = step->name() + "/Template";
        const engine::Vector3 above = lanterns[i] + engine::Vector3(0, kLanternHeight, 0);
        // Replaces the plain goal watch set by WardenMission. A template already registered under
        // this name is reused, along with the lantern position captured when it was made.
        step->missionStepPrefab = engine::Assets::Find<engine::Prefab>(name);
        if (!step->missionStepPrefab.Get())
            step->missionStepPrefab =
                engine::Assets::Create<engine::Prefab>(name, [above](engine::GameObject& root) {
                    // The goal watch has to be added again, because this template takes the place
                    // of the one that held it.
                    root.AddComponent<MissionStepInstance>();
                    engine::GameObject* waypoint = engine::GameObject::Create("Lantern waypoint");
                    waypoint->transform().SetParent(&root.transform(), false);
                    waypoint->transform().SetLocalPosition(
                        above);  // the step's template stands at the origin
                    waypoint->AddComponent<WaypointObject>()->SetAddMapMarker(false);
                });
    }

    for (size_t i = 0; i < lanterns.size(); ++i) {
        engine::GameObject* lantern = engine::GameObject::Create("Lantern " + std::to_string(i + 1));
        lantern->SetLayer(actorLayer);
        lantern->transform().SetPosition(lanterns[i]);
        auto* post = lantern->AddComponent<engine::BoxCollider>();
        post->SetSize({0.2f, kLanternHeight, 0.2f});
        // Half the post's height, 1 m, so that it rises from the lantern's position to 2 m, where
        // the waypoint is placed.
        post->SetCenter({0, kLanternHeight / 2, 0});
        auto* light = lantern->AddComponent<Interactable_CustomValue>();
        light->SetUIOffset({0, 2.2f, 0});
        // The assignment only adds one and doesn't record which lantern was used. Lighting the
        // second lantern first therefore also brings the count to 1 and moves the mission to its
        // second step.
        light->SetCustomValueAssignment(std::string(kLanternsLit) + "++");
    }

    // The errand's own logic, as a designer wires it: each count of lit lanterns moves it on.
    engine::GameObject* errand = engine::GameObject::Create("Errand");
    errand->AddComponent<SandboxMissionReport>();
    // Traced through: the first lantern makes the count 1 and sets the second step; the next makes
    // it 2, and only the watcher below fires, completing the mission. Indexing the steps directly
    // relies on WardenMission having made at least two.
    WatchCustomValues(*errand, std::string(kLanternsLit) + ">=1",
                      SharedEventTrigger("MissionSetStep", "MissionStep", mission->missionSteps[1].Get()));
    WatchCustomValues(*errand, std::string(kLanternsLit) + ">=2",
                      SharedEventTrigger("MissionComplete", "Mission", mission));
    return warden;
}

}  // namespace veyran::content
