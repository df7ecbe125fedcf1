/*
 * Runs whole changes of the world scene and judges them from a record of frames. Change notes the
 * time and asks RegionLoading for the scene; RunChange then steps until no change is under way and
 * writes down for each frame whether the screen was black, the loading screen up, the game paused
 * and region joining on. The tests read the order and length of the phases from that record. Two
 * derived fixtures add worlds with a slowly loading region and a saved slot whose chunks the
 * change waits for, up to a cap.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/camera/camera_fade_ui.h"
#include "progression/saving/actor_saving.h"
#include "progression/saving/event_receiver_saving.h"
#include "progression/saving/load_slot_receiver.h"
#include "progression/saving/save_system_fixture.h"
#include "progression/saving/saving.h"
#include "ui/menus/pause_receiver.h"
#include "world/streaming/region.h"
#include "world/streaming/region_agent.h"
#include "world/streaming/region_loading.h"

namespace {

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Utility::SceneTransition;
using Corvo::OpenWorld::RegionLoading::Region;
using Corvo::OpenWorld::RegionLoading::RegionAgent;
using Corvo::OpenWorld::RegionLoading::RegionLoading;
using engine::LogLevel;

// The real start-up with the shipped content (fade overlay, pause receiver, save system), and two
// small world scenes of the test's own.
class WorldSceneChangeTest : public veyran::testing::SaveSystemTest {
protected:
    // What one frame of a change showed.
    struct Frame {
        double realTime = 0;  // at the end of the frame
        bool black = false;
        bool loadingScreen = false;
        bool paused = false;
        bool loadRegions = true;
    };

    void SetUp() override {
        SaveSystemTest::SetUp();
        // Each builder holds its own copy of the name, since it runs when the scene is loaded and
        // the loop variable is gone by then.
        for (std::string name : {"WorldA", "WorldB"})
            runtime->scenes().AddToCatalog(
                name, [name](engine::Scene&) { engine::GameObject::Create(name + "Floor"); });
        runtime->Boot("Master");
        // RunChange uses the fade overlay without a check, so start-up must have got as far as
        // creating it before a test begins.
        StepFrames(5);
        ASSERT_NE(CameraFadeUI::instance(), nullptr);
    }

    static GlobalReferences& globals() { return *GlobalReferences::instance(); }
    static bool Loaded(const std::string& scene) { return engine::Scenes::GetSceneByName(scene) != nullptr; }

    // Steps frames until the change (and any waiting behind it) is over; the frames it showed.
    std::vector<Frame> RunChange(int maxFrames = 3000) {
        std::vector<Frame> frames;
        // The cap of 3000 frames is 60 s at 0.02 s a frame, well above the 20 s a change may wait
        // for saved chunks. A change that hangs fails the check below instead of looping for good.
        while (RegionLoading::changingScenes() && static_cast<int>(frames.size()) < maxFrames) {
            StepFrames(1);
            CameraFadeUI* overlay = CameraFadeUI::instance();
            frames.push_back({engine::Time::unscaledTime(), overlay->fadedToBlack(),
                              engine::GameObject::Find("LoadingScreenForest") != nullptr,
                              PauseReceiver::paused(), RegionLoading::loadRegions()});
        }
        EXPECT_FALSE(RegionLoading::changingScenes()) << "the change did not end";
        return frames;
    }
    // Needs at least one recorded frame, as back() on an empty vector is undefined. The span runs
    // from the last call to Change, not from a request made directly to RegionLoading.
    double Length(const std::vector<Frame>& frames) const { return frames.back().realTime - start; }
    void Change(const std::string& scene, PositionData* position = nullptr) {
        start = engine::Time::unscaledTime();
        RegionLoading::ChangeToScene(scene, position);
    }

    double start = 0;
};

TEST_F(WorldSceneChangeTest, TheFirstChangeStaysBlackAndShowsNoLoadingScreen) {
    Change("WorldA");
    EXPECT_TRUE(RegionLoading::changingScenes());
    const std::vector<Frame> frames = RunChange();

    EXPECT_TRUE(Loaded("WorldA"));
    EXPECT_EQ(RegionLoading::currentRegionScene(), "WorldA");
    // Black and paused from the fade on to the last frame, when both lift.
    ASSERT_GT(frames.size(), 3u);
    // The length check above keeps this loop from passing on an empty range. The last frame is
    // left out because the black lifts there.
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        EXPECT_TRUE(frames[i].black) << "frame " << i;
        EXPECT_FALSE(frames[i].loadingScreen) << "frame " << i;
    }
    // Paused until half a second before the world shows again.
    size_t lastPaused = 0;
    // Finds the last paused frame first and then asks that the frames before it, from index 1,
    // were paused too, so a short lift of the pause in between is caught.
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].paused) lastPaused = i;
    for (size_t i = 1; i <= lastPaused; ++i) EXPECT_TRUE(frames[i].paused) << "frame " << i;
    EXPECT_NEAR(frames.back().realTime - frames[lastPaused].realTime, 0.5, kFrame + 1e-3);
    EXPECT_FALSE(frames.back().black);
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_TRUE(RegionLoading::loadRegions());
    // 1 s of fade and 0.5 s after the unpause, plus the frames of the swap.
    EXPECT_GE(Length(frames), 1.5);
    EXPECT_LT(Length(frames), 2.0);
    EXPECT_TRUE(CameraFadeUI::instance()->canUseLoadingScreen()) << "every later change shows one";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(WorldSceneChangeTest, TheSecondChangeSwapsTheWorldsBehindALoadingScreen) {
    Change("WorldA");
    RunChange();
    Change("WorldB");
    const std::vector<Frame> frames = RunChange();

    EXPECT_FALSE(Loaded("WorldA"));
    EXPECT_TRUE(Loaded("WorldB"));
    EXPECT_EQ(RegionLoading::currentRegionScene(), "WorldB");
    // The black fade is lifted so that the loading screen is seen, for at least the 4 s it must stay;
    // the fade back to black covers it before it goes.
    int seen = 0;
    for (const Frame& frame : frames) {
        // Counts the frames in which a player could see the screen: up, and not covered by black.
        // At 0.02 s a frame, 4 s takes 200 of them.
        if (frame.loadingScreen && !frame.black) ++seen;
        EXPECT_TRUE(!frame.loadingScreen || frame.paused);
    }
    EXPECT_GE(seen * kFrame, 4.0f);
    EXPECT_FALSE(frames.back().loadingScreen);
    // The phases add up to 7 s. The upper bound of 7.5 s leaves 25 frames of 0.02 s for swapping
    // the scenes.
    EXPECT_GE(Length(frames), 1 + 0.5 + 4 + 1 + 0.5);
    EXPECT_LT(Length(frames), 7.5);
    EXPECT_FALSE(CameraFadeUI::instance()->fadedToBlack());
    EXPECT_FALSE(PauseReceiver::paused());
}

TEST_F(WorldSceneChangeTest, RegionJoiningIsOffWhileTheOldWorldGoesAndTheNewComes) {
    Change("WorldA");
    const std::vector<Frame> frames = RunChange();
    bool sawOff = false;
    for (const Frame& frame : frames) sawOff |= !frame.loadRegions;
    EXPECT_TRUE(sawOff);
    EXPECT_TRUE(frames.back().loadRegions);
}

TEST_F(WorldSceneChangeTest, OnlyAChangeWithAPositionTeleportsThePlayersAndBeforeTheRegionsComeIn) {
    std::vector<const engine::Object*> targets;
    // These start at the values that would fail below, so the checks hold only if the listener has
    // run.
    bool newWorldIn = false, joining = true;
    GameEventManager::AddListener(globals().teleportPlayerToPositionEvent.Get(),
                                  [&](const GameEventInfo& payload) {
                                      targets.push_back(payload.GetObject("Position"));
                                      newWorldIn = Loaded("WorldB");
                                      joining = RegionLoading::loadRegions();
                                  });
    Change("WorldA");
    RunChange();
    EXPECT_TRUE(targets.empty());

    auto* arrival = engine::Assets::Create<PositionData>("Arrival", engine::Vector3(40, 0, -12), 90.0f);
    Change("WorldB", arrival);
    RunChange();
    EXPECT_THAT(targets, ::testing::ElementsAre(arrival));
    EXPECT_TRUE(newWorldIn);
    EXPECT_FALSE(joining) << "the players arrive before regions stream in around them";
}

TEST_F(WorldSceneChangeTest, TheSceneChangeEventStartsAChangeOnlyWithAPositionAsset) {
    GameEventInfo wrong;
    wrong.PutString("SceneName", "WorldA");
    wrong.PutObject("NewPosition", engine::Assets::Create<GlobalReferences>("NotAPosition"));
    // No frame is stepped before the check, so the refusal has to happen within the call, as does
    // the start of the change for the good payload.
    GameEventManager::Invoke(globals().changeSceneEvent.Get(), wrong);
    EXPECT_FALSE(RegionLoading::changingScenes());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "\"NotAPosition\" as its new position, which is not a position asset"));

    GameEventInfo right;
    right.PutString("SceneName", "WorldA");
    right.PutObject("NewPosition", engine::Assets::Create<PositionData>("Arrival"));
    GameEventManager::Invoke(globals().changeSceneEvent.Get(), right);
    EXPECT_TRUE(RegionLoading::changingScenes());
    RunChange();
    EXPECT_TRUE(Loaded("WorldA"));
}

TEST_F(WorldSceneChangeTest, AChangeWithoutASceneNameOnlyUnloadsTheOldWorld) {
    Change("WorldA");
    RunChange();
    Change("");
    RunChange();
    EXPECT_FALSE(Loaded("WorldA"));
    EXPECT_EQ(RegionLoading::currentRegionScene(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(WorldSceneChangeTest, ARequestDuringAChangeWaitsItsTurn) {
    Change("WorldA");
    // 10 frames are 0.2 s, so the change is still in its 1 s fade when the next request comes.
    StepFrames(10);
    RegionLoading::ChangeToScene("WorldB", nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Message, "the change to \"WorldB\" waits"));
    // One call covers both changes: changingScenes() stays true while a request waits, so the loop
    // runs on until WorldB is in.
    RunChange();
    EXPECT_FALSE(Loaded("WorldA"));
    EXPECT_TRUE(Loaded("WorldB"));
    EXPECT_EQ(RegionLoading::currentRegionScene(), "WorldB");
    EXPECT_FALSE(PauseReceiver::paused());
    EXPECT_FALSE(CameraFadeUI::instance()->fadedToBlack());
}

TEST_F(WorldSceneChangeTest, UnloadAllScenesDuringAChangeUnloadsTheNewWorldAfterIt) {
    Change("WorldA");
    StepFrames(10);
    RegionLoading::UnloadAllScenes();
    RunChange();
    EXPECT_TRUE(Loaded("WorldA")) << "the change ends first";
    // The unload first waits as a flag and then runs as a transition, so the loop watches both.
    // Watching the flag alone would stop as soon as the transition began.
    for (int i = 0; i < 20 && (RegionLoading::unloadingAllScenes() || SceneTransition::transitioning()); ++i)
        StepFrames(1);
    EXPECT_FALSE(Loaded("WorldA"));
}

// ---- Worlds with regions -------------------------------------------------------------------------

// Two world scenes of one region each, a 10 m square at the origin whose content takes a while to
// come in and go, and an agent standing on it.
class RegionWorldChangeTest : public WorldSceneChangeTest {
protected:
    static constexpr int kContentFrames = 100;  // 2 s at the test's frame

    void SetUp() override {
        WorldSceneChangeTest::SetUp();
        for (std::string world : {"RegionWorldA", "RegionWorldB"}) {
            const std::string content = world + "Content";
            runtime->scenes().AddToCatalog(world, [world, content](engine::Scene&) {
                engine::GameObject* object = engine::GameObject::Create(world + "Region");
                object->SetLayer(engine::LayerMask::NameToLayer("Regions"));
                object->AddComponent<Region>()->SetSceneName(content);
            });
            // The content is empty because its timing alone matters: 100 frames, or 2 s, to come
            // in and as long to go.
            runtime->scenes().AddToCatalog(content, [](engine::Scene&) {}, {kContentFrames, kContentFrames});
        }
        // Made outside the world scenes' builders, so one and the same agent stands at the origin
        // in both worlds.
        agent = engine::GameObject::Create("Agent");
        agent->AddComponent<RegionAgent>();
    }
    // Looks the region up afresh, since a pointer kept across a change would dangle once its world
    // is gone. Gives null while that world is not in.
    static Region* RegionOf(const std::string& world) {
        engine::GameObject* object = engine::GameObject::Find(world + "Region");
        return object ? object->GetComponent<Region>() : nullptr;
    }

    engine::GameObject* agent = nullptr;
};

TEST_F(RegionWorldChangeTest, TheWorldShowsOnlyOnceItsRegionsAreIn) {
    Change("RegionWorldA");
    const std::vector<Frame> frames = RunChange();
    ASSERT_NE(RegionOf("RegionWorldA"), nullptr);
    EXPECT_EQ(RegionOf("RegionWorldA")->loadState(), Region::LoadState::Loaded);
    EXPECT_TRUE(Loaded("RegionWorldAContent"));
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());
    // The content's 2 s of loading come on top of the 1.5 s of fades.
    EXPECT_GE(Length(frames), 1.5 + kContentFrames * kFrame);
}

TEST_F(RegionWorldChangeTest, TheOldWorldsRegionsGoAndTheNewOnesComeBeforeTheWorldShows) {
    Change("RegionWorldA");
    RunChange();
    Change("RegionWorldB");
    RunChange();
    EXPECT_FALSE(Loaded("RegionWorldA"));
    EXPECT_FALSE(Loaded("RegionWorldAContent")) << "dropped by the agent once its footprint was gone";
    EXPECT_TRUE(Loaded("RegionWorldBContent"));
    EXPECT_EQ(RegionOf("RegionWorldB")->loadState(), Region::LoadState::Loaded);
    EXPECT_TRUE(RegionLoading::regionsCurrentlyLoading().empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RegionWorldChangeTest, AHalfLoadedRegionOfTheOldWorldFinishesBeforeItsWorldGoes) {
    Change("RegionWorldA");
    RunChange();
    // The agent walks off and comes back: the region unloads and starts loading again as the
    // change is asked for.
    agent->transform().SetPosition({0, 0, 500});
    // At z 500 the agent is 495 m from the square's edge, so the region unloads. That takes 100
    // frames; the limit of 300 leaves room to spare.
    for (int i = 0; i < 3 * kContentFrames && Loaded("RegionWorldAContent"); ++i) StepFrames(1);
    agent->transform().SetPosition({0, 0, 0});
    // One step is enough to join again and start the load, which has nearly its 100 frames still
    // to go when the change is asked for.
    StepFrames(1);
    ASSERT_EQ(RegionOf("RegionWorldA")->loadState(), Region::LoadState::Loading);

    Change("RegionWorldB");
    bool contentInBeforeWorldWent = false;
    while (RegionLoading::changingScenes() && Loaded("RegionWorldA")) {
        // Overwritten on each pass, so at the end it tells whether the content was in just before
        // the step that took RegionWorldA out.
        contentInBeforeWorldWent = Loaded("RegionWorldAContent");
        StepFrames(1);
    }
    EXPECT_TRUE(contentInBeforeWorldWent);
    RunChange();
    EXPECT_FALSE(Loaded("RegionWorldAContent"));
    EXPECT_TRUE(Loaded("RegionWorldBContent"));
}

// ---- A continued slot ----------------------------------------------------------------------------

class ContinuedSlotTest : public WorldSceneChangeTest {
protected:
    // The game scene's chunk owners: the custom values' receiver and the lead player's saving.
    void MakeOwners() {
        receiver = engine::GameObject::Create("GameScene")->AddComponent<EventReceiver_Saving>();
        veyran::content::HeroOptions options;
        options.camera = false;
        options.extra = [](engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.push_back(hero.AddComponent<Actor_Saving>());
        };
        hero = veyran::content::BuildHero(options).object;
        StepFrames(1);
    }
    // A game saved in an earlier launch, with a story flag set.
    void SaveAGame() {
        MakeOwners();
        CustomValues::SetCustomValue("Story.Chapter", 3);
        Saving::SaveActiveSlot();
        // Both owners go after the save, so that a test can make new ones that have loaded
        // nothing, as after a fresh start.
        engine::Destroy(&receiver->gameObject());
        engine::Destroy(hero);
        StepFrames(1);
    }
    std::string StoredCustomValues() { return SaveFiles()["saving.slot1.customValues.sav"]; }

    // The frame at which region joining came back on, counted from the change's start.
    static double JoiningBackOn(const std::vector<Frame>& frames) {
        // Looks for the first frame with joining on whose predecessor had it off, and returns that
        // frame's clock reading. Callers subtract start to get the wait; -1 means that there was
        // no such frame.
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i].loadRegions && !frames[i - 1].loadRegions) return frames[i].realTime;
        return -1;
    }

    EventReceiver_Saving* receiver = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(ContinuedSlotTest, TheChangeWaitsForTheSavedChunksBeforeTheRegionsComeIn) {
    SaveAGame();
    // Wipes the values in memory, so the 3 found at the end can have come from the stored game and
    // nowhere else.
    CustomValues::ClearAllValues();
    // The new owners are made before the change, as they are the ones that answer the slot's load.
    MakeOwners();
    ASSERT_FALSE(Actor_Saving::hasLoadedSaveData());
    LoadSlotReceiver::SetUseSlot(true);
    Change("WorldA");
    const std::vector<Frame> frames = RunChange();

    EXPECT_TRUE(Actor_Saving::hasLoadedSaveData());
    EXPECT_TRUE(EventReceiver_Saving::hasLoadedSaveData());
    EXPECT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 3);
    EXPECT_FALSE(LoadSlotReceiver::useSlot());
    EXPECT_TRUE(log.Contains(LogLevel::Message, "the saved chunks have loaded"));
    EXPECT_LT(JoiningBackOn(frames) - start, 2.0) << "no wait beyond the chunks' arrival";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ContinuedSlotTest, ChunksThatNeverArriveAreGivenUpOnAfterTheCapAndNotSavedOverTheStoredGame) {
    SaveAGame();
    const std::string stored = StoredCustomValues();
    ASSERT_THAT(stored, ::testing::HasSubstr("Story.Chapter"));
    CustomValues::ClearAllValues();
    // The slot is continued before the game scene's owners exist: nobody answers its load.
    LoadSlotReceiver::SetUseSlot(true);
    Change("WorldA");
    const std::vector<Frame> frames = RunChange();

    // The cap is 20 s, as the message below says. The 2 s on top cover the time that passes before
    // the wait begins.
    EXPECT_GE(JoiningBackOn(frames) - start, RegionLoading::kSaveWaitSeconds);
    EXPECT_LT(JoiningBackOn(frames) - start, RegionLoading::kSaveWaitSeconds + 2);
    EXPECT_TRUE(Loaded("WorldA"));
    EXPECT_FALSE(LoadSlotReceiver::useSlot());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the saved chunks did not load within 20 seconds"));

    // The owners that come afterwards hold fresh state; their saves leave the stored game alone.
    MakeOwners();
    // Tries both ways to write, the whole slot and the single chunk; either one would put the
    // fresh state over the stored game.
    Saving::SaveActiveSlot();
    Saving::SaveChunk(*receiver->customValuesSaveChunk());
    EXPECT_EQ(StoredCustomValues(), stored);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "chunk \"customValues\" is not saved"));

    // Once the chunk has loaded after all, it saves again, with the stored story in it.
    Saving::LoadChunk(*receiver->customValuesSaveChunk());
    // The load brings back the stored 3 and lifts the block on saving, so the new 4 reaches the
    // file in the lines that follow.
    EXPECT_EQ(CustomValues::GetCustomValue("Story.Chapter"), 3);
    CustomValues::SetCustomValue("Story.Chapter", 4);
    Saving::SaveActiveSlot();
    EXPECT_THAT(StoredCustomValues(), ::testing::HasSubstr("[4]"));
}

}  // namespace
