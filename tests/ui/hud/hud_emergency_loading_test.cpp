/*
 * Checks that the emergency loading notice follows one kind of time freeze. The widget shows its
 * object while a freeze tagged "Emergency load" is held in GameTime and hides it on the next frame
 * after that freeze is gone.
 */
#include "ui/hud/hud_emergency_loading.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/game_time_freeze.h"
#include "support/runtime_fixture.h"

namespace {

class HUDEmergencyLoadingTest : public veyran::testing::RuntimeTest {};

TEST_F(HUDEmergencyLoadingTest, ShownExactlyWhileAnEmergencyLoadFreezeIsHeld) {
    engine::GameObject* widget = engine::GameObject::Create("Emergency Loading");
    engine::GameObject* notice = engine::GameObject::Create("Notice");
    notice->transform().SetParent(&widget->transform(), false);
    auto* loading = widget->AddComponent<HUD_EmergencyLoading>();
    loading->SetParentObject(notice);
    StepFrames(1);
    EXPECT_FALSE(notice->activeSelf());

    // Held until the test ends, so the notice must appear and disappear while time stays frozen by
    // another holder.
    GameTimeFreeze pause("Pause");  // another tag does not show it
    GameTime::AddTimeFreeze(pause);
    StepFrames(1);
    EXPECT_FALSE(notice->activeSelf());

    auto emergency = std::make_unique<GameTimeFreeze>("Emergency load");
    GameTime::AddTimeFreeze(*emergency);
    StepFrames(1);
    EXPECT_TRUE(notice->activeSelf());
    // Destroying the freeze is what releases it; no removal call is made.
    emergency.reset();
    StepFrames(1);
    EXPECT_FALSE(notice->activeSelf());

    GameTimeFreeze again("Emergency load");  // the second time round
    GameTime::AddTimeFreeze(again);
    StepFrames(1);
    EXPECT_TRUE(notice->activeSelf());
}

}  // namespace
