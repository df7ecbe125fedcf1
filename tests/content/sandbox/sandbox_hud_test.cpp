/*
 * Checks that the lead player's HUD shows and hides its widgets as the game changes around it. No
 * input is given: the sandbox itself freezes time, kills the dummy and sends the reminder, and the
 * test waits for each in turn before looking at the widget concerned.
 */
#include "content/sandbox/sandbox_hud.h"

#include <gtest/gtest.h>

#include "combat/damage/actor_health_and_death.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "player/actor/actor_player.h"
#include "sandbox_fixture.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_slide_in_alert.h"

namespace {

class SandboxHudTest : public sandbox_test::SandboxTest {
protected:
    // Looks for an object called the widget's name plus " box", as "Phone box". False covers both
    // an object that is not found and one that is switched off.
    static bool Shown(const char* widget) {
        const engine::GameObject* box = engine::GameObject::Find(std::string(widget) + " box");
        return box && box->activeSelf();
    }
};

TEST_F(SandboxHudTest, TheLeadPlayersHudFollowsTheFreezeAndTheDummyAndHearsTheReminder) {
    StepFrames(1);
    Actor* lead = Actor_Player::leadPlayer();
    HUD* hud = HUD::GetHUD(lead);
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->globalHud(), nullptr);
    EXPECT_EQ(hud->hudElements().size(), 16u);
    EXPECT_TRUE(Shown("Form panel"));
    EXPECT_TRUE(Shown("Minimap"));
    EXPECT_FALSE(Shown("Phone")) << "no call rings";
    EXPECT_FALSE(Shown("Time-freeze notice"));

    ASSERT_TRUE(StepUntil([] { return GameTime::TimeFrozen(); }, 3));
    // The wait ends in the very frame the freeze begins, so the HUD gets one more to react. The
    // same holds after the thaw and the dummy's death.
    StepFrames(1);
    EXPECT_TRUE(Shown("Time-freeze notice"));
    ASSERT_TRUE(StepUntil([] { return !GameTime::TimeFrozen(); }, 3));
    StepFrames(1);
    EXPECT_FALSE(Shown("Time-freeze notice"));

    EXPECT_TRUE(Shown("Dummy health bar"));
    const auto* dummy = engine::GameObject::Find("Target Dummy")->GetComponent<Actor_HealthAndDeath>();
    ASSERT_TRUE(StepUntil([dummy] { return dummy->dead(); }, 6));
    StepFrames(1);
    EXPECT_FALSE(Shown("Dummy health bar"));

    // The mission reminder, with no mission running, reaches this HUD's slide-in alerts.
    ASSERT_TRUE(StepUntil([hud] { return hud->GetElement<HUD_SlideInAlert>()->alertsStarted() > 0; }, 8));
}

}  // namespace
