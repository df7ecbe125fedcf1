/*
 * Checks that Actor_Snow plays at most one of its particle systems, picked by comparing the
 * walker's height with a list of heights. The fixture builds one walker whose two child particle
 * systems serve as levels 0 and 1. Each test moves him with StandAt, which steps a frame so that
 * the behaviour reacts, and then compares snowLevel with what the particle systems are really
 * doing.
 */
#include "world/props/actor_snow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"

namespace {

// An actor with two snow levels, light above 10 m and heavy above 40 m.
class ActorSnowTest : public veyran::testing::RuntimeTest {
protected:
    ActorSnowTest() {
        engine::CreationBatch batch(world());
        walker = engine::GameObject::Create("Walker");
        auto* actor = walker->AddComponent<Actor>();
        snow = walker->AddComponent<Actor_Snow>();
        for (const char* name : {"Light", "Heavy"}) {
            engine::GameObject* level = engine::GameObject::Create(name);
            level->transform().SetParent(&walker->transform(), false);
            levels.push_back(level->AddComponent<engine::ParticleSystem>());
        }
        // The two lists pair up by index: above 10 m gives levels[0], above 40 m gives levels[1].
        snow->SetSnowLevels({levels[0], levels[1]}, {10, 40});
        actor->SetActorBehaviours({snow});
    }
    void StandAt(float height) {
        walker->transform().SetPosition({0, height, 0});
        StepFrames(1);
    }

    engine::GameObject* walker = nullptr;
    Actor_Snow* snow = nullptr;
    std::vector<engine::ParticleSystem*> levels;
};

TEST_F(ActorSnowTest, OnlyTheLevelOfTheHighestHeightBelowHimFallsOnTheWayUpAndDown) {
    struct Step {
        float height;
        int level;  // -1: no snow
    };
    // Up the mountain and back down, with the boundaries themselves (a height is not "above" itself).
    for (const Step& step :
         {Step{5, -1}, Step{25, 0}, Step{50, 1}, Step{40, 0}, Step{10, -1}, Step{50, 1}, Step{5, -1}}) {
        SCOPED_TRACE(std::to_string(step.height));
        StandAt(step.height);
        EXPECT_EQ(snow->snowLevel(), step.level);
        EXPECT_EQ(levels[0]->isPlaying(), step.level == 0);
        EXPECT_EQ(levels[1]->isPlaying(), step.level == 1);
    }
    // A playing level is not restarted every frame.
    StandAt(25);
    // Compares play counts because a system restarted every frame would still report that it is
    // playing. Heights 25 and 30 both lie between 10 and 40, so the level stays 0.
    const int starts = levels[0]->playCount();
    StandAt(30);
    EXPECT_EQ(levels[0]->playCount(), starts);
}

TEST_F(ActorSnowTest, LevelsWithoutHeightsAreDroppedWithAnError) {
    snow->SetSnowLevels({levels[0], levels[1]}, {10});
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Actor_Snow on Walker: 2 snow levels but 1 heights"), 1);
    // With the fixture's lists 50 m meant level 1; now only the pair of levels[0] and 10 is left,
    // so it means level 0.
    StandAt(50);
    EXPECT_EQ(snow->snowLevel(), 0);
    EXPECT_TRUE(levels[0]->isPlaying());
    EXPECT_FALSE(levels[1]->isPlaying());
}

}  // namespace
