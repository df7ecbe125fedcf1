/*
 * Checks the crystal form's driver against its two abilities: the bridging flag has to be up
 * during the glide only, and the shield trigger has to come once for each wall raised. Key taps
 * start the abilities, time is stepped, and the flag or trigger is read from the model's animator.
 * The last test adds a switch to another form and back.
 */
#include "presentation/animation/actor_animation_glasshorn.h"

#include <gtest/gtest.h>

#include "forms/abilities/actor_crystal_bridge.h"
#include "forms/abilities/crystal_world.h"
#include "presentation/animation/animation_world.h"

namespace {

using animation_test::Fired;
using engine::KeyCode;

// The shipped hero in the crystal form, his driver read back from the model it drives.
class GlasshornAnimationTest : public crystal_test::CrystalWorld {
protected:
    GlasshornAnimationTest() {
        Block("Floor", 0, 0, 60, 60);
        MakeHero();
        driver = Ability<Actor_Animation_Glasshorn>();
    }
    ~GlasshornAnimationTest() override {
        // Lets go of both keys the tests tap. This body runs before the base class's destructor,
        // so the fixture's world is still there.
        Release(KeyCode::R);
        Release(KeyCode::Q);
    }

    engine::Animator& Model() const { return *driver->animator(); }

    // Belongs to the current form, and Model() reads through it, so it has to be fetched again
    // after a form switch before either is used.
    Actor_Animation_Glasshorn* driver = nullptr;
};

TEST_F(GlasshornAnimationTest, TheBridgingFlagFollowsTheGlideAndNotTheJumpBeforeIt) {
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->animator(), nullptr);
    const auto* bridge = Ability<Actor_CrystalBridge>();
    Tap(KeyCode::R);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Jumping);
    EXPECT_FALSE(Model().GetBool("Glasshorn/Bridging"));
    // Counted from the tap, the jump still runs at 0.3 s, the glide at 0.45 s, and at 0.9 s the
    // bridge is over.
    StepSeconds(0.3f);
    EXPECT_FALSE(Model().GetBool("Glasshorn/Bridging")) << "still the jump";
    StepSeconds(0.15f);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    EXPECT_TRUE(Model().GetBool("Glasshorn/Bridging"));
    StepSeconds(0.45f);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::None);
    EXPECT_FALSE(Model().GetBool("Glasshorn/Bridging"));
}

TEST_F(GlasshornAnimationTest, EachRaisedWallFiresTheShieldTriggerOnceAndARefusedPressNone) {
    Fired(Model(), "Glasshorn/Shield");
    Tap(KeyCode::Q);
    EXPECT_TRUE(Fired(Model(), "Glasshorn/Shield"));
    StepSeconds(0.8f);
    EXPECT_FALSE(Fired(Model(), "Glasshorn/Shield"));
    Tap(KeyCode::Q);  // within the wall's cool-down: no wall, no trigger
    EXPECT_FALSE(Fired(Model(), "Glasshorn/Shield"));
    // The press at about 0.8 s was refused and the one at about 1.5 s raises a wall, so the
    // cool-down ends between them.
    StepSeconds(0.7f);
    Tap(KeyCode::Q);
    EXPECT_TRUE(Fired(Model(), "Glasshorn/Shield"));
}

// Switched away mid-glide, the flag the old model holds is cleared and its holder goes; back in the
// form, a fresh driver plays the shield on its own model.
TEST_F(GlasshornAnimationTest, SwitchedAwayMidGlideTheFlagClearsAndTheReturningFormPlaysAfresh) {
    const auto* bridge = Ability<Actor_CrystalBridge>();
    Tap(KeyCode::R);
    StepSeconds(0.45f);
    ASSERT_EQ(bridge->bridgeState(), Actor_CrystalBridge::BridgeState::Bridging);
    // Kept to read the old model's flag straight after the switch; the next frame removes its
    // holder, so it is not read after that.
    engine::Animator& old = Model();
    ASSERT_TRUE(old.GetBool("Glasshorn/Bridging"));
    const engine::Ref<engine::GameObject> oldHolder(driver->meshHolder());
    ASSERT_TRUE(oldHolder);

    hero.transformation->TransformActor(hero.transformation->TemplateFor(globals->zipwingAlien.Get()), false);
    EXPECT_FALSE(old.GetBool("Glasshorn/Bridging")) << "cleared when the form is taken off";
    StepFrames(1);
    EXPECT_FALSE(oldHolder) << "the detached holder goes with the form";
    EXPECT_EQ(Ability<Actor_Animation_Glasshorn>(), nullptr);
    StepSeconds(1);

    ToGlasshorn();
    StepSeconds(0.5f);
    driver = Ability<Actor_Animation_Glasshorn>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(Model().GetBool("Glasshorn/Bridging"));
    Fired(Model(), "Glasshorn/Shield");
    Tap(KeyCode::Q);
    EXPECT_TRUE(Fired(Model(), "Glasshorn/Shield"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
