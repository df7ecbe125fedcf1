/*
 * Plays a shipped input script through the rail scene and checks the ride in two ways: the live
 * state of the hero's behaviours at chosen moments, and the log's account of the whole run. The
 * fixture starts the script before it boots the scene, and the test then moves on in three stages:
 * standing below the rail, riding it, and after the jump off. The behaviour pointer taken in the
 * first stage serves to the end, so the last checks read the same grind that carried him.
 */
#include "content/sandbox/sandbox_rails.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/traversal/actor_rail_grind.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxRailsTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("rails.input");
        runtime->Boot(veyran::content::kRailsSceneName);
    }
    // Looks the hero up by name at each call and gives null when the object or its Actor is
    // missing, so the result has to be asserted before use.
    Actor* Hero() const {
        engine::GameObject* hero = engine::GameObject::Find(veyran::content::kRailsHeroName);
        return hero ? hero->GetComponent<Actor>() : nullptr;
    }
};

TEST_F(SandboxRailsTest, TheSpeedFormJumpsOntoTheRailGrindsAlongItAndJumpsOff) {
    PlayTo(1.4f);
    Actor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Actor_RailGrind* grind = hero->GetBehaviour<Actor_RailGrind>();
    ASSERT_NE(grind, nullptr) << "the speed form brings the rail grind";
    EXPECT_FALSE(grind->grinding()) << "standing below the rail";

    PlayTo(2.2f);
    EXPECT_TRUE(grind->grinding());
    EXPECT_TRUE(hero->gates().Holds(GateState::GrindingRail));
    EXPECT_FALSE(hero->gates().Allows(Actor_Transformation::kTransformGate)) << "no form switch on a rail";

    PlayTo(5);
    const std::string logged = Logged();
    // Each step in the order of the play, once.
    const std::vector<std::pair<std::string, int>> steps = {
        {"Jory takes the speed form", 1},
        {"Jory stands below Grind Rail: the Grind Rail prompt shows", 1},
        {"Jory lands on Grind Rail at (0.0, 0.0, 4.", 1},
        {"and grinds at 12.0 m/s", 1},
        {"Jory leaves Grind Rail at (0.0, 1.6, ", 1},
        {"Jory jumps off the rail at 12.0 m/s upward", 1},
        {"Jory lands on the ground at (", 1},
    };
    int previous = -1;
    for (const auto& [step, count] : steps) {
        // Some fragments stop inside a number to leave its last digits open: "(0.0, 0.0, 4." takes
        // any z that is logged as 4 point something.
        const int at = IndexOf(step);
        // Equal positions pass, since two fragments may stand in one log entry. A first step that
        // is missing would get past this comparison with -1 against -1; the count below catches
        // it.
        EXPECT_GE(at, previous) << step << "\n" << logged;
        EXPECT_EQ(log.Count(LogLevel::Message, step), count) << step << "\n" << logged;
        previous = at;
    }
    // The loop would accept both fragments in one entry; here the landing must come in a later
    // entry than the jump.
    EXPECT_LT(IndexOf("Jory jumps off the rail"), IndexOf("Jory lands on the ground"));
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // Left by the jump, and nothing of the grind is left on him; the speed form kept the rail's
    // momentum, carried on along it while turning aside.
    EXPECT_FALSE(grind->grinding());
    const auto* control = hero->GetBehaviour<Actor_ZipwingMovementControl>();
    ASSERT_NE(control, nullptr) << "the speed form brings its own movement control";
    // The rail runs along +z; the stick held to the right at the jump bent the exit half way to it.
    EXPECT_NEAR(control->lastGrindForward().x, 0.5f, 1e-3f);
    EXPECT_NEAR(control->lastGrindForward().z, 0.5f, 1e-3f);
    const engine::Vector3 at = hero->transform().position();
    EXPECT_GT(at.x, 3) << "turned aside, out of the rail's reach";
    EXPECT_GT(at.z, 21.5f) << "on past where he jumped, at 21.3";
    // grinding() being false says nothing about these four pointers, so each is checked for
    // itself.
    EXPECT_EQ(grind->movementSource(), nullptr);
    EXPECT_EQ(grind->gravityFreeze(), nullptr);
    EXPECT_EQ(grind->rotationSource(), nullptr);
    EXPECT_EQ(grind->cameraSource(), nullptr);
}

}  // namespace
