#include "player/camera/actor_image_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/render/camera.h"
#include "engine/render/post_process_profile.h"
#include "engine/runtime/runtime.h"
#include "forms/abilities/actor_super_speed.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_zipwing_movement_control.h"
#include "player/movement/character_world.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "ui/options/settings.h"

namespace {

using Tier = Actor_SuperSpeed::SuperSpeedState;

// Speed-form players with a camera rig and image effects that share one normal-world profile and
// one void profile, as the players of one game do.
class ImageEffectsTest : public movement_test::CharacterWorld {
protected:
    struct Player {
        veyran::content::Hero hero;
        InputSystem_Character* character = nullptr;
        Actor_SuperSpeed* superSpeed = nullptr;
        Actor_Conversation* conversation = nullptr;
        Actor_ImageEffects* effects = nullptr;
    };

    // On: holds his ability 1 until super speed begins (standing), then pushes his stick forward.
    // Off: lets go of both.
    void SuperSpeed(const Player& p, bool on) {
        if (!on) {
            p.character->alienAbility1.UpdateButton(false);
            p.character->moveAxis.SetAxisRaw({0, 0});
            return;
        }
        p.character->alienAbility1.UpdateButton(true);
        StepFrames(1);
        p.character->alienAbility1.UpdateButton(true);  // held on, past its down edge
        ASSERT_GT(StepUntil([&] { return p.superSpeed->superSpeedState() == Tier::Tier1; }, 30), 0);
        p.character->moveAxis.SetAxisRaw({0, 1});
    }

    void SetUp() override {
        Floor();
        profile = engine::Assets::Create<engine::PostProcessProfile>("World");
        profile->AddSettings<engine::ColorGrading>();
        profile->AddSettings<engine::LensDistortion>();
        voidProfile = engine::Assets::Create<engine::PostProcessProfile>("Void");
        voidProfile->AddSettings<engine::ColorGrading>();
        voidProfile->AddSettings<engine::LensDistortion>();
        gradingOnly = engine::Assets::Create<engine::PostProcessProfile>("Grading only");
        gradingOnly->AddSettings<engine::ColorGrading>();
        distortionOnly = engine::Assets::Create<engine::PostProcessProfile>("Distortion only");
        distortionOnly->AddSettings<engine::LensDistortion>();
    }
    void TearDown() override { runtime.reset(); }

    Player MakePlayer(const std::string& name, const engine::Vector3& feet) {
        Player p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;  // no polled input: the tests write the stick
        options.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            auto* player = object.AddComponent<Actor_Player>();
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(object, false);
            p.character = sets.character;
            p.superSpeed = object.AddComponent<Actor_SuperSpeed>();
            auto* control = object.AddComponent<Actor_ZipwingMovementControl>();
            control->OverrideYawRotator(&engine::GameObject::Create(name + " Heading")->transform());
            p.conversation = object.AddComponent<Actor_Conversation>();
            p.effects = object.AddComponent<Actor_ImageEffects>();
            p.effects->SetProfiles({profile, gradingOnly});
            p.effects->SetVoidProfiles({voidProfile, distortionOnly});
            list.insert(list.end(), {player, sets.input, p.superSpeed, control, p.conversation, p.effects});
        };
        p.hero = veyran::content::BuildHero(options);
        return p;
    }

    // The profiles' distortion as each camera saw it when it was about to draw (after the image
    // effects wrote it), one entry per render.
    void Watch(const Player& player, std::vector<float>& seen) {
        engine::Camera* camera = player.hero.cameraRig->camera();
        camera->preRender().Add(nullptr, [this, &seen](engine::Camera&) {
            seen.push_back(profile->GetSetting<engine::LensDistortion>()->intensity);
            EXPECT_EQ(voidProfile->GetSetting<engine::LensDistortion>()->intensity, seen.back());
            EXPECT_EQ(distortionOnly->GetSetting<engine::LensDistortion>()->intensity, seen.back());
        });
    }

    engine::PostProcessProfile* profile = nullptr;
    engine::PostProcessProfile* voidProfile = nullptr;
    engine::PostProcessProfile* gradingOnly = nullptr;
    engine::PostProcessProfile* distortionOnly = nullptr;
};

struct BrightnessCase {
    int brightness;
    float exposure;      // of the normal world's profiles
    float voidExposure;  // of the void zone's
    int writtenBack;
};

class BrightnessTest : public ImageEffectsTest, public ::testing::WithParamInterface<BrightnessCase> {};

TEST_P(BrightnessTest, TheBrightnessOptionBecomesEachListsExposureAndIsClampedAfterwards) {
    const BrightnessCase& c = GetParam();
    MakePlayer("Jory", {0, 0, 0});
    Settings::SetBrightness(c.brightness);
    StepFrames(1);
    EXPECT_NEAR(profile->GetSetting<engine::ColorGrading>()->postExposure, c.exposure, 1e-5f);
    EXPECT_NEAR(gradingOnly->GetSetting<engine::ColorGrading>()->postExposure, c.exposure, 1e-5f);
    EXPECT_NEAR(voidProfile->GetSetting<engine::ColorGrading>()->postExposure, c.voidExposure, 1e-5f);
    EXPECT_EQ(Settings::brightness(), c.writtenBack);

    // From the next frame on the clamped value is what shows.
    StepFrames(1);
    const float clamped = static_cast<float>(c.writtenBack);
    const float expected = clamped < 5 ? -0.75f + clamped / 4 * 0.75f : (clamped - 4) / 5;
    EXPECT_NEAR(profile->GetSetting<engine::ColorGrading>()->postExposure, expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Options, BrightnessTest,
                         ::testing::Values(BrightnessCase{4, 0, 0, 4}, BrightnessCase{0, -0.75f, -0.25f, 0},
                                           BrightnessCase{9, 1, 0.5f, 9}, BrightnessCase{7, 0.6f, 0.3f, 7},
                                           BrightnessCase{2, -0.375f, -0.125f, 2},
                                           // Outside the option's range: shown for one frame, then clamped.
                                           BrightnessCase{12, 1.6f, 0.8f, 10},
                                           BrightnessCase{10, 1.2f, 0.6f, 10},
                                           BrightnessCase{-2, -1.125f, -0.375f, 0}));

TEST_F(ImageEffectsTest, SuperSpeedPullsTheDistortionInAndItEasesBackWhenGameplayStops) {
    const Player jory = MakePlayer("Jory", {0, 0, 0});
    std::vector<float> seen;
    Watch(jory, seen);
    StepFrames(2);
    EXPECT_FALSE(jory.effects->LensDistortionActive()) << "not running";
    EXPECT_EQ(jory.effects->lensDistortion(), 0);

    SuperSpeed(jory, true);
    StepFrames(3);
    ASSERT_TRUE(jory.effects->LensDistortionActive());
    // Rate 20 per second toward -30: each 0.02 s frame closes 0.4 of the way.
    float before = jory.effects->lensDistortion();
    StepFrames(1);
    EXPECT_NEAR(jory.effects->lensDistortion(), before + (-30 - before) * 0.4f, 1e-4f);
    StepSeconds(0.5f);
    EXPECT_NEAR(jory.effects->lensDistortion(), -30, 1e-3f);
    EXPECT_NEAR(seen.back(), -30, 1e-3f) << "written just before the camera drew";

    // A gameplay-stopping conversation ends it at once; it eases back at rate 5 (0.1 of the way).
    veyran::testing::SetConversing(*jory.conversation, true);
    EXPECT_FALSE(jory.effects->LensDistortionActive());
    StepFrames(1);
    before = jory.effects->lensDistortion();
    StepFrames(1);
    EXPECT_NEAR(jory.effects->lensDistortion(), before * 0.9f, 1e-4f);
    EXPECT_EQ(seen.back(), jory.effects->lensDistortion());

    // And again after the conversation, which ended the run: charged anew, super speed pulls it in a
    // second time.
    veyran::testing::SetConversing(*jory.conversation, false);
    SuperSpeed(jory, true);
    StepSeconds(0.5f);
    EXPECT_NEAR(jory.effects->lensDistortion(), -30, 1e-3f);
    SuperSpeed(jory, false);
    StepSeconds(3);
    EXPECT_NEAR(jory.effects->lensDistortion(), 0, 1e-2f);
}

TEST_F(ImageEffectsTest, InTwoPlayerModeEachCameraDrawsWithTheOtherPlayersDistortion) {
    const Player lead = MakePlayer("Jory", {0, 0, 0});
    const Player second = MakePlayer("Dax", {3, 0, 0});
    std::vector<float> leadSaw, secondSaw;
    Watch(lead, leadSaw);
    Watch(second, secondSaw);
    StepFrames(2);
    SuperSpeed(lead, true);
    StepSeconds(0.5f);
    ASSERT_NEAR(lead.effects->lensDistortion(), -30, 1e-3f);
    ASSERT_EQ(second.effects->lensDistortion(), 0);

    // Without the mode the screen is the lead's alone, and his camera writes his own distortion.
    ASSERT_FALSE(leadSaw.empty());
    EXPECT_NEAR(leadSaw.back(), -30, 1e-3f);
    EXPECT_TRUE(secondSaw.empty()) << "the second camera is off on a single screen";

    Multiplayer::BeginMultiplayer();
    StepFrames(1);
    ASSERT_FALSE(secondSaw.empty());
    EXPECT_EQ(leadSaw.back(), 0) << "the lead's camera draws with the second player's";
    EXPECT_NEAR(secondSaw.back(), -30, 1e-3f) << "the second's camera draws with the lead's";
    // And the other way round once the second player runs and the lead stops.
    SuperSpeed(lead, false);
    SuperSpeed(second, true);
    StepSeconds(3);
    EXPECT_NEAR(leadSaw.back(), -30, 1e-3f);
    EXPECT_NEAR(secondSaw.back(), 0, 1e-2f);

    Multiplayer::EndMultiplayer();
    const size_t secondRenders = secondSaw.size();
    StepFrames(1);
    EXPECT_NEAR(leadSaw.back(), 0, 1e-2f) << "his own again";
    EXPECT_EQ(secondSaw.size(), secondRenders);
}

}  // namespace
