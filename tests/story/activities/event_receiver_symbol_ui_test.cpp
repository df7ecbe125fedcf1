// The symbol hunt: its receiver and count, the HUD panel that lights the symbols found, the panel's
// place on the HUD, the hunt's sign at its start, and the doors that open on a symbol event.

#include "story/activities/event_receiver_symbol_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/distance_checker.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/event_receiver_symbol_door.h"
#include "story/activities/hud_symbols_ui.h"
#include "story/activities/symbol_holder_controller.h"
#include "story/activities/symbol_hunt_prompt_controller.h"
#include "story/activities/symbol_ui_item.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/mission_data.h"
#include "story/missions/mission_step_data.h"
#include "story/missions/missions.h"
#include "support/game_event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using engine::LogLevel;
using veyran::testing::GameEventRecorder;

// Drives the symbol hunt from outside, through game events, and checks what it counts, lights and
// fires. BuildHunt() wires a receiver to a panel of four items, a frame lets the items start, and
// Find() then sends one found symbol on the shared event. Results come back through Count(), which
// reads the custom values and not the receiver, through Lit(), which reads the item images, and
// through the order of names in sequence. The panel, sign and door tests use the same fixture but
// build their own objects and drive them with mission events, player positions or door events.
constexpr const char* kHunt = "Fountain";
// The order matters: items, images and the receiver's records are all made from this list, so
// Lit() answers in it. {false, false, true, false} therefore means that Flame alone is lit.
const std::vector<std::string> kSymbols = {"Leaf", "Wave", "Flame", "Stone"};

class SymbolHuntTest : public veyran::testing::RuntimeTest {
protected:
    SymbolHuntTest() {
        found = engine::Assets::Create<GameEventData>("SymbolFound");
        // Pause, completion and the fountain's start all write into one sequence.
        for (const char* name : {"Pause", "Complete", "FountainStart"}) {
            GameEventData* event = engine::Assets::Create<GameEventData>(name);
            // The handler outlives the loop turn, so it copies the name pointer; that stays valid
            // because the names are string literals.
            GameEventManager::AddListener(
                event,
                GameEventManager::Handler([this, name](const GameEventInfo&) { sequence.push_back(name); }));
            // BuildHunt() picks these by position, 0 for Pause, 1 for Complete and 2 for
            // FountainStart, so reordering the names above would wire the hunt to the wrong
            // events.
            triggers.emplace_back(event);
        }
    }

    // The hunt's panel and receiver, as its scene builds them; its items start with the next frame.
    EventReceiver_SymbolUI* BuildHunt(bool panel = true, bool symbols = true) {
        // Holds the batch open until the function returns, so the objects are fully wired before
        // they come alive together. Callers step a frame before they rely on the panel.
        engine::CreationBatch batch(world());
        engine::GameObject* root = engine::GameObject::Create("Symbol Hunt");
        auto* holder = root->AddComponent<SymbolHolder_Controller>();
        std::vector<engine::Ref<SymbolUI_Item>> items;
        // A test may build the hunt more than once. Without this, Lit() would go on reading the
        // images of the destroyed hunt and return eight entries where four are expected.
        images.clear();
        for (const std::string& id : kSymbols) {
            auto* item = engine::GameObject::Create("Item " + id)->AddComponent<SymbolUI_Item>();
            item->transform().SetParent(&root->transform(), false);
            item->id = id;
            engine::GameObject* image = engine::GameObject::Create("Image " + id);
            image->transform().SetParent(&item->transform(), false);
            item->image = image;
            images.push_back(image);
            items.emplace_back(item);
        }
        holder->SetLoadedSymbols(std::move(items));
        auto* hunt = root->AddComponent<EventReceiver_SymbolUI>();
        hunt->SetGameEvent(found);
        hunt->SetEventID(kHunt);
        std::vector<EventReceiver_SymbolUI::Symbol> records;
        // Without symbols the receiver is still handed a list, but an empty one, which is the
        // fault the NoSymbols case needs.
        if (symbols)
            for (const std::string& id : kSymbols) records.push_back({id, false, {}});
        hunt->SetSymbolsToCollect(std::move(records));
        // The holder and its items exist either way; the NoPanel case only keeps the receiver from
        // being told of them.
        if (panel) hunt->SetSymbolController(holder);
        hunt->SetPauseEventTrigger(Corvo::Common::GameEvents::GameEventTrigger(triggers[0].Get()));
        hunt->SetSymbolHuntCompleteTrigger(Corvo::Common::GameEvents::GameEventTrigger(triggers[1].Get()));
        hunt->SetFountainStartTrigger(Corvo::Common::GameEvents::GameEventTrigger(triggers[2].Get()));
        return hunt;
    }
    // "EventID" names the hunt and "Id" the symbol; the receiver must match both before it counts.
    // The tests read the count straight after this call with no frame between, so they rely on the
    // event being handled before Invoke() returns.
    void Find(const std::string& id, const std::string& hunt = kHunt) {
        GameEventInfo payload;
        payload.PutString("EventID", hunt);
        payload.PutString("Id", id);
        GameEventManager::Invoke(found, payload);
    }
    std::vector<bool> Lit() const {
        std::vector<bool> lit;
        for (const engine::Ref<engine::GameObject>& image : images) lit.push_back(image->activeSelf());
        return lit;
    }
    // Reads the stored value, so it answers the same whether the hunt that raised it still exists
    // or has been destroyed.
    int Count() const { return CustomValues::GetCustomValue(EventReceiver_SymbolUI::kSymbolsFound); }

    GameEventData* found = nullptr;
    std::vector<engine::Ref<GameEventData>> triggers;
    std::vector<std::string> sequence;
    std::vector<engine::Ref<engine::GameObject>> images;
};

// Each symbol counts once, lit on the panel; another hunt's send or an unknown symbol counts nothing;
// every find but the last pauses, and the last completes the hunt and then starts the fountain.
TEST_F(SymbolHuntTest, EachSymbolCountsOnceAndTheLastCompletesTheHuntThenStartsTheFountain) {
    BuildHunt();
    StepFrames(1);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false}));

    // Flame is third in the list, so lighting the third image shows that a find lights its own
    // symbol and not merely the next free one.
    Find("Flame");
    Find("Flame");
    Find("Leaf", "Another hunt");
    Find("Moon");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, true, false}));
    // Four sends leave one pause: the repeated Flame, the other hunt's Leaf and the unknown Moon
    // neither count nor pause.
    EXPECT_EQ(sequence, std::vector<std::string>{"Pause"});

    Find("Leaf");
    Find("Stone");
    // Drops the pauses from Flame, Leaf and Stone, so that what follows is the work of the last
    // find alone. Comparing whole vectors then checks the order too.
    sequence.clear();
    Find("Wave");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(sequence, (std::vector<std::string>{"Complete", "FountainStart"}));
    Find("Wave");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The count is the hunt's saved progress. Made again with the count standing at 2 (a continued game,
// the region streamed in again), the hunt keeps it and lights two symbols of the panel, and the two
// left to find finish it; the saved values read back after the hunt was made light the panel too.
TEST_F(SymbolHuntTest, AHuntMadeAgainMidWayKeepsTheSavedCountAndLightsThePanelFromIt) {
    BuildHunt();
    StepFrames(1);
    // Leaf and Wave are the first two of the list, and the rebuilt panel is expected to light its
    // first two images, as the saved number does not say which symbols were found.
    Find("Leaf");
    Find("Wave");
    // Destroyed at once, because the next hunt is built straight away under the same name and on
    // the same event; an old receiver still listening would react to the same finds.
    engine::DestroyImmediate(engine::GameObject::Find("Symbol Hunt"));

    BuildHunt();
    StepFrames(1);
    EXPECT_EQ(Count(), 2) << "not set back to 0";
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false}));
    sequence.clear();
    // From the kept count of 2, Flame makes 3 and pauses, then Stone makes 4 and completes the
    // hunt.
    Find("Flame");
    Find("Stone");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(sequence, (std::vector<std::string>{"Pause", "Complete", "FountainStart"}));

    // A fresh game, then the slot's values read back once the hunt is up.
    engine::DestroyImmediate(engine::GameObject::Find("Symbol Hunt"));
    // Must come before the new hunt is built: the count still stands at 4, and a hunt keeps the
    // count it finds.
    CustomValues::ClearAllValues();
    BuildHunt();
    StepFrames(1);
    EXPECT_EQ(Count(), 0);
    CustomValueMap saved;
    saved.Set(EventReceiver_SymbolUI::kSymbolsFound, 3);
    // No frame runs between this and the check of the images, so the panel has to follow the
    // replaced values during the call. A count of 3 lights the first three.
    CustomValues::ReplaceAllValues(std::move(saved));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false}));
    sequence.clear();
    // 3 + 1 reaches all four symbols, so this single find completes the hunt without a pause.
    Find("Stone");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(sequence, (std::vector<std::string>{"Complete", "FountainStart"}));
}

// One faulty way to build the hunt: the two flags go to BuildHunt() as they are, and error is a
// piece of the message looked for in the log.
struct BadHunt {
    const char* name;
    bool panel;
    bool symbols;
    const char* error;
};

class SymbolHuntRefusalTest : public SymbolHuntTest, public ::testing::WithParamInterface<BadHunt> {};

// The find is sent after the refusal, so the single error also shows that a refused hunt does not
// complain again with each event.
TEST_P(SymbolHuntRefusalTest, IsRefusedWithOneErrorAndCountsNothing) {
    BuildHunt(GetParam().panel, GetParam().symbols);
    StepFrames(1);
    Find("Leaf");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error));
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(sequence.empty());
}

// Each row leaves out just one part, so the one error expected can be put down to that part.
INSTANTIATE_TEST_SUITE_P(Hunts, SymbolHuntRefusalTest,
                         ::testing::Values(BadHunt{"NoPanel", false, true, "it has no symbol panel"},
                                           BadHunt{"NoSymbols", true, false, "it has no symbols"}),
                         veyran::testing::CaseName());

// The panel is on from its mission's start until its closing step begins, and hidden while the
// player is held in a conversation.
TEST_F(SymbolHuntTest, ThePanelShowsFromItsMissionsStartToItsClosingStepOutsideConversations) {
    auto* mission = engine::Assets::Create<MissionData>("SymbolHunt", MissionType::Side);
    // Of the same type as the hunt's mission, so the panel can pass only by comparing the mission
    // itself.
    auto* other = engine::Assets::Create<MissionData>("Other", MissionType::Side);
    auto* closing = engine::Assets::Create<MissionStepData>("ReturnToTheFountain");
    auto* another = engine::Assets::Create<MissionStepData>("Elsewhere");
    HUD_SymbolsUI* panel = nullptr;
    Actor_Conversation* talking = nullptr;
    {
        engine::CreationBatch batch(world());
        engine::GameObject* jory = engine::GameObject::Create("Jory");
        auto* actor = jory->AddComponent<Actor>();
        talking = jory->AddComponent<Actor_Conversation>();
        actor->SetActorBehaviours({jory->AddComponent<Actor_Player>(), talking});
        engine::GameObject* hudObject = engine::GameObject::Create("HUD P1");
        auto* hud = hudObject->AddComponent<HUD>();
        engine::GameObject* widget = engine::GameObject::Create("Symbols");
        widget->transform().SetParent(&hudObject->transform(), false);
        panel = widget->AddComponent<HUD_SymbolsUI>();
        engine::GameObject* box = engine::GameObject::Create("Symbols box");
        box->transform().SetParent(&widget->transform(), false);
        // The panel's component sits on the widget while this child is what it shows and hides, so
        // the test looks at the box for the visible result.
        panel->SetParentObject(box);
        panel->SetMissionWithSymbolUI(mission);
        panel->SetMissionStepToggleOff(closing);
        // Ties the panel's HUD to the actor whose conversation is started further down.
        hud->SetCurrentActor(actor);
    }
    StepFrames(1);
    EXPECT_FALSE(panel->CanDisplay());
    Missions::missionStartEvent().Invoke(other);
    EXPECT_FALSE(panel->CanDisplay());
    Missions::missionStartEvent().Invoke(mission);
    EXPECT_TRUE(panel->CanDisplay());
    // CanDisplay() is asked right after each event, but the box is looked at only once a frame has
    // run.
    StepFrames(1);
    EXPECT_TRUE(engine::GameObject::Find("Symbols box")->activeSelf());

    veyran::testing::StartConversation(*talking);
    EXPECT_FALSE(panel->CanDisplay());
    // No mission event is sent again here: the panel must remember that its mission is running
    // while the conversation hides it.
    veyran::testing::StopConversation(*talking);
    EXPECT_TRUE(panel->CanDisplay());

    Missions::missionSetStepEvent().Invoke(another);
    EXPECT_TRUE(panel->CanDisplay());
    Missions::missionSetStepEvent().Invoke(closing);
    EXPECT_FALSE(panel->CanDisplay());
}

// The sign at the hunt's start swaps its tags for good the first time the player comes near.
TEST_F(SymbolHuntTest, TheSignSwapsItsTagsOnceThePlayerComesNear) {
    engine::GameObject* sign = engine::GameObject::Create("Hunt Sign");
    engine::GameObject* symbolTag = engine::GameObject::Create("Symbol Tag");
    // Starts opposite to the start tag, so that the swap shows on both tags.
    symbolTag->SetActive(false);
    engine::GameObject* startTag = engine::GameObject::Create("Start Tag");
    {
        engine::CreationBatch batch(world());
        auto* checker = sign->AddComponent<DistanceChecker>();
        checker->SetTargetLocation(sign);
        auto* prompt = sign->AddComponent<SymbolHuntPromptController>();
        prompt->SetDistanceChecker(checker);
        // The player stands at 30, then 5, then 30 again along z: outside the distance of 6,
        // inside it, and outside once more, where the tags must stay swapped.
        prompt->SetDistance(6);
        prompt->SetSymbolUITag(symbolTag);
        prompt->SetStartPointUITag(startTag);
    }
    engine::GameObject* jory = nullptr;
    {
        engine::CreationBatch batch(world());
        jory = engine::GameObject::Create("Jory");
        jory->transform().SetPosition({0, 0, 30});
        jory->AddComponent<Actor>()->SetActorBehaviours({jory->AddComponent<Actor_Player>()});
    }
    StepFrames(2);
    EXPECT_TRUE(startTag->activeSelf());
    jory->transform().SetPosition({0, 0, 5});
    StepFrames(2);
    EXPECT_TRUE(symbolTag->activeSelf());
    EXPECT_FALSE(startTag->activeSelf());
    jory->transform().SetPosition({0, 0, 30});
    StepFrames(2);
    EXPECT_TRUE(symbolTag->activeSelf());
    EXPECT_FALSE(startTag->activeSelf());
}

// A door opens on its own id only: its collider comes on and its waypoint shows.
TEST_F(SymbolHuntTest, ADoorOpensOnItsOwnSymbolEventOnly) {
    auto* symbolEvent = engine::Assets::Create<GameEventData>("SymbolDoor");
    engine::GameObject* waypoint = engine::GameObject::Create("Door Waypoint");
    waypoint->SetActive(false);
    engine::BoxCollider* passage = nullptr;
    {
        engine::CreationBatch batch(world());
        engine::GameObject* door = engine::GameObject::Create("Fountain Door");
        passage = door->AddComponent<engine::BoxCollider>();
        // The collider and the waypoint both start off, so the checks after the door's own event
        // see a real change.
        passage->SetEnabled(false);
        auto* receiver = door->AddComponent<EventReceiver_SymbolDoor>();
        receiver->SetGameEvent(symbolEvent);
        receiver->SetID("Fountain.Door");
        receiver->SetCollider(passage);
        receiver->SetWaypoint(waypoint);
    }
    GameEventInfo another;
    // The door is named under the same "EventID" key that carries the hunt's name in Find().
    another.PutString("EventID", "Another.Door");
    GameEventManager::Invoke(symbolEvent, another);
    EXPECT_FALSE(passage->enabled());
    EXPECT_FALSE(waypoint->activeSelf());
    GameEventInfo own;
    own.PutString("EventID", "Fountain.Door");
    GameEventManager::Invoke(symbolEvent, own);
    EXPECT_TRUE(passage->enabled());
    EXPECT_TRUE(waypoint->activeSelf());
}

TEST_F(SymbolHuntTest, ADoorWithoutAColliderSaysSo) {
    {
        engine::CreationBatch batch(world());
        auto* loose = engine::GameObject::Create("Loose Door")->AddComponent<EventReceiver_SymbolDoor>();
        // The event and id are set so that the collider is the one thing lacking. No frame is
        // stepped before the log is read, so the door must report it by the time the batch has
        // closed.
        loose->SetGameEvent(found);
        loose->SetID("Loose");
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "EventReceiver_SymbolDoor on \"Loose Door\": it has no collider"));
}

}  // namespace
