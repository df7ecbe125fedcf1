/*
 * Builds an errand that a character of the world offers: the mission's assets, the conversation
 * that hands it over, and the giver who opens that conversation. Assets are looked up by name and
 * made when not found, so repeated calls share them. The conversation looks its mission up while
 * it is being built, so the mission has to be loaded by then. One shared event links the giver to
 * the errand's end: his receiver is set to it, and the quieting trigger carries his talk child as
 * the object to switch off.
 */
#include "content/assets/mission_offer.h"

#include <utility>

#include "content/assets/conversation_nodes.h"
#include "content/sandbox/sandbox_warden.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/event_receiver_enable_object.h"
#include "foundation/gameevents/game_event_data.h"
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
#include "story/missions/missions.h"

namespace veyran::content {

using namespace Corvo::Common::GameEvents;

namespace {
constexpr const char* kHeroCharacter = "PlayerJory";  // the hero's, as his talking gives it
// One event serves every giver built here; the object carried in the trigger tells which talk is
// meant.
constexpr const char* kQuietEvent = "MissionOffer/QuietGiver";

// The giver's receiver and the quieting trigger both come here, so they get the same asset
// whichever of them asks first.
GameEventData* QuietEvent() {
    if (auto* found = engine::Assets::Find<GameEventData>(kQuietEvent)) return found;
    return engine::Assets::Create<GameEventData>(kQuietEvent);
}

// The builder names the talk child with this and the quieting trigger searches by it, so both have
// to go through here. A giver "Miller" has the child "Miller Talk".
std::string TalkName(const std::string& giver) {
    return giver + " Talk";
}

// A mission that is not loaded, or that has no entry in the log, counts as not complete, so its
// giver still offers it.
bool MissionComplete(const std::string& asset) {
    const MissionData* mission = engine::Assets::Find<MissionData>(asset);
    const Missions::MissionLogEntry* entry = mission ? Missions::GetMissionLogEntry(mission) : nullptr;
    return entry && entry->missionState == Missions::MissionState::Complete;
}
}  // namespace

// An event that is not loaded does not stop the caller: after the log line the trigger is still
// returned, with the object in it but a null event.
GameEventTrigger SharedEventTrigger(const char* event, const char* key, engine::Object* value) {
    GameEventData* data = engine::Assets::Find<GameEventData>(event);
    if (!data) engine::Log::Error("Mission offer: the shared game event \"{}\" is not loaded.", event);
    GameEventTrigger trigger(data);
    trigger.objects.push_back({key, value});
    return trigger;
}

// The check compares the mission itself, not the id, so a second call with another id changes
// nothing and the first id stays in the table.
void AddToMissionDatabase(MissionData* mission, const char* id) {
    std::vector<MissionDatabase*> tables = engine::Assets::FindAll<MissionDatabase>();
    // With several tables loaded, the first one found is used.
    MissionDatabase* database =
        tables.empty() ? engine::Assets::Create<MissionDatabase>("MissionDatabase") : tables.front();
    for (const MissionDatabaseEntry& entry : database->databaseEntries)
        if (entry.missionData.Get() == mission) return;
    database->databaseEntries.push_back({id, mission});
}

// A mission found by its asset name is returned as it is, and the name and description passed in
// are then ignored. A new mission "Errand" gets one step, whose asset is "Errand/Step".
MissionData* OneStepMission(const char* asset, const char* name, const char* description) {
    if (auto* found = engine::Assets::Find<MissionData>(asset)) return found;
    auto* mission = engine::Assets::Create<MissionData>(asset, MissionType::Main);
    mission->missionName = name;
    mission->description = description;
    mission->missionSteps.push_back(engine::Assets::Create<MissionStepData>(std::string(asset) + "/Step"));
    return mission;
}

// The mission enters the table before its step is looked at, so a mission without a step is still
// listed but gets no template. Just the first step is given the scene.
void SetErrandScene(MissionData* mission, const char* id, const char* templateName,
                    void (*build)(engine::GameObject& root)) {
    AddToMissionDatabase(mission, id);
    MissionStepData* step = mission->missionSteps.empty() ? nullptr : mission->missionSteps[0].Get();
    if (!step) return;
    step->missionStepPrefab = engine::Assets::Find<engine::Prefab>(templateName);
    // The builder is used just when no template of that name exists; otherwise the existing
    // template keeps the builder it was made with.
    if (!step->missionStepPrefab.Get())
        step->missionStepPrefab = engine::Assets::Create<engine::Prefab>(templateName, build);
}

// The conversation name alone decides which template is returned, so two offers that share it
// would both get the first one's texts, giver and mission.
engine::Prefab* MissionOfferConversation(const MissionOffer& offer) {
    if (auto* found = engine::Assets::Find<engine::Prefab>(offer.conversation)) return found;
    // The offer is captured by copy because the template keeps this function and may run it after
    // the caller's offer is gone.
    return engine::Assets::Create<engine::Prefab>(offer.conversation, [offer](engine::GameObject& root) {
        CharacterData* giver = ConversationCharacter(offer.giverCharacter.c_str(), offer.giverName.c_str());
        CharacterData* hero = ConversationCharacter(kHeroCharacter, "Jory");
        // Looked up inside the builder, so a mission loaded after the template was made is still
        // found when the conversation is built.
        MissionData* mission = engine::Assets::Find<MissionData>(offer.mission);
        // Building goes on without the mission: the conversation can still be spoken, but both of
        // its triggers carry a null mission.
        if (!mission)
            engine::Log::Error(
                "Mission offer \"{}\": the mission \"{}\" is not loaded; the answer gives nothing.",
                offer.conversation, offer.mission);
        auto* conversation = root.AddComponent<Conversation>();
        conversation->SetConversationType(Conversation::ConversationType::MissionDialogue);
        conversation->SetFadeToBlack(false);
        AddSandboxConversationReport(root);

        // The nodes are all made before any are connected, since a connection needs both of its
        // ends to exist.
        ConAct_Speak* greeting = ConversationLine(root, "Greeting", giver, hero, offer.greeting);
        auto* question = AddConversationNode<ConAct_Choice>(root, "Question");
        question->SetCharacters(giver, hero);
        question->SetText(offer.question);
        question->SetChoiceList(offer.answers);
        ConAct_Speak* refused = ConversationLine(root, "Refused", giver, hero, offer.refused);
        auto* give = AddConversationNode<ConAct_GameEvent>(root, "Give");
        give->SetGameEventTrigger(SharedEventTrigger("MissionGive", "Mission", mission));
        auto* start = AddConversationNode<ConAct_GameEvent>(root, "Start");
        start->SetGameEventTrigger(SharedEventTrigger("MissionStart", "Mission", mission));
        ConAct_Speak* thanks = ConversationLine(root, "Thanks", giver, hero, offer.thanks);

        greeting->Connect(0, question);
        const int taking = static_cast<int>(offer.answers.size()) - 1;
        for (int answer = 0; answer < taking; ++answer)
            question->Connect(static_cast<size_t>(answer), refused);
        question->Connect(static_cast<size_t>(taking), give);
        // Giving comes before starting, so the mission has been handed over by the time its start
        // event is sent, and the thanks follow both.
        give->Connect(0, start);
        start->Connect(0, thanks);
    });
}

// Sets up the giver and his talk child as one batch. The parts that take part in talking, the body
// and the interaction, sit on the child, so switching that child off ends the offer while the
// giver himself stays.
engine::GameObject* BuildMissionGiver(const std::string& name, const MissionOffer& offer,
                                      const engine::Vector3& feet, float yawDegrees) {
    engine::GameObject* giver = engine::GameObject::Create(name);
    giver->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    giver->transform().SetPosition(feet);
    giver->transform().SetRotation(engine::math::YawRotation(yawDegrees));
    engine::CreationBatch batch;  // the actor takes its behaviours as they all wake
    // The receiver is on the giver and not on the talk child, so it is not switched off along with
    // the talk.
    giver->AddComponent<EventReceiver_EnableObject>()->SetGameEvent(QuietEvent());
    engine::GameObject* talking = engine::GameObject::Create(TalkName(name));
    talking->SetLayer(giver->layer());
    talking->transform().SetParent(&giver->transform(), false);
    auto* body = talking->AddComponent<engine::BoxCollider>();
    body->SetSize({0.6f, 1.8f, 0.6f});
    // Half of the 1.8 height, so the box runs from the feet at 0 up to 1.8.
    body->SetCenter({0, 0.9f, 0});
    auto* actor = giver->AddComponent<Actor>();
    auto* conversation = giver->AddComponent<Actor_Conversation>();
    // The same character asset that the conversation's lines use, so the speaker of the lines is
    // matched to this actor.
    conversation->SetCharacterData(
        ConversationCharacter(offer.giverCharacter.c_str(), offer.giverName.c_str()));
    actor->SetActorBehaviours({conversation});
    auto* talk = talking->AddComponent<Interactable_Talk>();
    talk->SetUIOffset({0, 2.1f, 0});
    talk->SetConversationPrefab(MissionOfferConversation(offer));
    if (MissionComplete(offer.mission)) talking->SetActive(false);
    return giver;
}

// The talk child is searched for when the trigger is made, not when it is sent, so the giver has
// to be built before this is called.
GameEventTrigger QuietGiverTrigger(const std::string& name) {
    GameEventTrigger trigger(QuietEvent());
    trigger.objects.push_back({"GameObject", engine::GameObject::Find(TalkName(name))});
    trigger.bools.push_back({"Active", false});
    return trigger;
}

}  // namespace veyran::content
