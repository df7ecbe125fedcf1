/*
 * Checks how video clips play, end, get skipped and get refused, with time advanced by hand in 20
 * ms frames. The fixture loads a small catalog and collects end events from its players in one
 * list, so a test can tell a raised end from a silent stop. Skipping and running out raise the
 * end; stopping, restarting, deactivating and destroying do not.
 */
#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/media/video.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using engine::LogLevel;
using engine::Video;
using engine::VideoPlayer;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

class VideoPlayerTest : public veyran::testing::RuntimeTest {
protected:
    // Lengths are in milliseconds: Logo's 1000 is 50 frames of 20 ms. A later load adds to these
    // clips and does not replace them.
    VideoPlayerTest() { Video::LoadCatalog({.clips = {{"Logo", 1000}, {"Short", 250}, {"Blink", 0}}}); }
    VideoPlayer* MakePlayer(const std::string& clip, const std::string& name = "Screen") {
        auto* player = engine::GameObject::Create(name)->AddComponent<VideoPlayer>();
        player->SetClip(clip);
        player->endReached().Add(nullptr, [this](VideoPlayer& ended) { ends.push_back(&ended); });
        return player;
    }
    // Frames until the player stops, at most `limit`.
    int FramesToEnd(VideoPlayer& player, int limit = 1000) {
        for (int frames = 1; frames <= limit; ++frames) {
            StepFrames(1);
            if (!player.isPlaying()) return frames;
        }
        // No expected frame count is negative, so a clip that never ends fails the comparison
        // instead of hanging the test.
        return -1;
    }

    std::vector<VideoPlayer*> ends;
};

struct LengthCase {
    const char* name;
    const char* clip;
    float timeScale;
    int frames;  // of 20 ms, counting the frame it started in
};

class VideoLengthTest : public VideoPlayerTest, public ::testing::WithParamInterface<LengthCase> {};

// Full-screen video runs on real time: a paused game (time scale 0) does not hold it.
TEST_P(VideoLengthTest, AClipPlaysForItsCataloguedLengthInRealTimeAndRaisesItsEndOnce) {
    engine::Time::SetTimeScale(GetParam().timeScale);
    VideoPlayer* player = MakePlayer(GetParam().clip);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    ASSERT_EQ(Video::playing().size(), 1u);
    EXPECT_EQ(FramesToEnd(*player), GetParam().frames);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], player);
    EXPECT_FALSE(player->skipped());
    // The time stops at the length and does not overshoot: Short ends in frame 13, after 260 ms,
    // yet it reports 250 ms.
    EXPECT_DOUBLE_EQ(player->time(), player->length());
    EXPECT_TRUE(Video::playing().empty());
    StepFrames(10);
    EXPECT_EQ(ends.size(), 1u);
}

// A clip ends in the first frame whose elapsed time reaches its length: 250 / 20 = 12.5, so Short
// needs 13.
INSTANTIATE_TEST_SUITE_P(Clips, VideoLengthTest,
                         ::testing::Values(LengthCase{"OneSecond", "Logo", 1, 50},
                                           LengthCase{"QuarterSecond", "Short", 1, 13},
                                           LengthCase{"WhileTheGameIsPaused", "Logo", 0, 50},
                                           LengthCase{"ZeroLengthEndsInItsFirstFrame", "Blink", 1, 1}),
                         CaseName());

TEST_F(VideoPlayerTest, SkipEndsTheClipAtOnceAndStopEndsItSilently) {
    VideoPlayer* player = MakePlayer("Logo");
    player->Skip();  // not playing: nothing to end
    EXPECT_TRUE(ends.empty());

    player->Play();
    StepFrames(10);
    player->Skip();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(player->skipped());
    EXPECT_FALSE(player->isPlaying());
    // Skip leaves the time where the clip was cut, 10 * 0.02 = 0.2 s, while Stop below puts it
    // back to 0.
    EXPECT_NEAR(player->time(), 0.2, 1e-6);
    player->Skip();
    EXPECT_EQ(ends.size(), 1u);

    // A second play starts from the top and is no longer marked skipped.
    player->Play();
    EXPECT_FALSE(player->skipped());
    StepFrames(5);
    player->Stop();
    EXPECT_EQ(player->time(), 0);
    StepFrames(60);
    EXPECT_EQ(ends.size(), 1u);

    // Playing again while playing restarts without an end for the cut play.
    player->Play();
    // The first play is cut at 0.8 s. A restart that kept the old time would end after 10 more
    // frames, not 50. The two ends counted below are the earlier skip and this full play.
    StepFrames(40);
    player->Play();
    EXPECT_EQ(FramesToEnd(*player), 50);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(player->skipped());
}

TEST_F(VideoPlayerTest, AClipMissingFromTheCatalogIsLoggedAndEndsAtTheEndOfTheFrame) {
    VideoPlayer* player = MakePlayer("Trailer", "IntroScreen");
    player->Play();
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "VideoPlayer on \"IntroScreen\": the clip \"Trailer\" is not in the video catalog"));
    EXPECT_TRUE(ends.empty());  // not inside Play: its caller has not finished setting up
    EXPECT_EQ(player->length(), 0);
    // A failed play still raises an ordinary end, so code waiting for it can move on.
    StepFrames(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(player->skipped());
}

TEST_F(VideoPlayerTest, AFreshPressSkipsASkippableClipButNotAHeldButtonOrAPlainClip) {
    VideoPlayer* skippable = MakePlayer("Logo", "Skippable");
    skippable->SetSkippable(true);
    VideoPlayer* plain = MakePlayer("Logo", "Plain");
    engine::Input::SetGamepadConnected(0, true);
    engine::Input::SetGamepadButton(0, engine::GamepadButton::A, true);  // held from before the clip
    // This frame turns the press of A into a held button before either clip starts, so the 10
    // frames below contain no fresh press.
    StepFrames(1);
    skippable->Play();
    plain->Play();
    StepFrames(10);
    EXPECT_TRUE(skippable->isPlaying());

    engine::Input::SetKey(engine::KeyCode::Return, true);
    StepFrames(1);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], skippable);
    EXPECT_TRUE(skippable->skipped());
    EXPECT_TRUE(plain->isPlaying());

    // Released and pressed again: the second press skips the replayed clip too.
    engine::Input::SetKey(engine::KeyCode::Return, false);
    skippable->Play();
    // Button A is still down here, so these two frames show that neither it nor the earlier Return
    // press carries over into the replay.
    StepFrames(2);
    EXPECT_TRUE(skippable->isPlaying());
    engine::Input::SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_FALSE(skippable->isPlaying());
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_TRUE(plain->isPlaying());
}

TEST_F(VideoPlayerTest, AnEndHandlerMayPlayTheNextClipWhichRunsFromTheNextFrame) {
    VideoPlayer* first = MakePlayer("Short", "First");
    VideoPlayer* second = MakePlayer("Short", "Second");
    // Runs inside the first player's end event, so the second starts in the middle of a frame. If
    // that frame counted towards it, its time would read 0.02 and it would need 12 more frames,
    // not 13.
    first->endReached().Add(second, [second](VideoPlayer&) { second->Play(); });
    first->Play();
    EXPECT_EQ(FramesToEnd(*first), 13);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(second->time(), 0);
    EXPECT_EQ(FramesToEnd(*second), 13);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(VideoPlayerTest, DeactivatingStopsTheClipWithoutAnEndAndAnInactivePlayerRefusesToPlay) {
    VideoPlayer* player = MakePlayer("Logo", "Screen");
    player->Play();
    StepFrames(3);
    player->gameObject().SetActive(false);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(Video::playing().empty());
    player->Play();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "VideoPlayer on \"Screen\": cannot play \"Logo\" while inactive"));
    EXPECT_FALSE(player->isPlaying());
    StepFrames(60);
    EXPECT_TRUE(ends.empty());

    player->gameObject().SetActive(true);
    player->Play();
    // The clip is playing again here, so this covers destruction in mid-play.
    engine::Destroy(&player->gameObject());
    StepFrames(60);
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(Video::playing().empty());
}

TEST_F(VideoPlayerTest, TheCatalogRefusesNamelessOrNegativeClipsAndKeepsTheFirstOfADuplicate) {
    // The two errors are for the empty name and the negative length. Logo clashes with the
    // fixture's entry and keeps its 1000; zero length is accepted, as Blink shows.
    Video::LoadCatalog({.clips = {{"", 100}, {"Broken", -5}, {"Logo", 4000}}});
    EXPECT_EQ(log.Count(LogLevel::Error, "Video catalog"), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the clip \"Logo\" is already known"));
    EXPECT_FALSE(Video::HasClip("Broken"));
    int length = 0;
    EXPECT_TRUE(Video::GetClipLength("Logo", &length));
    EXPECT_EQ(length, 1000);
    EXPECT_FALSE(Video::GetClipLength("Missing", &length));
}

}  // namespace
