/*
 * Checks the component that plays a movie and, apart from it, the Switch render texture that opens
 * a shipped file. The component hands its name and mesh to the target player in the Platform
 * registry and passes that player's end on to its own listeners; a recording target lets a test
 * raise the end by hand. Since each Play adds a listener to the one shared target, the ends a
 * component reports depend on the plays made before.
 */
#include "progression/platform/platform_video_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "progression/platform/platform.h"
#include "progression/platform/platform_render_texture.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using Corvo::Common::Platform::IPlatformVideoPlayer;
using Corvo::Common::Platform::Platform;
using Corvo::Common::Platform::PlatformRenderTexture;
using Corvo::Common::Platform::PlatformVideoPlayer;
using veyran::testing::EventRecorder;

// A target player in use that remembers its plays and ends when the test says.
class TargetPlayer final : public IPlatformVideoPlayer {
public:
    struct Played {
        engine::GameObject* runner;
        engine::MeshRenderer* renderer;
        std::string path;
    };
    // Makes canUse() true once this player is registered; the registry's default player answers
    // false.
    bool use() const override { return true; }
    void Play(engine::GameObject* runner, engine::MeshRenderer* renderer,
              const std::string& videoPath) override {
        // Keeps bare pointers for comparison only; the objects belong to the scene.
        plays.push_back({runner, renderer, videoPath});
    }
    // Lets a test raise the end at a chosen moment, since no movie runs here.
    void End() { RaiseEndReached(); }

    std::vector<Played> plays;
};

class PlatformVideoPlayerTest : public veyran::testing::RuntimeTest {
protected:
    PlatformVideoPlayer* MakeVideo(const std::string& name, engine::MeshRenderer* screen) {
        // The batch closes on return, after both setters. A component woken inside AddComponent
        // would have no screen yet and could not hide it.
        engine::CreationBatch batch(world());  // the settings are in place when it wakes
        auto* video = engine::GameObject::Create(name)->AddComponent<PlatformVideoPlayer>();
        video->SetVideoName(name);
        video->SetRenderTextureObject(screen);
        return video;
    }
    static engine::MeshRenderer* MakeScreen(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::MeshRenderer>();
    }
    TargetPlayer* UseTargetPlayer() {
        auto player = std::make_unique<TargetPlayer>();
        // Taken before the move, as the registry owns the player afterwards; the pointer is good
        // only while that player stays in the slot.
        TargetPlayer* raw = player.get();
        Platform::SetVideoPlayer(std::move(player));
        return raw;
    }
};

TEST_F(PlatformVideoPlayerTest, TheRegistrysDefaultPlayerIsNotInUseAndNeitherIsAnEmptySlot) {
    // The first of three states: an empty slot, then a default player that declines, then one in
    // use. Only the last allows playback, so callers need no null check of their own.
    EXPECT_FALSE(PlatformVideoPlayer::canUse());  // a fresh runtime: no player
    Platform::Initialize();
    ASSERT_NE(Platform::videoPlayer(), nullptr);
    EXPECT_FALSE(Platform::videoPlayer()->use());
    EXPECT_FALSE(PlatformVideoPlayer::canUse());
    UseTargetPlayer();
    EXPECT_TRUE(PlatformVideoPlayer::canUse());
}

TEST_F(PlatformVideoPlayerTest, MakingTheComponentHidesTheMeshTheMovieIsDrawnOn) {
    engine::MeshRenderer* screen = MakeScreen("MovieScreen");
    MakeVideo("Logo", screen);
    // Play is not called, so waking the component is enough to hide the mesh.
    EXPECT_FALSE(screen->gameObject().activeSelf());
    MakeVideo("NoScreen", nullptr);  // nothing to hide, nothing logged
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(PlatformVideoPlayerTest, PlayHandsTheMovieToTheTargetWhoseOneEndReachesEveryPlayMade) {
    TargetPlayer* target = UseTargetPlayer();
    // Both components share this screen, so their ends can be told apart only by their own events.
    engine::MeshRenderer* screen = MakeScreen("MovieScreen");
    PlatformVideoPlayer* logo = MakeVideo("Logo", screen);
    PlatformVideoPlayer* title = MakeVideo("Title", screen);
    engine::GameObject* camera = engine::GameObject::Create("SplashCamera");
    EventRecorder<> logoEnds(logo->endReachedevent());
    EventRecorder<> titleEnds(title->endReachedevent());

    logo->Play(camera);
    ASSERT_EQ(target->plays.size(), 1u);
    EXPECT_EQ(target->plays[0].runner, camera);
    EXPECT_EQ(target->plays[0].renderer, screen);
    // The target gets the bare name, without folder or extension.
    EXPECT_EQ(target->plays[0].path, "Logo");
    target->End();
    EXPECT_EQ(logoEnds.count(), 1u);

    // Nothing takes a listener off the target: the next end reaches both components that played.
    title->Play(camera);
    target->End();
    // The logo played once but hears this end as well, 1 + 1 = 2, while the title hears its first.
    EXPECT_EQ(logoEnds.count(), 2u);
    EXPECT_EQ(titleEnds.count(), 1u);

    // A second play of one component adds a second listener.
    title->Play(camera);
    target->End();
    // The title now has two listeners on the target, so one end adds two: 1 + 2 = 3.
    EXPECT_EQ(titleEnds.count(), 3u);

    // A component gone with its scene is never called.
    engine::DestroyImmediate(&logo->gameObject());
    target->End();
    // The title's two listeners add two again, 3 + 2 = 5, so a destroyed component does not keep
    // the end from the others.
    EXPECT_EQ(titleEnds.count(), 5u);
}

struct PathCase {
    const char* name;
    // A C string and not a std::string, so that null can mean "leave the folder alone".
    const char* folder;  // null: the default
    const char* video;
    const char* expected;
};

class RenderTexturePathTest : public PlatformVideoPlayerTest,
                              public ::testing::WithParamInterface<PathCase> {};

TEST_P(RenderTexturePathTest, PlayBuildsTheShippedMoviePathAndShowsTheMeshUntilTheEnd) {
    // Has to come before Play, which builds the path from this folder.
    if (GetParam().folder) engine::Application::SetStreamingAssetsPath(GetParam().folder);
    engine::MeshRenderer* screen = MakeScreen("MovieScreen");
    // Hidden first, so that finding it active below proves that Play showed it.
    screen->gameObject().SetActive(false);
    auto* texture =
        engine::GameObject::Create("Movie")->AddComponent<Corvo::Common::Platform::SwitchRenderTexture>();
    // The size is fixed before anything has been played.
    EXPECT_EQ(texture->width(), 1920);
    EXPECT_EQ(texture->height(), 1080);
    EventRecorder<> ends(texture->endReached());

    texture->Play(GetParam().video, screen);
    // The folder, a slash, the name and ".mp4" are joined, and a subfolder in the name is kept:
    // "splash/Title" under "/opt/veyran/data" gives "/opt/veyran/data/splash/Title.mp4".
    EXPECT_EQ(texture->moviePath(), GetParam().expected);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    // Called by hand in place of a real end of playback; it both hides the mesh and raises the
    // event once.
    texture->EndReached();
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_EQ(ends.count(), 1u);
}

using veyran::testing::PrintTo;
INSTANTIATE_TEST_SUITE_P(Paths, RenderTexturePathTest,
                         ::testing::Values(PathCase{"DefaultFolder", nullptr, "Logo",
                                                    "StreamingAssets/Logo.mp4"},
                                           PathCase{"SetFolderAndSubfolder", "/opt/veyran/data",
                                                    "splash/Title", "/opt/veyran/data/splash/Title.mp4"}),
                         veyran::testing::CaseName());

}  // namespace
