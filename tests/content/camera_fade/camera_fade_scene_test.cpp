/*
 * Boots the game from its first scene and checks that the camera fade overlay is present and obeys
 * the shared fade triggers. Each test fires a trigger from the global references and reads the
 * resulting fader values back from the overlay's single instance.
 */
#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/global_references.h"
#include "player/camera/camera_fade_ui.h"
#include "progression/saving/save_system_fixture.h"

namespace {

// The real start-up with the shipped content: the overlay's hook queues its scene after the first
// one, and the global references' fade presets reach the overlay with their payloads.
class CameraFadeSceneTest : public veyran::testing::SaveSystemTest {
protected:
    // The base set-up must come first, since it prepares the runtime that Boot uses. The extra
    // frames give the queued overlay scene time to load.
    void SetUp() override {
        SaveSystemTest::SetUp();
        runtime->Boot("Master");
        StepFrames(5);
    }
    // Dereferences the instance directly, so it may be used only after booting.
    static GlobalReferences& globals() { return *GlobalReferences::instance(); }
};

TEST_F(CameraFadeSceneTest, TheOverlaySceneIsLoadedAfterTheFirstScene) {
    EXPECT_TRUE(Corvo::Common::Utility::SceneTransition::SceneIsLoaded("CameraFade"));
    ASSERT_NE(CameraFadeUI::instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CameraFadeSceneTest, ThePerPlayerPresetsCoverOnlyThatPlayersView) {
    CameraFadeUI* overlay = CameraFadeUI::instance();
    ASSERT_NE(overlay, nullptr);
    globals().fadeToBlackFastP2Trigger.Trigger(false);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP1(), 0);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP2(), 1);
    // Both triggers fire before the next step, so for the second player the later fade to black
    // wins and both views end at 1.
    globals().fadeFromBlackFastP2Trigger.Trigger(false);
    globals().fadeToBlackFastTrigger.Trigger(false);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP1(), 1);
    EXPECT_FLOAT_EQ(overlay->fastFaderCurrentP2(), 1);
    EXPECT_FALSE(overlay->fadedToBlack()) << "a fast fade leaves the slow one alone";
}

TEST_F(CameraFadeSceneTest, TheSlowPresetsMarkTheSlowFade) {
    CameraFadeUI* overlay = CameraFadeUI::instance();
    ASSERT_NE(overlay, nullptr);
    // No frame is stepped before the check: the flag follows the request, not the end of the fade.
    globals().fadeToBlackTrigger.Trigger(false);
    EXPECT_TRUE(overlay->fadedToBlack());
    EXPECT_FLOAT_EQ(overlay->fastFaderTargetP1(), 0);
    globals().fadeFromBlackTrigger.Trigger(false);
    EXPECT_FALSE(overlay->fadedToBlack());
}

}  // namespace
