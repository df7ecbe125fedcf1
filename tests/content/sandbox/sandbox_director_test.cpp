#include "content/sandbox/sandbox_director.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/game_time.h"
#include "foundation/flow/scene_transition.h"
#include "player/camera/camera_fade_ui.h"
#include "sandbox_fixture.h"

namespace {

using Corvo::Common::Utility::SceneTransition;
using engine::LogLevel;

// The shipped script, in real seconds from boot: greet at 0.5, fast fade to black at 0.8, freeze
// game time at 1.0, thaw at 2.0, fast fade back in at 2.2, and half a game second after that the
// scene queue's next room. Checks sit between those moments.
class SandboxDirectorTest : public sandbox_test::SandboxTest {
protected:
    // Steps to `seconds` of real time since boot.
    void StepTo(float seconds) {
        while (engine::Time::unscaledTime() < seconds - kFrame / 2) StepFrames(1);
    }
    static float FastFade() {
        const CameraFadeUI* overlay = CameraFadeUI::instance();
        return overlay ? overlay->fastFaderCurrentP1() : -1;
    }
    bool Greeted() const { return log.Contains(LogLevel::Message, "Hello from a delayed trigger list"); }
};

TEST_F(SandboxDirectorTest, TheScriptGreetsFadesOutFreezesFadesInAndMovesOn) {
    StepTo(0.4f);
    EXPECT_FALSE(Greeted());
    StepTo(0.7f);
    EXPECT_TRUE(
        log.Contains(LogLevel::Message, "Game event: \"Hello from a delayed trigger list\", Count 1"));
    EXPECT_FLOAT_EQ(FastFade(), 0);

    StepTo(0.98f);
    EXPECT_FLOAT_EQ(FastFade(), 1) << "black before the freeze";
    EXPECT_FALSE(GameTime::TimeFrozen());

    StepTo(1.2f);
    ASSERT_TRUE(GameTime::TimeFrozen());
    const float frozenAt = engine::Time::time();
    StepTo(1.9f);
    EXPECT_FLOAT_EQ(engine::Time::time(), frozenAt) << "no game time passes while frozen";
    EXPECT_FLOAT_EQ(FastFade(), 1);

    StepTo(2.1f);
    EXPECT_FALSE(GameTime::TimeFrozen());
    EXPECT_GT(engine::Time::time(), frozenAt);
    EXPECT_FLOAT_EQ(FastFade(), 1) << "still black until the fade back in";

    StepTo(2.5f);
    EXPECT_FLOAT_EQ(FastFade(), 0);
    EXPECT_FALSE(SceneTransition::SceneIsLoaded("SandboxRoom"));

    StepTo(3.0f);
    EXPECT_TRUE(SceneTransition::SceneIsLoaded("SandboxRoom"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Entered \"SandboxRoom\""));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Sandbox script finished"));
    EXPECT_EQ(log.Count(LogLevel::Message, "Hello from a delayed trigger list"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SandboxDirectorTest, ADirectorRemovedWhileTimeIsFrozenLetsTimeRunAgain) {
    StepTo(1.2f);
    ASSERT_TRUE(GameTime::TimeFrozen());
    engine::Destroy(engine::GameObject::Find("Director"));
    StepFrames(2);
    EXPECT_FALSE(GameTime::TimeFrozen());
    const float before = engine::Time::time();
    StepFrames(5);
    EXPECT_GT(engine::Time::time(), before);
}

}  // namespace
