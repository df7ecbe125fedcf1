// The fountain's puzzle: its rotating symbol blocks, the lever beside each, the statues whose chosen
// symbols open the door, and the approach that starts the fountain's conversation.

#include "story/activities/fountain_symbol_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/utility/distance_checker.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/activities/event_receiver_fountain_symbols.h"
#include "story/activities/fountain_waypoint_controller.h"
#include "story/activities/interactable_fountain_object.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using engine::Vector3;
using veyran::testing::GameEventRecorder;

// Four faces a quarter turn apart about the vertical; the right one is face 0.
const std::vector<Vector3> kFaces = {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}};

class FountainTest : public veyran::testing::RuntimeTest {
protected:
    // A block and its lever, woken together as a template's would be; started by the next frame.
    FountainSymbolObject* Block(const std::vector<Vector3>& faces = kFaces, int correct = 0,
                                bool turned = true) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Symbol Block");
        auto* block = object->AddComponent<FountainSymbolObject>();
        if (turned) {
            engine::GameObject* stone = engine::GameObject::Create("Stone");
            stone->transform().SetParent(&object->transform(), false);
            stone->AddComponent<FountainSymbolRotateObject>();
            block->SetObjectToRotate(stone);
        }
        block->SetRotationAngles(faces);
        block->SetRotationSpeed(10);
        block->SetCorrectIndex(correct);
        block->SetCorrectSymbolShownTrigger({right.Send(), right.Send(0.5f)});
        block->SetIncorrectSymbolShownTrigger({wrong.Send()});
        block->SetCorrectSymbol(rightOnce.Send());
        block->SetIncorrectSymbol(wrongOnce.Send());
        block->SetInteractedTriggers({used.Send()});
        lever = engine::GameObject::Create("Lever")->AddComponent<Interactable_FountainObject>();
        lever->SetSymbolCube(block);
        return block;
    }
    // Turns the block on with its lever until it shows `face`.
    void TurnTo(FountainSymbolObject& block, int face) {
        while (block.targetedIndex() != face) lever->Interact(nullptr);
    }

    GameEventRecorder right{"RightFace"}, wrong{"WrongFace"}, rightOnce{"Right"}, wrongOnce{"Wrong"},
        used{"Used"};
    Interactable_FountainObject* lever = nullptr;
};

// Started on a random face from 1 to 3 (so never the right one): nothing fires at the start; the
// right face fires the right-face triggers (each with its own delay) once, leaving it fires the
// wrong-face ones once, and a turn between two wrong faces fires nothing.
TEST_F(FountainTest, TheRightFaceFiresOnReachingItAndTheWrongOnesOnlyOnLeavingIt) {
    std::vector<int> starts;
    for (int i = 0; i < 12; ++i) {
        FountainSymbolObject* block = Block();
        StepFrames(1);
        starts.push_back(block->targetedIndex());
        EXPECT_GE(block->targetedIndex(), 1);
        EXPECT_LE(block->targetedIndex(), 3);
        engine::DestroyImmediate(&block->gameObject());
    }
    EXPECT_TRUE(right.empty() && wrong.empty() && rightOnce.empty() && wrongOnce.empty());

    FountainSymbolObject* block = Block();
    StepFrames(1);
    TurnTo(*block, 0);
    EXPECT_TRUE(block->correct());
    EXPECT_EQ(right.count(), 1u) << "the undelayed one at once";
    StepSeconds(0.6f);
    EXPECT_EQ(right.count(), 2u) << "the delayed one after its delay";
    EXPECT_EQ(rightOnce.count(), 1u);
    EXPECT_TRUE(wrong.empty());

    lever->Interact(nullptr);  // on to face 1
    EXPECT_FALSE(block->correct());
    EXPECT_EQ(wrong.count(), 1u);
    EXPECT_EQ(wrongOnce.count(), 1u);
    lever->Interact(nullptr);  // face 2: wrong to wrong
    EXPECT_EQ(block->targetedIndex(), 2);
    EXPECT_EQ(wrong.count(), 1u);
    EXPECT_EQ(right.count(), 2u);

    // Round again to the right face: it fires again, the stone easing round to the face shown.
    TurnTo(*block, 0);
    EXPECT_EQ(right.count(), 3u);
    StepSeconds(2);
    const engine::Transform& stone = block->transform().GetChild(0)->gameObject().transform();
    EXPECT_NEAR(std::abs(glm::dot(stone.localRotation(), engine::math::Euler(kFaces[0]))), 1.0f, 1e-3f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Using the block itself turns it too and runs its own triggers; turning left goes back a face and
// wraps below 0.
TEST_F(FountainTest, UsingTheBlockTurnsItRightAndLeftTurnsBackAcrossFaceZero) {
    FountainSymbolObject* block = Block();
    StepFrames(1);
    const int start = block->targetedIndex();
    block->Interact(nullptr);
    EXPECT_EQ(block->targetedIndex(), (start + 1) % 4);
    EXPECT_EQ(used.count(), 1u);
    block->SetRotation(0);
    block->RotateLeft();
    EXPECT_EQ(block->targetedIndex(), 3);
    EXPECT_EQ(wrong.count(), 1u) << "left the right face";
}

// A block that could never be solved, or never be seen to turn, is refused once, and using it fires
// nothing.
struct BadBlock {
    const char* name;
    std::vector<Vector3> faces;
    int correct;
    bool turned;
    const char* error;
};

class FountainRefusalTest : public FountainTest, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(FountainRefusalTest, IsRefusedWithOneErrorAndDoesNothing) {
    const BadBlock& bad = GetParam();
    FountainSymbolObject* block = Block(bad.faces, bad.correct, bad.turned);
    StepFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad.error));
    for (int i = 0; i < 5; ++i) lever->Interact(nullptr);
    block->Interact(nullptr);
    EXPECT_TRUE(right.empty() && wrong.empty() && used.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FountainRefusalTest,
    ::testing::Values(
        BadBlock{
            "ThreeFaces", {{0, 0, 0}, {0, 120, 0}, {0, 240, 0}}, 0, true, "has 3 faces and needs at least 4"},
        BadBlock{"RightFaceBeyondTheFaces", kFaces, 4, true, "its right face 4 is none of its 4 faces"},
        BadBlock{"NothingToTurn", kFaces, 0, false, "it has no object to rotate"}),
    veyran::testing::CaseName());

TEST_F(FountainTest, ALeverWithoutABlockSaysSo) {
    engine::GameObject::Create("Loose Lever")->AddComponent<Interactable_FountainObject>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Interactable_FountainObject on \"Loose Lever\": it names no symbol block"));
}

// Two statues, each with its symbol to choose: the door opens once both show theirs, and again at
// a later choice while both still do; a wrong choice takes a statue's symbol away again.
TEST_F(FountainTest, TheStatuesOpenTheDoorOnceEachShowsItsSymbol) {
    GameEventRecorder door("DoorButton");
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    engine::GameObject* moon = engine::GameObject::Create("Moon");
    engine::GameObject* waypoint = engine::GameObject::Create("Statue Waypoint");
    engine::GameObject* message = engine::GameObject::Create("Jory Message");
    message->SetActive(false);
    EventReceiver_FountainSymbols* statues = nullptr;
    {
        engine::CreationBatch batch(world());
        statues = engine::GameObject::Create("Statues")->AddComponent<EventReceiver_FountainSymbols>();
        statues->SetGameEvent(engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("Statues"));
        statues->SetSymbolsToCollect({{"Sun", "East", false, sun}, {"Moon", "West", false, moon}});
        statues->SetDoorButtonEventTrigger(door.Send());
        statues->SetStatueWaypoints({waypoint});
        statues->SetJoryMessage(message);
    }
    statues->Trigger("East", "Moon");  // the wrong symbol on the east statue
    EXPECT_FALSE(sun->activeSelf());
    statues->Trigger("East", "Sun");
    statues->Trigger("North", "Sun");  // no such statue
    EXPECT_TRUE(sun->activeSelf());
    EXPECT_TRUE(door.empty());
    statues->Trigger("West", "Moon");
    EXPECT_EQ(door.count(), 1u);
    EXPECT_FALSE(waypoint->activeSelf());
    EXPECT_TRUE(message->activeSelf());
    statues->Trigger("West", "Moon");
    EXPECT_EQ(door.count(), 2u);
    statues->Trigger("West", "Sun");
    EXPECT_FALSE(moon->activeSelf());
    statues->Trigger("East", "Sun");
    EXPECT_EQ(door.count(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FountainTest, StatuesWithoutSymbolsSaySo) {
    EventReceiver_FountainSymbols* statues = nullptr;
    {
        engine::CreationBatch batch(world());
        statues = engine::GameObject::Create("Bare Statues")->AddComponent<EventReceiver_FountainSymbols>();
        statues->SetGameEvent(engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("Statues"));
    }
    statues->Trigger("East", "Sun");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "EventReceiver_FountainSymbols on \"Bare Statues\": it has no symbols"));
}

// The fountain's conversation starts the first time the player comes near, and only then.
TEST_F(FountainTest, TheApproachStartsTheConversationOnce) {
    GameEventRecorder talk("FountainTalk");
    engine::GameObject* fountain = engine::GameObject::Create("Fountain");
    {
        engine::CreationBatch batch(world());
        auto* checker = fountain->AddComponent<DistanceChecker>();
        checker->SetTargetLocation(fountain);
        auto* controller = fountain->AddComponent<FountainWaypointController>();
        controller->SetDistanceChecker(checker);
        controller->SetDistance(5);
        controller->SetConversationTrigger(talk.Send());
    }
    engine::GameObject* jory = nullptr;
    {
        engine::CreationBatch batch(world());
        jory = engine::GameObject::Create("Jory");
        jory->transform().SetPosition({0, 0, 20});
        auto* actor = jory->AddComponent<Actor>();
        actor->SetActorBehaviours({jory->AddComponent<Actor_Player>()});
    }
    StepFrames(3);
    EXPECT_TRUE(talk.empty());
    jory->transform().SetPosition({0, 0, 4});
    StepFrames(2);
    EXPECT_EQ(talk.count(), 1u);
    jory->transform().SetPosition({0, 0, 20});
    StepFrames(2);
    jory->transform().SetPosition({0, 0, 1});
    StepFrames(2);
    EXPECT_EQ(talk.count(), 1u);

    engine::GameObject::Create("Deaf Fountain")->AddComponent<FountainWaypointController>();
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "FountainWaypointController on \"Deaf Fountain\": it has no distance checker"));
}

}  // namespace
