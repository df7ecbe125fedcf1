/*
 * Plays the grapple sandbox from its shipped input script and checks both uses of the grapple: the
 * hero is pulled up to a pole on the deck, then pulls a grunt to himself. The test stops the play
 * at three points, to see the form he has taken, where he has landed and how the pull ended. The
 * log between them must show aim, shot, latch and release in order for both targets.
 */
#include "content/sandbox/sandbox_grapple.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/damage/actor_health_and_death.h"
#include "engine/scene/game_object.h"
#include "forms/transformation/actor_transformation.h"
#include "forms/transformation/alien_data.h"
#include "player/actor/actor_player.h"
#include "player/traversal/actor_grapple.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

// The real start-up with the shipped content, first scene the grapple sandbox, played by
// app/grapple.input.
class SandboxGrappleTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        // Handed over before the boot, so that the input is in place when the scene starts to run.
        PlayShippedScript("grapple.input");
        runtime->Boot(veyran::content::kGrappleSceneName);
    }
};

TEST_F(SandboxGrappleTest, TheHeroZipsUpOntoTheDeckThenPullsTheGruntInFrontOfHim) {
    engine::GameObject* gruntObject = engine::GameObject::Find("Grunt");
    ASSERT_NE(gruntObject, nullptr);
    auto* grunt = gruntObject->GetComponent<Actor_HealthAndDeath>();
    const Actor* lead = Actor_Player::leadPlayer();
    ASSERT_NE(lead, nullptr);
    PlayTo(0.5f);
    const auto* forms = lead->GetBehaviour<Actor_Transformation>();
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->currentAlien()->alienID(), "Voltgrit");

    PlayTo(3.5f);
    const engine::Vector3 landed = lead->transform().position();
    EXPECT_NEAR(landed.y, veyran::content::kGrappleDeckTop, 0.1f) << "standing on the deck";
    // With the height check, this puts him on the deck itself, at least half a metre in from its
    // near edge.
    EXPECT_GT(landed.z, veyran::content::kGrappleDeckNearZ + 0.5f);

    PlayTo(7);
    const std::string logged = Logged();
    // The grunt is stunned before the grapple latches on to it, a step the pole does not have. The
    // messages ending in "at" are cut before the position, so the exact spot is left open.
    const std::vector<std::string> steps = {
        "Jory aims his grapple at Pole Grapple Point",  "Jory shoots his grapple at Pole Grapple Point",
        "The grapple latches on to Pole Grapple Point", "The grapple lets go of Jory at",
        "Jory aims his grapple at Grunt Grapple Point", "Jory shoots his grapple at Grunt Grapple Point",
        "The grunt is stunned by the grapple",          "The grapple latches on to Grunt Grapple Point",
        "The grapple lets go of the grunt at",
    };
    int at = -1;
    for (const std::string& step : steps) {
        const int found = Find(step, at);
        ASSERT_GE(found, 0) << "\"" << step << "\" is not logged after the step before it\n" << logged;
        at = found;
    }

    // In front of him on the deck, near enough to strike.
    const engine::Vector3 hero = lead->transform().position();
    const engine::Vector3 pulled = grunt->transform().position();
    // Measured from a point one unit ahead of him. A grunt 4 straight ahead is 3 from it and
    // passes.
    EXPECT_LT(glm::distance(pulled, hero + lead->transform().forward()), 3.5f) << logged;
    // Needed beside the distance: a grunt 2 straight behind him is 3 from that point and would
    // pass the check above, but its dot product here is -2.
    EXPECT_GT(glm::dot(pulled - hero, lead->transform().forward()), 0) << "ahead of him";
    EXPECT_FALSE(lead->GetBehaviour<Actor_Grapple>()->grappling());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << logged;
}

}  // namespace
