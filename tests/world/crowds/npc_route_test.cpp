#include "world/crowds/npc_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/core/bezier_path.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/path_component.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/global_references.h"
#include "support/runtime_fixture.h"
#include "world/crowds/npc_database.h"
#include "world/crowds/npc_pool.h"

namespace {

using engine::LogLevel;
using engine::Vector3;

// A pool of `templates` bodies, a floor whose top is 1 m up with a hole in it, and the lead player.
class NPCRouteTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        auto* database = engine::Assets::Create<NPCDatabase>("NPCDatabase");
        for (int i = 0; i < 40; ++i)
            database->npcs.emplace_back(engine::Assets::Create<engine::Prefab>("Walker " + std::to_string(i),
                                                                               [](engine::GameObject&) {}));
        NPCPool::PopulatePool();
        // The floor covers x < 100; past it the path runs over nothing.
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({-300, 0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({800, 1, 800});

        veyran::content::HeroOptions options;
        options.camera = false;
        options.forms = false;
        options.position = {0, 1, 0};
        player = veyran::content::BuildHero(options).object;
        StepFrames(1);
    }

    // A closed loop through `corners` at ground level, walked at `speed` m/s.
    NPCRoute* Route(const std::vector<Vector3>& corners, float speed = 2) {
        engine::GameObject* object = engine::GameObject::Create("Walkway");
        auto* path = object->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::Through(corners, true));
        auto* route = object->AddComponent<NPCRoute>();
        route->SetPath(path);
        route->SetWalkSpeed(speed);
        return route;
    }
    // A square loop of side `side` metres with its corner at `corner`.
    NPCRoute* Square(const Vector3& corner, float side, float speed = 2) {
        return Route({corner, corner + Vector3(side, 0, 0), corner + Vector3(side, 0, side),
                      corner + Vector3(0, 0, side)},
                     speed);
    }
    void PlayerAt(const Vector3& feet) { player->transform().SetPosition(feet); }

    // Steps until `done`, at most `seconds`; false when it never held.
    template <class Done>
    bool StepUntil(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    engine::GameObject* player = nullptr;
};

TEST_F(NPCRouteTest, ABodyComesOutWithinFiveSecondsWalksTheLoopOnTheGroundAndGoesBackAfterTenSeconds) {
    NPCRoute* route = Square({-300, 0, -300}, 40, 4);  // far from the player, on the floor
    EXPECT_GE(route->timeUntilSpawnFromPool(), 3);
    EXPECT_LE(route->timeUntilSpawnFromPool(), 5);
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    EXPECT_EQ(route->currentNPCs().size(), 1u);
    const engine::Ref<engine::GameObject> body = route->currentNPCs()[0];
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(NPCPool::npcsInWorld().size(), 1u);
    EXPECT_EQ(NPCPool::npcsInPool().size(), 39u);
    // The next one waits a whole 3, 4 or 5 s.
    const float next = route->timeUntilSpawnFromPool();
    EXPECT_NEAR(next, std::round(next), 0.03f);

    // On the floor's top, facing the way the path runs, moving at the walking pace.
    const float before = route->distanceTimes()[0];
    StepSeconds(1);
    EXPECT_NEAR(body->transform().position().y, 1, 0.05f);
    const float walked = std::fmod(route->distanceTimes()[0] - before + 160, 160.0f);
    EXPECT_NEAR(walked, 4, 0.1f);
    EXPECT_NEAR(route->rawTimes()[0], 1, 0.05f);

    // Ten seconds out with no player near: the first frame past them it is handed back.
    ASSERT_TRUE(StepUntil([&] { return !body->activeSelf(); }, 10));
    EXPECT_GT(engine::Time::time(), 10);
    for (const engine::Ref<engine::GameObject>& out : route->currentNPCs()) EXPECT_NE(out, body);
    EXPECT_EQ(route->currentNPCs().size(), route->distanceTimes().size());
    EXPECT_EQ(route->currentNPCs().size(), route->rawTimes().size());
}

TEST_F(NPCRouteTest, NoBodyComesOutNearAPlayerAndOneNearAPlayerAfterTenSecondsStaysUntilHeLeaves) {
    NPCRoute* route = Square({-20, 0, -20}, 40);  // every point within 70 m of him
    StepSeconds(8);
    EXPECT_TRUE(route->currentNPCs().empty());
    EXPECT_LT(route->timeUntilSpawnFromPool(), 0);  // still trying, every frame

    PlayerAt({-150, 1, 0});  // more than 70 m from every point
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 0.2f));
    const engine::Ref<engine::GameObject> body = route->currentNPCs()[0];
    PlayerAt({0, 1, 0});  // back beside the walkway: the body is near him
    StepSeconds(14);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(route->rawTimes().empty());
    EXPECT_LT(route->rawTimes()[0], NPCRoute::kRawTimeCap + 0.05f);  // counted only to just past 11

    PlayerAt({-150, 1, 0});
    StepFrames(2);
    EXPECT_FALSE(body->activeSelf());
}

TEST_F(NPCRouteTest, BodiesOfOneRouteComeOutNoCloserThanFiveMetresApart) {
    NPCRoute* route = Square({-300, 0, -300}, 2);  // every point within 3 m of every other
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    ASSERT_TRUE(StepUntil([&] { return route->timeUntilSpawnFromPool() < 0; }, 5.1f));
    StepSeconds(2);  // every frame another point, every one too near the first body
    EXPECT_EQ(route->currentNPCs().size(), 1u);
    EXPECT_LT(route->timeUntilSpawnFromPool(), 0);
}

TEST_F(NPCRouteTest, ABodyOverAHoleFollowsThePathLine) {
    NPCRoute* route = Square({150, 0, -300}, 40, 4);  // past the floor's edge
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    StepSeconds(1);
    EXPECT_NEAR(route->currentNPCs()[0]->transform().position().y, 0, 0.01f);
}

TEST_F(NPCRouteTest, WithThirtyOutOrAnEmptyPoolARouteResetsItsTimerAndPlacesNothing) {
    std::vector<engine::GameObject*> taken;
    for (int i = 0; i < NPCPool::GetMaxNPCsOut(); ++i) taken.push_back(NPCPool::GrabFromPool());
    NPCRoute* route = Square({-300, 0, -300}, 40);
    // The try resets the timer in the frame it runs, though nothing came.
    float last = route->timeUntilSpawnFromPool();
    ASSERT_TRUE(StepUntil(
        [&] {
            const float now = route->timeUntilSpawnFromPool();
            const bool reset = now > last;
            last = now;
            return reset;
        },
        5.1f));
    EXPECT_GE(last, 2.9f);
    EXPECT_TRUE(route->currentNPCs().empty());

    NPCPool::ReturnToPool(taken.back());  // one place free: the next try takes a body
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    EXPECT_EQ(route->currentNPCs().size(), 1u);
    EXPECT_EQ(static_cast<int>(NPCPool::npcsInWorld().size()), NPCPool::GetMaxNPCsOut());

    NPCPool::ClearPool();  // the pool is gone: the route carries on with nothing
    StepSeconds(6);
    EXPECT_TRUE(route->currentNPCs().empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "NPC"), 0);
}

TEST_F(NPCRouteTest, ARouteGoingWithItsRegionHandsItsBodiesBack) {
    NPCRoute* route = Square({-300, 0, -300}, 80, 1);
    StepSeconds(12);
    ASSERT_GE(route->currentNPCs().size(), 2u);
    const engine::Ref<engine::GameObject> body = route->currentNPCs()[0];
    engine::Destroy(&route->gameObject());
    StepFrames(1);
    EXPECT_TRUE(NPCPool::npcsInWorld().empty());
    EXPECT_EQ(NPCPool::npcsInPool().size(), 40u);
    ASSERT_TRUE(body);  // back in the pool, not destroyed
    EXPECT_FALSE(body->activeSelf());
}

TEST_F(NPCRouteTest, WalkersComingAndGoingLeaveTheGlobalDrawsAsTheyWere) {
    engine::Random::Seed(5);
    const float first = engine::Random::Value();
    engine::Random::Seed(5);
    NPCRoute* route = Square({-300, 0, -300}, 2);  // a crowded loop: a try every frame
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    StepSeconds(12);  // out, back, out again
    EXPECT_EQ(engine::Random::Value(), first);
}

TEST_F(NPCRouteTest, FrozenTimeHoldsTheBodiesWhereTheyAre) {
    NPCRoute* route = Square({-300, 0, -300}, 40, 4);
    ASSERT_TRUE(StepUntil([&] { return !route->currentNPCs().empty(); }, 5.1f));
    StepFrames(5);
    const Vector3 at = route->currentNPCs()[0]->transform().position();
    const float distance = route->distanceTimes()[0];
    StepFrames(20, 0);
    EXPECT_EQ(route->currentNPCs()[0]->transform().position(), at);
    EXPECT_EQ(route->distanceTimes()[0], distance);
    StepFrames(1);
    EXPECT_TRUE(std::isfinite(route->currentNPCs()[0]->transform().position().x));
}

// A walkway that cannot be walked is refused once, when it starts, and stays idle.
struct BadRouteCase {
    const char* name;
    std::vector<Vector3> corners;  // none: no path at all
    bool path;
    const char* error;
};

class NPCBadRouteTest : public NPCRouteTest, public ::testing::WithParamInterface<BadRouteCase> {};

TEST_P(NPCBadRouteTest, IsRefusedWithOneErrorAndPlacesNoBody) {
    const BadRouteCase& c = GetParam();
    engine::GameObject* object = engine::GameObject::Create("Broken Walkway");
    auto* route = object->AddComponent<NPCRoute>();
    if (c.path) {
        auto* path = object->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath(c.corners));
        route->SetPath(path);
    }
    StepSeconds(8);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("NPCRoute on Broken Walkway: ") + c.error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "NPCRoute"), 1);
    EXPECT_TRUE(route->currentNPCs().empty());
    EXPECT_TRUE(NPCPool::npcsInWorld().empty());
}

INSTANTIATE_TEST_SUITE_P(Walkways, NPCBadRouteTest,
                         ::testing::Values(BadRouteCase{"NoPath", {}, false, "it has no path"},
                                           BadRouteCase{"NoPoints", {}, true, "its path has no length"},
                                           BadRouteCase{
                                               "OnePoint", {{-300, 0, -300}}, true, "its path has no length"},
                                           BadRouteCase{"AllOnOnePoint",
                                                        {{5, 0, 5}, {5, 0, 5}, {5, 0, 5}, {5, 0, 5}},
                                                        true,
                                                        "its path has no length"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
