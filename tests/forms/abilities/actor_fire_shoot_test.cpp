#include "forms/abilities/actor_fire_shoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/attacks/actor_dodge.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/damage/flammable_enemy.h"
#include "combat/enemies/actor_enemy.h"
#include "content/heroes/hero_builder.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/asset_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "forms/abilities/actor_flame_boost.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_death_reset.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_teleport.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "story/activities/cutscenes.h"
#include "story/interaction/actor_button_prompt.h"
#include "story/missions/missions.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

// The fire form standing at `feet`, facing +z, with the siblings its gate reads. The stream volume
// is a 2 x 2 x 4 m box whose centre is 1 m up and 3 m ahead (it reaches from 1 m to 5 m ahead).
struct FirePlayer {
    veyran::content::Hero hero;
    Actor_FireShoot* fire = nullptr;
    InputSystem_Character* character = nullptr;
    Actor_ButtonPrompt* prompts = nullptr;
    Actor_HealthAndDeath* health = nullptr;
    Actor_Dodge* dodge = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_DeathReset* deathReset = nullptr;
    Actor_FlameBoost* flameBoost = nullptr;
    engine::GameObject* pitchRotator = nullptr;
};

class FireShootTest : public veyran::testing::RuntimeTest {
public:  // the case tables reach the player and the clock from outside
    using veyran::testing::RuntimeTest::StepFrames;
    using veyran::testing::RuntimeTest::StepSeconds;

    FireShootTest() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        lead = MakePlayer("Jory", {0, 0, 0});
        StepSeconds(0.6f);  // on the floor, and past the wait that follows the form's loading
    }

    FirePlayer MakePlayer(const std::string& name, const engine::Vector3& feet) {
        FirePlayer p;
        veyran::content::HeroOptions options;
        options.name = name;
        options.position = feet;
        options.player = false;
        options.camera = false;
        options.extra = [&](engine::GameObject& object, std::vector<ActorBehaviour*>& behaviours) {
            behaviours.insert(behaviours.begin(), object.AddComponent<Actor_Player>());
            const veyran::content::HeroInput input = veyran::content::AddHeroInput(object, false);
            p.character = input.character;
            behaviours.push_back(input.input);
            behaviours.push_back(p.prompts = object.AddComponent<Actor_ButtonPrompt>());
            behaviours.push_back(p.health = object.AddComponent<Actor_HealthAndDeath>());
            behaviours.push_back(p.dodge = object.AddComponent<Actor_Dodge>());
            behaviours.push_back(p.teleport = object.AddComponent<Actor_Teleport>());
            behaviours.push_back(p.deathReset = object.AddComponent<Actor_DeathReset>());
            behaviours.push_back(p.flameBoost = object.AddComponent<Actor_FlameBoost>());
            engine::GameObject* stream = engine::GameObject::Create(name + " Stream");
            stream->transform().SetParent(&object.transform(), false);
            stream->transform().SetLocalPosition({0, 1, 3});
            auto* box = stream->AddComponent<engine::BoxCollider>();
            box->SetSize({2, 2, 4});
            box->SetEnabled(false);  // only its shape is read
            p.pitchRotator = engine::GameObject::Create(name + " Pitch");
            p.pitchRotator->transform().SetParent(&object.transform(), false);
            behaviours.push_back(p.fire = object.AddComponent<Actor_FireShoot>());
            p.fire->SetOverlapBox(box);
            p.fire->SetCameraPitchRotator(p.pitchRotator);
            p.fire->SetPitchSpeed(90);
            p.fire->SetYawSpeed(90);
        };
        p.hero = veyran::content::BuildHero(options);
        return p;
    }

    // A 0.5 m crate on "Ground" resting on the floor at (x, z), or lifted to `y`.
    template <class T = Flammable>
    T* MakeCrate(const std::string& name, float x, float z, float y = 0.25f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition({x, y, z});
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        T* flammable = object->AddComponent<T>();
        flammable->SetBurnTime(20);
        flammable->SetButtonPromptOffset({0, 1, 0});
        return flammable;
    }

    void MakeWall(float z) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        wall->transform().SetPosition({0, 1.5f, z});
        wall->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 0.2f});
    }

    void Hold(FirePlayer& p) { p.character->alienAbility2.UpdateButton(true); }
    void Release(FirePlayer& p) { p.character->alienAbility2.UpdateButton(false); }
    void Tap(FirePlayer& p) {
        Hold(p);
        StepFrames(1);
        Release(p);
    }

    FirePlayer lead;
};

// ---- the stream's timing --------------------------------------------------------------------------

TEST_F(FireShootTest, ATapWindsUpThenFiresForHalfASecondAndTheStanceOutlastsItByHalfASecond) {
    EventRecorder prewarm(lead.fire->startPrewarmEvent());
    EventRecorder flames(lead.fire->startFireShootEvent());
    Tap(lead);
    EXPECT_TRUE(lead.fire->shooting());
    EXPECT_TRUE(lead.fire->actor()->gates().Holds(GateState::Shooting));
    EXPECT_TRUE(lead.fire->prewarming());
    EXPECT_EQ(prewarm.count(), 1u);
    ASSERT_NE(lead.fire->movementSource(), nullptr);
    EXPECT_EQ(lead.fire->movementSource()->priorityLevel(), MovementPriorityLevel::FireShoot);
    ASSERT_NE(lead.fire->cameraSource(), nullptr);
    EXPECT_EQ(lead.fire->cameraSource()->priorityLevel(), CameraPriorityLevel::FireShoot);

    StepSeconds(0.22f);
    EXPECT_EQ(flames.count(), 0u);
    StepSeconds(0.06f);
    EXPECT_FALSE(lead.fire->prewarming());
    EXPECT_EQ(flames.count(), 1u);
    StepSeconds(0.16f);  // 0.46 s in: released long ago, but still under the minimum
    EXPECT_TRUE(lead.fire->shooting());
    StepSeconds(0.08f);
    EXPECT_FALSE(lead.fire->shooting());
    EXPECT_FALSE(lead.fire->actor()->gates().Holds(GateState::Shooting));
    EXPECT_TRUE(lead.fire->actor()->gates().Holds(GateState::ShotFireRecently));  // for half a second
    EXPECT_EQ(lead.fire->cameraSource(), nullptr);

    StepSeconds(0.44f);
    EXPECT_NE(lead.fire->movementSource(), nullptr);  // he does not move off at once
    StepSeconds(0.1f);
    EXPECT_EQ(lead.fire->movementSource(), nullptr);
    EXPECT_EQ(lead.fire->rotationSource(), nullptr);
}

TEST_F(FireShootTest, HoldingFiresUntilReleaseAndTheNextStreamWaitsHalfASecond) {
    Hold(lead);
    StepSeconds(2);
    EXPECT_TRUE(lead.fire->shooting());
    EXPECT_EQ(lead.fire->timeSinceShooting(), 0);
    Release(lead);
    StepFrames(1);
    EXPECT_FALSE(lead.fire->shooting());

    Hold(lead);  // held again at once: refused until half a second has passed
    StepSeconds(0.46f);
    EXPECT_FALSE(lead.fire->shooting());
    StepSeconds(0.06f);
    EXPECT_TRUE(lead.fire->shooting());
}

TEST_F(FireShootTest, TheFirstStreamAfterTheFormLoadsWaitsHalfASecond) {
    FirePlayer second = MakePlayer("Dax", {5, 0, 0});
    StepFrames(1);  // its input sets start clean
    Hold(second);
    StepSeconds(0.4f);
    EXPECT_FALSE(second.fire->shooting());
    StepSeconds(0.1f);
    EXPECT_TRUE(second.fire->shooting());
}

TEST_F(FireShootTest, AMissionQuitOrFailStopsTheStream) {
    Hold(lead);
    StepSeconds(1);
    Missions::missionQuitEvent().Invoke(nullptr);
    EXPECT_FALSE(lead.fire->shooting());
    StepSeconds(0.6f);
    ASSERT_TRUE(lead.fire->shooting());  // still held: a new stream after the wait
    Missions::missionFailEvent().Invoke(nullptr);
    EXPECT_FALSE(lead.fire->shooting());
}

// ---- the gate -------------------------------------------------------------------------------------

struct GateCase {
    std::string name;
    std::function<void(FireShootTest&, FirePlayer&, bool on)> set;
};

class FireShootGateTest : public FireShootTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(FireShootGateTest, RefusesAStartAndStopsARunningStream) {
    const GateCase& gate = GetParam();
    gate.set(*this, lead, true);
    Hold(lead);
    StepSeconds(0.3f);
    EXPECT_FALSE(lead.fire->shooting());

    gate.set(*this, lead, false);
    StepSeconds(0.1f);
    ASSERT_TRUE(lead.fire->shooting());
    StepSeconds(1);
    gate.set(*this, lead, true);
    StepFrames(1);
    EXPECT_FALSE(lead.fire->shooting());
}

// The gate's set is checked state by state with every other gate's; these cases show it is asked,
// with states their owners really raise, and its own rule (airborne).
INSTANTIATE_TEST_SUITE_P(
    Gates, FireShootGateTest,
    ::testing::Values(
        // A real dash in place: the dodge itself says whether it dashes, frame by frame.
        GateCase{"Dodging",
                 [](FireShootTest& test, FirePlayer& p, bool on) {
                     if (on) {
                         p.dodge->SetDodge(0.4f, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
                         p.dodge->Dodge();
                     } else {
                         test.StepSeconds(0.15f);
                     }
                 }},
        // An enemy about keeps a dead player down: with none he gets up by himself.
        GateCase{"Dead",
                 [](FireShootTest&, FirePlayer& p, bool on) {
                     if (on) {
                         engine::CreationBatch batch(engine::Runtime::Current().world());
                         engine::GameObject* enemy = engine::GameObject::Create("Enemy");
                         enemy->AddComponent<Actor>()->SetActorBehaviours(
                             {enemy->AddComponent<Actor_Enemy>()});
                     }
                     veyran::testing::SetDead(*p.health, on);
                 }},
        GateCase{"InACutscene", [](FireShootTest&, FirePlayer&, bool on) { Cutscenes::SetInCutscene(on); }},
        GateCase{"Airborne",
                 [](FireShootTest& t, FirePlayer& p, bool on) {
                     if (on) {
                         p.hero.mover->Jump(8);
                         t.StepFrames(2);
                     } else {
                         t.StepSeconds(1.5f);  // back on the floor
                     }
                 }}),
    veyran::testing::CaseName());

// ---- burning --------------------------------------------------------------------------------------

TEST_F(FireShootTest, TheStreamLightsOnlyVisibleFlammablesInsideItsVolumeOnceTheWindUpIsOver) {
    Flammable* inside = MakeCrate("Inside", 0.5f, 2.5f);
    Flammable* behindWall = MakeCrate("Behind", -0.6f, 4.5f);
    Flammable* outside = MakeCrate("Outside", 3, 3);
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    wall->transform().SetPosition({-0.6f, 1, 3.5f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 2, 0.2f});
    StepFrames(1);

    Hold(lead);
    StepSeconds(0.2f);
    EXPECT_EQ(inside->flammableState(), FlammableState::Normal);  // winding up
    StepSeconds(0.1f);
    EXPECT_EQ(inside->flammableState(), FlammableState::OnFire);
    StepSeconds(1);
    EXPECT_EQ(behindWall->flammableState(), FlammableState::Normal);
    EXPECT_EQ(outside->flammableState(), FlammableState::Normal);
}

TEST_F(FireShootTest, OtherPlayersBurnOnlyWhilePlayersMayHurtEachOther) {
    FirePlayer other = MakePlayer("Dax", {0, 0, 3});
    StepFrames(1);
    const float full = other.health->currentHealth();
    Hold(lead);
    StepSeconds(1.25f);  // one second of flames after the wind-up
    EXPECT_FLOAT_EQ(other.health->currentHealth(), full);
    EXPECT_FLOAT_EQ(lead.health->currentHealth(), full);

    Multiplayer::SetFriendlyFire(true);
    StepSeconds(1);
    // At the lowest power one health a second; never his own.
    EXPECT_NEAR(other.health->currentHealth(), full - 1, 0.05f);
    EXPECT_FLOAT_EQ(lead.health->currentHealth(), full);
}

// ---- aiming ---------------------------------------------------------------------------------------

TEST_F(FireShootTest, TheStreamStartsTowardTheBestScoredVisibleFlammable) {
    Flammable* aside = MakeCrate("Aside", 2, 0.5f);  // nearer the point ahead, but far off the facing
    Flammable* ahead = MakeCrate("Ahead", 0.3f, 3);
    MakeCrate("Behind", 0, -4.5f);  // 5.5 m from the point ahead and straight behind: scores below 0
    StepFrames(1);
    EXPECT_EQ(lead.fire->FindTarget(), ahead);

    ahead->SetOnFire();  // burning: no longer a target
    EXPECT_EQ(lead.fire->FindTarget(), aside);
    aside->SetOnFire();
    EXPECT_EQ(lead.fire->FindTarget(), nullptr);
}

TEST_F(FireShootTest, AFlammableBehindAWallIsNoTarget) {
    Flammable* best = MakeCrate("Best", -1, 2);
    Flammable* farther = MakeCrate("Farther", 1, 3.5f);
    StepFrames(1);
    EXPECT_EQ(lead.fire->FindTarget(), best);
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    wall->transform().SetPosition({-0.5f, 1, 1});
    wall->AddComponent<engine::BoxCollider>()->SetSize({0.6f, 3, 0.2f});
    EXPECT_EQ(lead.fire->FindTarget(), farther);
}

TEST_F(FireShootTest, StartingTurnsTowardTheTargetAndPitchesUpToAHigherOne) {
    Flammable* high = MakeCrate("High", 3, 3, 3.5f);
    StepFrames(1);
    ASSERT_EQ(lead.fire->FindTarget(), high);
    Tap(lead);
    ASSERT_NE(lead.fire->rotationSource(), nullptr);
    EXPECT_NEAR(lead.fire->rotationSource()->rotation(), 45, 0.5f);
    // The crate sits 3.5 m above his feet, 4.24 m away on the ground: 50.5 degrees from the
    // vertical, so (50.5 - 90) x 0.9, upward.
    EXPECT_NEAR(lead.fire->targetPitchRotation(), (50.48f - 90) * 0.9f, 0.2f);
}

TEST_F(FireShootTest, TheAimPitchFollowsTheStickOnlyAfterTwoThirdsOfASecondAndStaysInItsRange) {
    Hold(lead);
    lead.character->moveAxis.SetAxisRaw({0, -1});  // down
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(lead.fire->targetPitchRotation(), 0);
    StepSeconds(2);
    EXPECT_FLOAT_EQ(lead.fire->targetPitchRotation(), Actor_FireShoot::kMaxPitch);
    lead.character->moveAxis.SetAxisRaw({0, 1});
    StepSeconds(3);
    EXPECT_FLOAT_EQ(lead.fire->targetPitchRotation(), Actor_FireShoot::kMinPitch);
    EXPECT_NEAR(lead.fire->currentPitchRotation(), Actor_FireShoot::kMinPitch, 0.5f);
    EXPECT_NEAR(lead.pitchRotator->transform().localEulerAngles().x,
                engine::math::Repeat(Actor_FireShoot::kMinPitch + 10, 360), 0.5f);

    Release(lead);
    lead.character->moveAxis.SetAxisRaw({0, 0});
    StepSeconds(1);  // back level once the stream is over
    EXPECT_FLOAT_EQ(lead.fire->targetPitchRotation(), 0);
    EXPECT_NEAR(lead.fire->currentPitchRotation(), 0, 0.5f);
}

TEST_F(FireShootTest, TheSideStickTurnsTheStreamOnceTheWindUpIsOver) {
    Hold(lead);
    lead.character->moveAxis.SetAxisRaw({1, 0});
    StepSeconds(0.2f);
    ASSERT_NE(lead.fire->rotationSource(), nullptr);
    EXPECT_FLOAT_EQ(lead.fire->rotationSource()->rotation(), 0);
    StepSeconds(1);
    // A second of 90 degrees a second at the highest sensitivity, less the frames of the wind-up.
    EXPECT_NEAR(lead.fire->rotationSource()->rotation(), 90 * (1.2f - 0.26f), 3);
    EXPECT_GT(lead.fire->turning(), 0.9f);
}

// ---- the prompt -----------------------------------------------------------------------------------

TEST_F(FireShootTest, ThePromptShowsOverAVisibleFlammableAndNeverOverABurningEnemy) {
    Flammable_Enemy* enemy = MakeCrate<Flammable_Enemy>("Enemy", -2, 1);
    StepFrames(1);
    EXPECT_EQ(lead.prompts->currentButtonPrompt(), nullptr);
    (void)enemy;

    MakeWall(3.5f);
    MakeCrate("Hidden", 0, 4.5f);
    StepFrames(1);
    EXPECT_EQ(lead.prompts->currentButtonPrompt(), nullptr);

    Flammable* crate = MakeCrate("Crate", 0.5f, 2.5f);  // inside the stream's reach
    StepFrames(1);
    ButtonPrompt* prompt = lead.prompts->currentButtonPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->buttonID(), "Character.AlienAbility2");
    EXPECT_EQ(prompt->priorityLevel(), ButtonPromptPriorityLevel::FireShoot);
    EXPECT_NEAR(glm::distance(prompt->position(), crate->transform().position() + engine::Vector3(0, 1, 0)),
                0, 1e-4f);

    Tap(lead);  // gone while the stream runs
    EXPECT_EQ(lead.prompts->currentButtonPrompt(), nullptr);
    StepSeconds(1.2f);  // the crate burns now, and the hidden one was not lit: nothing to prompt for
    EXPECT_EQ(crate->flammableState(), FlammableState::OnFire);
    EXPECT_EQ(lead.prompts->currentButtonPrompt(), nullptr);
}

TEST_F(FireShootTest, ThePromptGoesWhileTheGateIsShutAndComesBack) {
    MakeCrate("Crate", 0, 2);
    StepFrames(1);
    ASSERT_NE(lead.prompts->currentButtonPrompt(), nullptr);
    // A real dash in place: the dodge says frame by frame whether it dashes.
    lead.dodge->SetDodge(0.2f, 0, engine::AnimationCurve::Constant(0, 1, 1), 0, 0);
    lead.dodge->Dodge();
    StepFrames(1);
    EXPECT_EQ(lead.prompts->currentButtonPrompt(), nullptr);
    StepSeconds(0.25f);
    EXPECT_NE(lead.prompts->currentButtonPrompt(), nullptr);
}

}  // namespace
