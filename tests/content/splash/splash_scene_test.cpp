// The shipped front end from the first scene on: the splash videos, the legal screens and the main
// menu with the overworld behind it, once unattended and once with the videos skipped.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/media/video.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scenes/scenes.h"
#include "progression/saving/save_system_fixture.h"

namespace {

using engine::LogLevel;

class SplashSceneTest : public veyran::testing::SaveSystemTest {
protected:
    void Launch(const char* script) {
        engine::InputScript input;
        engine::InputScriptError error;
        ASSERT_TRUE(engine::InputScript::Parse(script, "splash", input, error)) << error.Describe();
        engine::Input::PlayScript(std::move(input));
        runtime->Boot("Splash");
    }
    // Real seconds at which `done` first holds, at most `seconds` from now; -1 when it never does.
    template <class Done>
    float TimeWhen(Done done, float seconds) {
        for (float waited = 0; waited <= seconds; waited += kFrame) {
            if (done()) return engine::Time::unscaledTime();
            StepFrames(1);
        }
        return -1;
    }
    static bool Loaded(const char* scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }
    std::string Active() const {
        const engine::Scene* scene = runtime->scenes().activeScene();
        return scene ? scene->name() : "";
    }
    // Index of the first log line holding `fragment`, or -1.
    int LineOf(std::string_view fragment) const {
        const auto& entries = log.entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(SplashSceneTest, UnattendedTheVideosAndTheLegalScreensPlayOutAndTheMainMenuLoadsBehindThem) {
    Launch("");
    EXPECT_TRUE(engine::Video::HasClip("Splash_Studio"));
    const float legal = TimeWhen([] { return Loaded("Legal"); }, 10);
    EXPECT_NEAR(legal, 7.25f, 0.2f);  // 3 s and 4 s of video, a quarter second of fade
    EXPECT_FALSE(Loaded("Splash"));
    EXPECT_EQ(engine::Audio::InstancesOf("event:/UI/Splash/Sting").size(), 1u);

    const float menu = TimeWhen([] { return Loaded("MainMenu"); }, 10);
    EXPECT_NEAR(menu - legal, 6.5f, 0.2f);  // two screens of 3 s, half a second out
    StepSeconds(1);
    EXPECT_TRUE(Loaded("Overworld"));
    EXPECT_FALSE(Loaded("Legal"));
    EXPECT_EQ(Active(), "MainMenu");

    const int studio = LineOf("Splash: the video \"Splash_Studio\" plays");
    const int studioEnd = LineOf("Splash: the video \"Splash_Studio\" ended");
    const int veyran = LineOf("Splash: the video \"Splash_Veyran\" plays");
    const int first = LineOf("Legal: screen 1 of 2");
    const int second = LineOf("Legal: screen 2 of 2");
    const int done = LineOf("Legal: done; the main menu follows");
    EXPECT_GE(studio, 0);
    EXPECT_LT(studio, studioEnd);
    EXPECT_LT(studioEnd, veyran);
    EXPECT_LT(veyran, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, done);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SplashSceneTest, APressSkipsEachVideoButTheLegalScreensRunTheirTime) {
    Launch("at 0.5 tap key Return\nat 1 tap pad 0 A\n");
    const float legal = TimeWhen([] { return Loaded("Legal"); }, 10);
    EXPECT_NEAR(legal, 1.3f, 0.15f);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Splash: the video \"Splash_Studio\" was skipped at 0.4"));
    EXPECT_TRUE(log.Contains(LogLevel::Message, "Splash: the video \"Splash_Veyran\" was skipped"));
    const auto stings = engine::Audio::InstancesOf("event:/UI/Splash/Sting");
    ASSERT_EQ(stings.size(), 1u);
    EXPECT_EQ(stings[0]->lastStop, engine::AudioStopCause::Immediate);

    const float menu = TimeWhen([] { return Loaded("MainMenu"); }, 10);
    EXPECT_NEAR(menu - legal, 6.5f, 0.2f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
