/*
 * Plays a scripted run of the abilities scene, then judges it twice: by the order and number of
 * the lines it logged, and by the state of the objects left in the scene. The script and the boot
 * belong to the set-up, so the test body only lets time pass and looks at the outcome.
 */
#include "content/sandbox/sandbox_abilities.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "forms/abilities/actor_ground_slam.h"
#include "forms/abilities/actor_sniff.h"
#include "forms/ability_objects/dig_spot.h"
#include "forms/ability_objects/ground_slammable.h"
#include "player/actor/actor.h"
#include "sandbox_fixture.h"

namespace {

using engine::LogLevel;

class SandboxAbilitiesTest : public sandbox_test::ScriptedSandboxTest {
protected:
    void SetUp() override {
        ScriptedSandboxTest::SetUp();
        PlayShippedScript("abilities.input");
        runtime->Boot(veyran::content::kAbilitiesSceneName);
    }
    Actor* Hero() const {
        engine::GameObject* hero = engine::GameObject::Find(veyran::content::kAbilitiesHeroName);
        return hero ? hero->GetComponent<Actor>() : nullptr;
    }
    // Null when either the object or its T component is absent, so callers assert on the result
    // before using it.
    template <class T>
    T* Find(const char* name) const {
        engine::GameObject* object = engine::GameObject::Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }
};

TEST_F(SandboxAbilitiesTest, EachFormUsesItsAbilitiesWhereTheyBelong) {
    // Has to reach past the bounce, the last step listed, since the log is read only once after
    // this.
    PlayTo(18);
    const std::string logged = Logged();
    // Each step in the order of the play, once.
    const std::vector<std::string> steps = {
        "Jory takes the Cinderjaw form",
        "Jory flame-boosts in the air at ",
        "Jory ends the flame boost ",
        "Jory takes the Grolt form",
        "Jory stops and roars",
        "Jory is enraged: his hits count 2.0 times over for 8.0 s",
        "Jory stops and sniffs",
        "Jory smells the scent: Scent Trail shows in his view",
        "Jory stands on Dig Spot: the Dig prompt shows",
        "Jory digs at Dig Spot",
        "Dig Spot gives up its treasure",
        "Jory takes the Brawnox form",
        "Jory calms down: his rage is over",  // the rage goes with the beast form
        "Jory is over Slam Spot",
        "Jory slams down onto Slam Spot",
        "Jory breaks Slam Crate",
        "Jory bounces up off Slam Spot at ",
    };
    // Starting at -1 lets the first step sit at index 0 while a missing one (-1) still fails. A
    // missing step leaves `previous` alone: with lines at 4, -1 and 9, only the second fails, as 9
    // is compared with 4.
    int previous = -1;
    for (const std::string& step : steps) {
        const int at = IndexOf(step);
        EXPECT_GT(at, previous) << step << "\n" << logged;
        // The order check looks at one position per step, so a repeated line shows up only in this
        // count.
        EXPECT_EQ(log.Count(LogLevel::Message, step), 1) << step << "\n" << logged;
        if (at >= 0) previous = at;
    }
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0) << logged;
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0) << logged;

    // The world as the play leaves it: the spot dug, the crate gone, nothing held on him.
    const DigSpot* dig = Find<DigSpot>(veyran::content::kDigSpotName);
    ASSERT_NE(dig, nullptr);
    EXPECT_TRUE(dig->dug());
    const GroundSlammable* slam = Find<GroundSlammable>(veyran::content::kSlamSpotName);
    ASSERT_NE(slam, nullptr);
    EXPECT_TRUE(slam->slammed());
    // Null is the pass here; the "breaks Slam Crate" step above shows that the crate was there to
    // break.
    EXPECT_EQ(engine::GameObject::Find(veyran::content::kSlamCrateName), nullptr);
    Actor* hero = Hero();
    ASSERT_NE(hero, nullptr);
    const Actor_GroundSlam* slamming = hero->GetBehaviour<Actor_GroundSlam>();
    ASSERT_NE(slamming, nullptr);
    EXPECT_EQ(slamming->movementSource(), nullptr);
}

}  // namespace
