/*
 * Plays short clips through the splash sequence on stepped frames and checks when each starts and
 * ends, what happens to its sound, and that the run finishes with one fade and the "Legal" scene.
 * The fixture loads its catalogs first, Video builds the players, and Splash gives them to the
 * controller with sounds paired by index. One stepped frame later the sequence is running. A video
 * can end by running out, by a key press, by failing or through a platform player, and the
 * sequence then moves to the next index.
 */
#include "ui/frontend/splash_screen_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/media/video.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "front_end_world.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_video_player.h"

namespace {

using Corvo::Common::Platform::IPlatformVideoPlayer;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformVideoPlayer;
using engine::AudioStopCause;
using engine::LogLevel;
using engine::VideoPlayer;

constexpr const char* kSting = "event:/UI/Splash/Sting";

// A target player in use: remembers what it was asked to play and ends when the test says.
class TargetPlayer final : public IPlatformVideoPlayer {
public:
    // Returning true is what sends a video that carries the PlatformVideoPlayer component here
    // instead of playing it full screen.
    bool use() const override { return true; }
    void Play(engine::GameObject* runner, engine::MeshRenderer*, const std::string& videoPath) override {
        runners.push_back(runner);
        paths.push_back(videoPath);
    }
    void End() { RaiseEndReached(); }
    std::vector<engine::GameObject*> runners;
    std::vector<std::string> paths;
};

// A splash of two clips ("Studio" 1 s, "Title" 0.5 s) with the sting only on the second.
class SplashScreenControllerTest : public ui_test::FrontEndWorld {
protected:
    SplashScreenControllerTest() {
        // Lengths are in milliseconds. The sting's 3000 is longer than either clip, so it cannot
        // run out first, and a stop seen in a test comes from the sequence.
        engine::Video::LoadCatalog({.clips = {{"Studio", 1000}, {"Title", 500}}});
        engine::AudioCatalog sounds;
        sounds.events.push_back({.path = kSting, .lengthMs = 3000});
        engine::Audio::LoadCatalog(sounds);
        camera = engine::GameObject::Create("SplashCamera")->AddComponent<engine::Camera>();
    }

    // Without the component the video plays full screen whatever platform player is set. Skippable
    // is on, so a key press can end it.
    VideoPlayer* Video(const std::string& clip, bool withTargetComponent = false) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create("Video" + clip);
        auto* player = object->AddComponent<VideoPlayer>();
        player->SetClip(clip);
        player->SetSkippable(true);
        if (withTargetComponent) object->AddComponent<PlatformVideoPlayer>()->SetVideoName(clip);
        return player;
    }
    // sounds[i] goes with videos[i]; an empty path or a missing entry means silence. Both lists
    // must be set before the sequence starts, since a later SetVideoPlayers is refused.
    SplashScreenController* Splash(const std::vector<VideoPlayer*>& videos, std::vector<std::string> sounds) {
        engine::CreationBatch batch(world());
        splash = engine::GameObject::Create("Splash")->AddComponent<SplashScreenController>();
        splash->SetCamera(camera);
        splash->SetVideoPlayers(videos);
        splash->SetFmodAudios(std::move(sounds));
        return splash;
    }
    static const engine::AudioInstanceRecord* Sting() {
        // The latest instance, or null if the sting has not been started. A test that needs an
        // earlier one asks InstancesOf itself.
        const auto stings = engine::Audio::InstancesOf(kSting);
        return stings.empty() ? nullptr : stings.back();
    }
    void Press(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        StepFrames(1);
        engine::Input::SetKey(key, false);
        StepFrames(1);
    }

    engine::Camera* camera = nullptr;
    SplashScreenController* splash = nullptr;
};

TEST_F(SplashScreenControllerTest, VideosPlayInTurnTheSecondWithItsSoundThenTheLegalScreensFollow) {
    VideoPlayer* studio = Video("Studio");
    VideoPlayer* title = Video("Title");
    Splash({studio, title}, {"", kSting});
    StepFrames(1);
    EXPECT_TRUE(studio->isPlaying());
    EXPECT_FALSE(title->isPlaying());
    EXPECT_EQ(Sting(), nullptr);  // the first plays silently
    EXPECT_FALSE(splash->fmodEventInstance().IsValid());

    const float titleStarts = TimeWhen([&] { return title->isPlaying(); }, 2);
    // Clip lengths need not fall on a frame boundary and an end is seen only when a frame is
    // stepped, hence the slack of one and a half frames.
    EXPECT_NEAR(titleStarts, 1.0f, kFrame * 1.5f);
    EXPECT_EQ(splash->currentVideoIndex(), 1);
    ASSERT_NE(Sting(), nullptr);
    EXPECT_EQ(Sting()->state, engine::AudioPlaybackState::Playing);

    // The sting lasts longer than its clip: it is cut when the clip ends, not let to fade.
    const float titleEnds = TimeWhen([&] { return !title->isPlaying(); }, 2);
    EXPECT_NEAR(titleEnds - titleStarts, 0.5f, kFrame * 1.5f);
    EXPECT_EQ(Sting()->lastStop, AudioStopCause::Immediate);
    EXPECT_TRUE(Sting()->released);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_FALSE(Loaded("Legal"));

    // A fast fade, a quarter second of it, then the one scene change.
    const float legalLoads = TimeWhen([] { return Loaded("Legal"); }, 2);
    EXPECT_NEAR(legalLoads - fadeToBlackAt, 0.25f, kFrame * 2.5f);
    // Another second gives a repeated fade or a second end of a clip the chance to show up in the
    // counts below.
    StepSeconds(1);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_EQ(studio->endCount(), 1);
    EXPECT_EQ(title->endCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SplashScreenControllerTest, APressSkipsEachVideoAndItsSoundAndTheLegalScreensComeAtOnce) {
    VideoPlayer* studio = Video("Studio");
    VideoPlayer* title = Video("Title");
    Splash({studio, title}, {kSting, kSting});
    // Five frames are far less than Studio's full second, so only the key press can have ended it.
    StepFrames(5);
    Press(engine::KeyCode::Space);
    EXPECT_TRUE(studio->skipped());
    ASSERT_TRUE(title->isPlaying());
    const auto stings = engine::Audio::InstancesOf(kSting);
    // Both clips carry the sting, so there are two instances: the first is cut along with Studio
    // and the second starts with Title.
    ASSERT_EQ(stings.size(), 2u);
    EXPECT_EQ(stings[0]->lastStop, AudioStopCause::Immediate);
    EXPECT_EQ(stings[1]->state, engine::AudioPlaybackState::Playing);

    Press(engine::KeyCode::Space);
    EXPECT_TRUE(title->skipped());
    EXPECT_EQ(Sting()->lastStop, AudioStopCause::Immediate);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 1), 0);
    // Played in full the clips alone take 1.5 s, so a total under 0.5 s shows that neither was
    // waited for.
    EXPECT_LT(engine::Time::unscaledTime(), 0.5f);
}

TEST_F(SplashScreenControllerTest, ATargetPlayerInUseTakesTheVideoOnceAndASecondEndChangesNothing) {
    auto owned = std::make_unique<TargetPlayer>();
    TargetPlayer* target = owned.get();
    Platform::SetVideoPlayer(std::move(owned));
    VideoPlayer* studio = Video("Studio", true);
    VideoPlayer* title = Video("Title");  // no component: full screen even here
    Splash({studio, title}, {});
    StepFrames(1);
    EXPECT_FALSE(studio->isPlaying());
    ASSERT_EQ(target->paths.size(), 1u);
    EXPECT_EQ(target->paths[0], "Studio");
    // The target is given the object of the camera set through SetCamera, not the object of the
    // video.
    EXPECT_EQ(target->runners[0], &camera->gameObject());

    StepSeconds(2);  // the full-screen clock is not running: only the target ends it
    // Two seconds is twice Studio's length and the sequence still stands at index 0, so the clip's
    // length plays no part here.
    EXPECT_EQ(splash->currentVideoIndex(), 0);
    target->End();
    EXPECT_EQ(splash->currentVideoIndex(), 1);
    EXPECT_TRUE(title->isPlaying());
    target->End();  // the component's listener is still on the target, but nobody listens to it
    EXPECT_EQ(splash->currentVideoIndex(), 1);
    EXPECT_TRUE(title->isPlaying());
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 2), 0);
}

TEST_F(SplashScreenControllerTest, WithTheRegistrysDefaultPlayerAVideoCarryingTheComponentPlaysFullScreen) {
    // Having a player registered is not enough for a video to be handed over: with the default
    // one, the component leaves it playing full screen.
    Platform::Initialize();
    VideoPlayer* studio = Video("Studio", true);
    Splash({studio}, {});
    StepFrames(1);
    EXPECT_TRUE(studio->isPlaying());
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 2), 0);
}

TEST_F(SplashScreenControllerTest, BadVideosAreLoggedAndPassedSoTheRunStillReachesTheLegalScreens) {
    VideoPlayer* unknown = Video("Trailer");  // not in the catalog
    Splash({unknown, nullptr, Video("Title")}, {kSting});
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the clip \"Trailer\" is not in the video catalog"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "splash video 2 is missing"));
    // The unknown clip at index 0 and the null at index 1 are both passed within the one frame.
    // The message counts from one, so "splash video 2" is index 1.
    EXPECT_EQ(splash->currentVideoIndex(), 2);
    EXPECT_EQ(Sting()->lastStop, AudioStopCause::Immediate);  // the failed clip's sound went with it
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 2), 0);
}

TEST_F(SplashScreenControllerTest, AnEmptyListIsLoggedAndGoesStraightToTheLegalScreens) {
    Splash({}, {kSting});
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no splash videos are set"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "1 audio paths for 0 videos"));
    // Sounds start only with a video, so the one path left over is reported as a warning and not
    // played.
    EXPECT_EQ(Sting(), nullptr);
    EXPECT_EQ(fadesToBlack, 1);
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 1), 0);
}

// The running sequence keeps the list it started with: emptied under it, the end of the playing video
// would have moved on through a list that no longer holds it.
TEST_F(SplashScreenControllerTest, ANewListWhileItPlaysIsRefusedAndTheSequencePlaysOn) {
    VideoPlayer* studio = Video("Studio");
    VideoPlayer* title = Video("Title");
    Splash({studio, title}, {});
    StepFrames(1);
    // The refused list is empty, so Title starting afterwards can only come from the list the
    // sequence began with.
    splash->SetVideoPlayers({});
    EXPECT_EQ(log.Count(LogLevel::Error, "SetVideoPlayers after the sequence started is refused"), 1);
    EXPECT_GE(TimeWhen([&] { return title->isPlaying(); }, 2), 0);
    EXPECT_GE(TimeWhen([] { return Loaded("Legal"); }, 2), 0);
}

}  // namespace
