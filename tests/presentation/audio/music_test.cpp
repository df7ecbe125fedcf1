/*
 * Checks which music track plays and which parameters it carries. Region components tell Music
 * where the player is, colliders feed it parameter values, and a poll started by Music_Starter
 * decides at intervals which track should run. The tests therefore change the state first, step
 * past a decision with kDecision, and only then look at the current event and its audio record.
 * Custom values for the tutorial and the puzzle room override the region, and the quit-to-menu
 * event stops the poll until a new starter appears.
 */
#include "presentation/audio/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "foundation/gameevents/custom_values.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "presentation/audio/music_components.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Audio;
using engine::AudioInstanceRecord;
using engine::AudioPlaybackState;
using engine::Vector3;

constexpr const char* kForest = "event:/Music/Forest";
constexpr const char* kSnow = "event:/Music/Snow";
constexpr const char* kCity = "event:/Music/City";
constexpr const char* kTutorial = "event:/Music/Tutorial";
// Long enough after Begin to pass the first decision, and long enough at any later point to pass
// at least one more, since it exceeds a single rest.
constexpr float kDecision = Music::kFirstDecisionSeconds + Music::kRestSeconds;

// The four tracks with their parameters, the director set up, and a lead player who walks.
class MusicTest : public veyran::testing::RuntimeTest {
protected:
    MusicTest() {
        engine::AudioCatalog catalog;
        // Builds one looping event whose parameters have only a name, so their ranges and speeds
        // stay at the engine's defaults. The 500 ms fade lets a test tell a faded stop from an
        // immediate one.
        auto track = [&](const char* path, std::vector<const char*> parameters) {
            engine::AudioEventDescription event{.path = path, .looping = true, .fadeOutMs = 500};
            for (const char* name : parameters) event.parameters.push_back({.name = name});
            catalog.events.push_back(event);
        };
        track(kForest, {"Forest_Heights", "Forest_VillageAndFarm", "Forest_Camp", "Forest_Swamp"});
        track(kSnow, {"Snow_Town", "Snow_Lake", "Snow_Altitude"});
        track(kCity, {"City_Old", "City_Factory"});  // this mix has no "City_Mod"
        track(kTutorial, {});
        Audio::LoadCatalog(catalog);
        Music::Initialize();
    }

    // Without this value the tutorial track plays whatever region is entered, so tests about
    // regions call it before Begin.
    void TutorialDone() { CustomValues::SetCustomValue("AssistingElder.Complete", 1); }
    static engine::GameObject* RegionScene(const char* path) {
        engine::GameObject* object = engine::GameObject::Create("Region");
        object->AddComponent<Music_Region>()->SetEventPath(path);
        return object;
    }
    // Adding the starter is what sets the poll going; the single frame lets the component start.
    // Calling it again after a return to the menu starts the music anew.
    void Begin() {
        engine::GameObject::Create("Game")->AddComponent<Music_Starter>();
        StepFrames(1);
    }
    // The playing track's path; empty while silent.
    static std::string Playing() {
        std::string path;
        Music::currentMusicEvent().GetPath(&path);
        // A path alone is not enough, because the event may be stopped; the record must also be in
        // the Playing state. With no record the answer is empty too.
        const AudioInstanceRecord* record = Audio::Find(Music::currentMusicEvent());
        return record && record->state == AudioPlaybackState::Playing ? path : "";
    }
    // The lookup itself is an expectation, so a parameter missing from the current track fails
    // under its own name and does not merely show up as a wrong value of -1.
    static float Parameter(const char* name) {
        float value = -1;
        EXPECT_TRUE(Music::currentMusicEvent().GetParameter(name, &value)) << name;
        return value;
    }
    engine::GameObject* Lead() {
        engine::GameObject* object = engine::GameObject::Create("Lead");
        // The batch stays open until the function returns, so the box, the actor and its
        // behaviours are all linked up before it closes.
        engine::CreationBatch batch(world());
        engine::GameObject* boxObject = engine::GameObject::Create("Box");
        boxObject->transform().SetParent(&object->transform(), false);
        auto* box = boxObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Raised by one to lie at the height of the areas, which the tests centre at y = 1 while
        // the lead walks at y = 0.
        box->SetCenter({0, 1, 0});
        auto* actor = object->AddComponent<Actor>();
        auto* detector = object->AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(box);
        actor->SetActorBehaviours({object->AddComponent<Actor_Player>(), detector});
        return object;
    }
    static engine::GameObject* Area(const char* name, const Vector3& centre, const Vector3& size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // The areas are put on the "Trigger" layer as well as being trigger colliders.
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return object;
    }
    void MoveTo(engine::GameObject* walker, const Vector3& position) {
        walker->transform().SetPosition(position);
        // Gives the move two frames to be noticed by the detector and passed on to the music
        // before a test reads a parameter.
        StepFrames(2);
    }
};

TEST_F(MusicTest, ANewGamePlaysTheTutorialTrackAndAPuzzleRoomSilencesEveryTrack) {
    RegionScene(kCity);
    Begin();
    StepSeconds(0.9f);
    EXPECT_EQ(Playing(), "") << "the first decision comes after a second";
    StepSeconds(0.2f);
    EXPECT_EQ(Playing(), kTutorial) << "whatever region is entered";

    CustomValues::SetCustomValue("LordThrum.InPuzzle", 1);
    StepSeconds(kDecision);
    EXPECT_EQ(Playing(), "");
    // Released instances stay in the records, so back() still finds the tutorial track after it
    // has ended and shows how it ended.
    const AudioInstanceRecord* tutorial = Audio::InstancesOf(kTutorial).back();
    EXPECT_EQ(tutorial->lastStop, engine::AudioStopCause::AllowFadeOut);
    EXPECT_TRUE(tutorial->released);

    CustomValues::SetCustomValue("LordThrum.InPuzzle", 0);
    TutorialDone();
    StepSeconds(kDecision);
    EXPECT_EQ(Playing(), kCity) << "the right track at the next decision";
    // Several decisions pass here; if one of them restarted the track, a second record for the
    // city would appear.
    StepSeconds(kDecision * 3);
    EXPECT_EQ(Audio::InstancesOf(kCity).size(), 1u) << "a playing track is left alone";
}

TEST_F(MusicTest, TheRegionEnteredLastPlaysAndLeavingItGivesBackTheOneBefore) {
    TutorialDone();
    RegionScene(kCity);
    // Entered after the city, so it takes precedence until its object is destroyed.
    engine::GameObject* snow = RegionScene(kSnow);
    RegionScene("event:/Music/Nowhere");  // no such region: changes nothing
    Begin();
    StepSeconds(kDecision);
    EXPECT_EQ(Playing(), kSnow);
    engine::Destroy(snow);
    StepSeconds(kDecision);
    EXPECT_EQ(Playing(), kCity);
    EXPECT_EQ(Music::regions().back().eventPath, kSnow) << "a region left goes behind all others";
}

TEST_F(MusicTest, TheBinaryAreaEnteredLastIsOnAndLeavingAnEarlierOneLeavesItOn) {
    TutorialDone();
    RegionScene(kForest);
    // Each area is 6 wide, so the heights span x -3..3 and the camp 1..7. The stops below at -2,
    // 2, 6 and 20 put the lead in the first, in both, in the second and in neither.
    for (const auto& [name, x] : {std::pair{"Forest_Heights", 0.0f}, std::pair{"Forest_Camp", 4.0f}}) {
        auto* area = Area(name, {x, 1, 0}, {6, 4, 6})->AddComponent<Music_BinaryCollider>();
        area->SetEventPath(kForest);
        area->SetParameterID(name);
    }
    Begin();
    StepSeconds(kDecision);
    ASSERT_EQ(Playing(), kForest);
    engine::GameObject* lead = Lead();

    MoveTo(lead, {-2, 0, 0});  // the heights only
    EXPECT_FLOAT_EQ(Parameter("Forest_Heights"), 1);
    MoveTo(lead, {2, 0, 0});  // into the camp too
    EXPECT_FLOAT_EQ(Parameter("Forest_Heights"), 0);
    EXPECT_FLOAT_EQ(Parameter("Forest_Camp"), 1);
    MoveTo(lead, {6, 0, 0});  // out of the heights
    EXPECT_FLOAT_EQ(Parameter("Forest_Camp"), 1);
    MoveTo(lead, {20, 0, 0});
    EXPECT_FLOAT_EQ(Parameter("Forest_Camp"), 0);
}

// The expected amount is 1 - distance / 20, measured from the collider's edge and held within
// 0..1. At x = 7 the lead is 5 out, giving 1 - 5/20 = 0.75; at x = 32 it is 30 out, beyond the
// blend distance, giving 0.
struct BlendCase {
    const char* name;
    float x;  // of the lead player; the collider spans -2..2
    float amount;
};

class MusicBlendTest : public MusicTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(MusicBlendTest, TheBlendFallsLinearlyOverTheBlendDistance) {
    const BlendCase& c = GetParam();
    TutorialDone();
    RegionScene(kSnow);
    engine::GameObject* peak = engine::GameObject::Create("Peak");
    auto* box = peak->AddComponent<engine::BoxCollider>();
    box->SetSize({4, 4, 4});
    auto* blend = peak->AddComponent<Music_BlendCollider>();
    blend->SetEventPath(kSnow);
    blend->SetParameterID("Snow_Altitude");
    blend->SetCollider(box);
    blend->SetBlendDistance(20);
    Begin();
    StepSeconds(kDecision);
    engine::GameObject* lead = Lead();
    MoveTo(lead, {c.x, 0, 0});
    EXPECT_NEAR(blend->blendAmount(), c.amount, 1e-4f);
    // The component's own amount and the value on the playing track are compared separately, so a
    // blend that is computed but not pushed is caught.
    EXPECT_NEAR(Parameter("Snow_Altitude"), c.amount, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Distances, MusicBlendTest,
                         ::testing::Values(BlendCase{"Inside", 0, 1}, BlendCase{"FiveMetresOut", 7, 0.75f},
                                           BlendCase{"ThirtyMetresOut", 32, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicTest, TheReturnToTheMenuZeroesEveryParameterAndStopsTheTrackAndTheGameSceneStartsItAgain) {
    TutorialDone();
    RegionScene(kSnow);
    // These are set before any track plays. Music keeps them per region, and the snow track must
    // carry its 0.5 once it starts.
    Music::UpdateBlendParameter("Snow_Altitude", 0.5f, kSnow);
    Music::UpdateBinaryParameter("Forest_Swamp", true, kForest);
    Music::UpdateBlendParameter("City_Mod", 0.5f, kCity);  // the mix lacks it: skipped at each push
    Begin();
    StepSeconds(kDecision);
    ASSERT_EQ(Playing(), kSnow);
    EXPECT_FLOAT_EQ(Parameter("Snow_Altitude"), 0.5f);

    // No frame is stepped before the checks that follow, so the stop and the zeroing must happen
    // within the Invoke itself.
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_FALSE(Music::running());
    EXPECT_EQ(Playing(), "");
    for (const Music::MusicRegion& region : Music::regions()) {
        for (const Music::MusicParameter& parameter : region.binaryParameters) EXPECT_EQ(parameter.value, 0);
        for (const Music::MusicParameter& parameter : region.blendParameters) EXPECT_EQ(parameter.value, 0);
    }
    StepSeconds(kDecision * 2);
    EXPECT_EQ(Playing(), "") << "no poll runs";

    Begin();
    StepSeconds(kDecision);
    EXPECT_EQ(Playing(), kSnow);
    // One record from before the menu and one from the restart: the track begins as a new
    // instance, the old one is not resumed.
    EXPECT_EQ(Audio::InstancesOf(kSnow).size(), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
