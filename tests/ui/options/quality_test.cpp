/*
 * Checks that a quality level travels from the settings or a direct call to the renderer index,
 * the post-processing volume and the fog objects, and that the LOD distance is a base of 100 plus
 * a modifier sent by game event. Quality keeps the level and the modifier as static state, and its
 * change event tells listeners of a new level. A level chosen through Settings takes two calls:
 * SetQuality stores the choice and Initialize applies it. The changer components apply the current
 * level when they start, so the scene needs a frame before it can be checked.
 */
#include "ui/options/quality.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/post_process_profile.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/quality_settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/options/fog_quality_changer.h"
#include "ui/options/quality_changer.h"
#include "ui/options/settings.h"

namespace {

using Corvo::Common::GameEvents::GameEventData;
using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using veyran::testing::CaseName;
using Level = Quality::QualityLevel;

// Quality and the settings started as after the first scene, with the shared LOD event.
class QualityTest : public veyran::testing::RuntimeTest {
protected:
    // Both assets are created before the two Initialize calls, so the LOD event is already in
    // place when Quality starts.
    void SetUp() override {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->modifyLodDistanceEvent = engine::Assets::Create<GameEventData>("Modify LOD Distance");
        Quality::Initialize();
        Settings::Initialize();
    }
    // The key "Distance" is part of the contract: a payload without it counts as a distance of 0.
    void SendDistance(float distance) {
        GameEventInfo payload;
        payload.PutFloat("Distance", distance);
        GameEventManager::Invoke(globals->modifyLodDistanceEvent.Get(), payload);
    }

    GlobalReferences* globals = nullptr;
};

TEST_F(QualityTest, AFreshStartRendersAtTheHighestIndexWithTheBaseDistance) {
    EXPECT_EQ(Quality::qualityLevel(), Level::High);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Quality::lodDistance(), 100);
}

TEST_F(QualityTest, TheLodEventReplacesTheModifierAndTheReturnToTheMenuClearsItOnly) {
    Quality::SetQualityLevel(Level::Low);
    SendDistance(50);
    EXPECT_EQ(Quality::lodDistance(), 150);
    // 100 + 20 gives 120; adding to the earlier 50 would give 170.
    SendDistance(20);  // replaces, does not add
    EXPECT_EQ(Quality::lodDistance(), 120);
    EXPECT_EQ(Quality::lodDistanceModifier(), 20);
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_EQ(Quality::lodDistance(), 100);
    EXPECT_EQ(Quality::qualityLevel(), Level::Low);  // the level survives the return

    // The modifier is made 30 first, so that the 100 below shows the empty payload setting it to
    // 0; without this it would be 0 already.
    SendDistance(30);
    GameEventManager::Invoke(globals->modifyLodDistanceEvent.Get(), GameEventInfo{});  // no "Distance": 0
    EXPECT_EQ(Quality::lodDistance(), 100);
}

TEST_F(QualityTest, ALevelOutsideTheThreeSetsNoIndexButIsStillAnnounced) {
    veyran::testing::EventRecorder<Level> changes(Quality::qualityChangedEvent());
    Quality::SetQualityLevel(Level::Medium);
    // Medium has just set the renderer index to 1, and the unknown level leaves it there, yet it
    // becomes the current level and is the second change announced.
    Quality::SetQualityLevel(static_cast<Level>(7));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    ASSERT_EQ(changes.count(), 2u);
    EXPECT_EQ(changes.last(), static_cast<Level>(7));

    // The settings are stricter than SetQualityLevel: position 5 is dropped before it reaches
    // Quality, so the level stays 7 and no third change is announced.
    Settings::SetQuality(5);  // a stored row position outside the list changes no level
    Settings::Initialize();
    EXPECT_EQ(Quality::qualityLevel(), static_cast<Level>(7));
    EXPECT_EQ(changes.count(), 2u);
}

// The renderer index is written out for each case because it is a separate numbering from the
// level's own value, which is what Settings stores.
struct LevelCase {
    const char* name;
    Level level;
    int rendererIndex;
};

// QualityTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class QualityLevelTest : public QualityTest, public ::testing::WithParamInterface<LevelCase> {};

// Each level reaches the renderer (whose list runs low to high), the scene's post-processing volume
// and its fog set-ups; and back to High.
TEST_P(QualityLevelTest, ReachesTheRendererTheVolumeAndTheFog) {
    engine::PostProcessProfile* high = engine::Assets::Create<engine::PostProcessProfile>("PP High");
    engine::PostProcessProfile* low = engine::Assets::Create<engine::PostProcessProfile>("PP Low");
    engine::PostProcessProfile* lowAgain = engine::Assets::Create<engine::PostProcessProfile>("PP Low 2");
    engine::GameObject* scene = engine::GameObject::Create("Quality");
    auto* volume = scene->AddComponent<engine::PostProcessVolume>();
    auto* changer = scene->AddComponent<QualityChanger>();
    changer->SetVolume(volume);
    changer->SetQualityProfiles(
        {{Level::High, high}, {Level::Low, low}, {Level::Low, lowAgain}});  // the first entry wins
    engine::GameObject* fogLow = engine::GameObject::Create("Fog Low");
    engine::GameObject* fogMedium = engine::GameObject::Create("Fog Medium");
    engine::GameObject* fogHigh = engine::GameObject::Create("Fog High");
    scene->AddComponent<FogQualityChanger>()->SetFogObjects(fogLow, fogMedium, fogHigh);
    StepFrames(1);
    EXPECT_EQ(volume->profile(), high);  // applied when it starts
    EXPECT_TRUE(fogHigh->activeSelf());
    EXPECT_FALSE(fogLow->activeSelf());

    const LevelCase& c = GetParam();
    // For High this repeats the level already in force, and the same expectations must still hold.
    Settings::SetQuality(static_cast<int>(c.level));
    Settings::Initialize();
    StepFrames(1);
    EXPECT_EQ(Quality::qualityLevel(), c.level);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.rendererIndex);
    // Medium has no profile of its own: the volume keeps the one it had.
    EXPECT_EQ(volume->profile(), c.level == Level::Medium ? high : (c.level == Level::Low ? low : high));
    EXPECT_EQ(fogLow->activeSelf(), c.level == Level::Low);
    EXPECT_EQ(fogMedium->activeSelf(), c.level == Level::Medium);
    EXPECT_EQ(fogHigh->activeSelf(), c.level == Level::High);

    // After Medium the volume still had the High profile, so there the fog objects are what show
    // the return.
    Quality::SetQualityLevel(Level::High);
    StepFrames(1);
    EXPECT_EQ(volume->profile(), high);
    EXPECT_TRUE(fogHigh->activeSelf());
    EXPECT_FALSE(fogLow->activeSelf());
    EXPECT_FALSE(fogMedium->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityLevelTest,
                         ::testing::Values(LevelCase{"High", Level::High, 2},
                                           LevelCase{"Medium", Level::Medium, 1},
                                           LevelCase{"Low", Level::Low, 0}),
                         CaseName());

TEST_F(QualityTest, ADestroyedChangerNoLongerFollowsTheLevel) {
    engine::GameObject* scene = engine::GameObject::Create("Quality");
    auto* volume = scene->AddComponent<engine::PostProcessVolume>();
    auto* changer = scene->AddComponent<QualityChanger>();
    changer->SetVolume(volume);
    // Low has a profile so that a changer still listening would have something to assign; the null
    // at the end then means that it no longer reacts.
    changer->SetQualityProfiles({{Level::Low, engine::Assets::Create<engine::PostProcessProfile>("PP Low")}});
    StepFrames(1);
    EXPECT_EQ(volume->profile(), nullptr);  // no entry for High
    // DestroyImmediate removes the changer before the next line runs, while its object and the
    // volume stay alive to be checked.
    engine::DestroyImmediate(changer);
    Quality::SetQualityLevel(Level::Low);
    EXPECT_EQ(volume->profile(), nullptr);
}

}  // namespace
