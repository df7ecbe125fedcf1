/*
 * Checks that objects are switched on or off as a mover passes their distances along its path.
 * Build puts a MoveAlongPath and an EnableAlongPath on one object and links them; the tests then
 * step time, or restart the mover, and read the objects' active flags and IsDone. IsDone takes the
 * index of a pair in the list given to SetObjects.
 */
#include "world/movers/enable_along_path.h"

#include <gtest/gtest.h>

#include "movers_world.h"
#include "world/movers/move_along_path.h"

namespace {

class EnableAlongPathTest : public movers_test::MoversWorld {
protected:
    // A mover at 5 m/s from the origin along a 100 m path, with lamps switched on at 2 m and 6 m and a
    // gate switched off at 4 m.
    void Build() {
        engine::CreationBatch batch(world());
        engine::GameObject* cart = engine::GameObject::Create("Cart");
        engine::GameObject* object = engine::GameObject::Create("Mover");
        mover = object->AddComponent<MoveAlongPath>();
        mover->SetPath(StraightPath(100));
        mover->SetRoot(&cart->transform());
        mover->SetSpeed(5);
        mover->SetMoveOnAwake(true);
        near = engine::GameObject::Create("Near lamp");
        far = engine::GameObject::Create("Far lamp");
        gate = engine::GameObject::Create("Gate");
        // The lamps start off and the gate stays on, so each object begins in the state opposite
        // to the one its pair gives it, and a switch can be seen.
        near->SetActive(false);
        far->SetActive(false);
        enabler = object->AddComponent<EnableAlongPath>();
        enabler->SetPath(mover);
        // Each entry is the object, its distance in metres and the state to give it. Here index 0
        // is the near lamp, 1 the gate and 2 the far lamp.
        enabler->SetObjects({{near, 2, true}, {gate, 4, false}, {far, 6, true}});
    }

    MoveAlongPath* mover = nullptr;
    EnableAlongPath* enabler = nullptr;
    engine::GameObject* near = nullptr;
    engine::GameObject* gate = nullptr;
    engine::GameObject* far = nullptr;
};

TEST_F(EnableAlongPathTest, SwitchesEachObjectOnceAsTheMoverPassesIt) {
    Build();
    StepSeconds(0.5f);  // 2.5 m
    EXPECT_TRUE(near->activeSelf());
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_FALSE(far->activeSelf());

    near->SetActive(false);  // switched back by something else: not switched again
    StepSeconds(1);          // 7.5 m
    EXPECT_FALSE(near->activeSelf());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(EnableAlongPathTest, ARestartPastSomePairsSwitchesOnlyThoseItPassesFromThere) {
    Build();
    StepSeconds(0.2f);  // 1 m: nothing yet
    mover->Restart(5);
    // The pairs at 2 m and 4 m lie behind 5 m and count as done within the restart itself, without
    // being switched.
    EXPECT_TRUE(enabler->IsDone(0));
    EXPECT_TRUE(enabler->IsDone(1));
    EXPECT_FALSE(enabler->IsDone(2));
    StepSeconds(0.4f);  // 7 m
    EXPECT_FALSE(near->activeSelf()) << "passed by the restart, so never switched";
    EXPECT_TRUE(gate->activeSelf());
    EXPECT_TRUE(far->activeSelf());

    // Back to the start: everything ahead switches again as it is passed.
    far->SetActive(false);
    mover->Restart(0);
    EXPECT_FALSE(enabler->IsDone(2));
    // 7.5 m from the start, so all three distances are passed again.
    StepSeconds(1.5f);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_FALSE(gate->activeSelf());
    EXPECT_TRUE(far->activeSelf());
}

TEST_F(EnableAlongPathTest, AMissingMoverOrObjectIsReportedAndNothingBreaks) {
    {
        engine::CreationBatch batch(world());
        engine::GameObject::Create("Orphan")->AddComponent<EnableAlongPath>();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no path mover"), 1);

    Build();
    // The pair stays in the list with its object gone. The enabler has to step over it and still
    // reach the far lamp at 6 m, without logging: the one error counted below is the orphan's.
    world().DestroyImmediate(gate);
    StepSeconds(1.5f);
    EXPECT_TRUE(near->activeSelf());
    EXPECT_TRUE(far->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

}  // namespace
