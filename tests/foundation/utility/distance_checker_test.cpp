/*
 * Checks that a DistanceChecker raises InRange and OutOfRange when the player crosses a threshold
 * around a target, and stays quiet otherwise. The fixture places the target at the origin and
 * attaches a recorder to each event; the tests move the player, step frames and compare counts.
 * The in-or-out state carries over from one Init to the next, so the order of Init, Stop and moves
 * decides what is reported.
 */
#include "foundation/utility/distance_checker.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "support/event_recorder.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;

class DistanceCheckerTest : public veyran::testing::RuntimeTest {
protected:
    DistanceCheckerTest() {
        engine::GameObject* fountain = engine::GameObject::Create("Fountain");
        fountain->transform().SetPosition({0, 0, 0});
        checker = engine::GameObject::Create("Prompt")->AddComponent<DistanceChecker>();
        checker->SetTargetLocation(fountain);
        ins.Attach(checker->InRange());
        outs.Attach(checker->OutOfRange());
    }

    engine::GameObject* MakePlayer(const Vector3& at) {
        // The batch lasts until the function returns, so the object, its actor and the player
        // behaviour are all made inside it.
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Jory");
        object->transform().SetPosition(at);
        auto* actor = object->AddComponent<Actor>();
        actor->SetActorBehaviours({object->AddComponent<Actor_Player>()});
        return object;
    }

    DistanceChecker* checker = nullptr;
    EventRecorder<> ins;
    EventRecorder<> outs;
};

TEST_F(DistanceCheckerTest, ReportsOnlyCrossingsAndExactlyTheThresholdCountsAsIn) {
    engine::GameObject* player = MakePlayer({0, 0, 9});
    checker->Init(5);
    StepFrames(2);  // out of range from the start: nothing to report
    EXPECT_EQ(ins.count() + outs.count(), 0u);

    // The offsets 3 and 4 give a distance of exactly 5, the threshold itself.
    player->transform().SetPosition({3, 0, 4});  // 5 away, in 3D
    StepFrames(3);
    EXPECT_EQ(ins.count(), 1u);

    // The small rise in y makes the distance about 5.00001, just out of range, and would go unseen
    // if only x and z were measured.
    player->transform().SetPosition({3, 0.01f, 4});
    StepFrames(1);
    EXPECT_EQ(outs.count(), 1u);
    player->transform().SetPosition({0, 0, 1});
    StepFrames(1);
    EXPECT_EQ(ins.count(), 2u);
    EXPECT_EQ(outs.count(), 1u);
}

TEST_F(DistanceCheckerTest, StopThenInitResumesWithTheStateItHad) {
    engine::GameObject* player = MakePlayer({0, 0, 1});
    checker->Init(5);
    StepFrames(1);
    ASSERT_EQ(ins.count(), 1u);

    checker->Stop();
    player->transform().SetPosition({0, 0, 20});
    StepFrames(2);
    EXPECT_EQ(outs.count(), 0u);  // stopped: nothing is watched
    // The player is back before Init, so the trip to 20 leaves no trace and no second InRange is
    // due.
    player->transform().SetPosition({0, 0, 1});
    checker->Init(5);
    StepFrames(2);
    EXPECT_EQ(ins.count(), 1u);  // still in range, as when it stopped

    checker->Stop();
    player->transform().SetPosition({0, 0, 20});
    checker->Init(5);
    EXPECT_EQ(outs.count(), 0u);  // not at Init: at the next check
    StepFrames(1);
    EXPECT_EQ(outs.count(), 1u);
}

TEST_F(DistanceCheckerTest, InitBeforeThePlayerExistsFindsHimOnceHeDoes) {
    checker->Init(5);
    StepFrames(3);
    // Init has already run for three frames without a player, so the checker has to keep looking
    // for one.
    MakePlayer({0, 0, 2});
    StepFrames(1);
    EXPECT_EQ(ins.count(), 1u);
}

TEST_F(DistanceCheckerTest, APlayerOrTargetThatIsDestroyedStopsTheChecking) {
    engine::GameObject* player = MakePlayer({0, 0, 1});
    checker->Init(5);
    StepFrames(1);
    // A player who disappears must not count as one who left, so no OutOfRange is expected.
    engine::Destroy(player);
    StepFrames(3);
    EXPECT_EQ(outs.count(), 0u);

    MakePlayer({0, 0, 20});
    checker->Init(5);  // the new player is found, from the old state: in range
    StepFrames(1);
    EXPECT_EQ(outs.count(), 1u);
    // The same holds for the target: the count stays at the one crossing already reported.
    engine::Destroy(world().Find("Fountain"));
    StepFrames(3);
    EXPECT_EQ(outs.count(), 1u);
}

}  // namespace
