/*
 * Flies a rig along a short path behind the credits and checks where it is, which way it faces and
 * which camera takes the flight's behaviour. Build makes the scenery, rig, path and controller;
 * MakeLead, when a test needs a lead player, is called before it so that the player is there when
 * the controller starts. The tests then step frames and compare the mover's transform with the
 * distance the controller reports. The parameterized test covers worlds in which no camera can
 * take the behaviour.
 */
#include "ui/frontend/credits_path_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/bezier_path.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/camera_behaviour.h"
#include "player/camera/legacy_rig_world.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"

namespace {

constexpr float kSpeed = 5;  // path units per game second

// A flight behind the credits: 10 m along +z, then 10 m along +x, with a camera behaviour and an
// enabler that starts hidden.
class CreditsPathControllerTest : public veyran::testing::RuntimeTest {
protected:
    void Build() {
        engine::CreationBatch batch(world());
        enabler = engine::GameObject::Create("Credits scenery");
        // Hidden at first so that finding it active later proves the controller switched it on.
        enabler->SetActive(false);
        mover = engine::GameObject::Create("Credits rig");
        auto* path = engine::GameObject::Create("Credits path")->AddComponent<engine::PathComponent>();
        path->SetPath(engine::BezierPath::Through({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}));
        behaviour = engine::GameObject::Create("Credits camera")->AddComponent<CameraBehaviour>();
        controller = engine::GameObject::Create("Credits flight")->AddComponent<CreditsPathController>();
        controller->SetEnabler(enabler);
        controller->SetMover(&mover->transform());
        controller->SetPathCreator(path);
        controller->SetSpeed(kSpeed);
        controller->SetCamBehav(behaviour);
    }
    // The lead player, with the older camera rig or without it.
    void MakeLead(bool withRig) {
        // The rig is kept only on this branch; without it the field stays null and the player has
        // no older camera to receive the behaviour.
        if (withRig) {
            camera_test::LegacyRig r = camera_test::MakeLegacyRig(world(), "Jory");
            r.actor->AddBehaviour(r.object->AddComponent<Actor_Player>());
            rig = r.rig;
            return;
        }
        engine::GameObject* object = engine::GameObject::Create("Jory");
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        actor->SetActorBehaviours({object->AddComponent<Actor_Player>()});
    }
    engine::Vector3 Forward() const { return mover->transform().rotation() * engine::math::Forward(); }

    engine::GameObject* enabler = nullptr;
    engine::GameObject* mover = nullptr;
    CameraBehaviour* behaviour = nullptr;
    CreditsPathController* controller = nullptr;
    Actor_Camera* rig = nullptr;
};

TEST_F(CreditsPathControllerTest, TheRigTrailsItsPointOfThePathAndHoldsAtTheEndFacingAlongIt) {
    Build();
    StepFrames(1);
    EXPECT_TRUE(enabler->activeSelf());
    StepSeconds(1);
    const float travelled = controller->distance();
    // The flight is built before the first frame, so the distance equals the speed times all the
    // game time since the runtime began.
    EXPECT_NEAR(travelled, kSpeed * engine::Time::time(), 1e-3f);
    // Easing a sixteenth-per-second fraction of the gap leaves it a steady step behind.
    const float f = kFrame * CreditsPathController::kFollowRate;
    // In the steady state each frame widens the gap by one step s and then closes the fraction f
    // of it, so gap = (gap + s) * (1 - f), which gives s * (1 - f) / f. Here s is 5 * 0.02 = 0.1;
    // an f of one half would leave the rig 0.1 behind.
    const float lag = kSpeed * kFrame * (1 - f) / f;
    // After one second the flight is about 5 m along, still on the first leg, so only z has grown
    // and the rig faces along +z.
    EXPECT_NEAR(mover->transform().position().z, travelled - lag, 0.02f);
    EXPECT_NEAR(mover->transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(Forward().z, 1, 1e-3f);

    StepSeconds(9);  // 50 m: far past the path's 20
    // The distance goes on counting past the end of the path; it is the rig's place that stops at
    // the last point.
    EXPECT_GT(controller->distance(), 45);
    const engine::Vector3 at = mover->transform().position();
    EXPECT_NEAR(at.x, 10, 1e-3f);
    EXPECT_NEAR(at.z, 10, 1e-3f);
    EXPECT_NEAR(Forward().x, 1, 1e-3f) << "still along the last stretch, not turned back";
    EXPECT_NEAR(Forward().y, 0, 1e-3f);
}

TEST_F(CreditsPathControllerTest, FrozenGameTimeHoldsTheFlight) {
    Build();
    StepSeconds(1);
    const float travelled = controller->distance();
    // Frames still run at a time scale of zero, so this shows that the flight follows game time
    // and not the number of frames.
    engine::Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(controller->distance(), travelled);
}

TEST_F(CreditsPathControllerTest, TheLeadPlayersOlderRigTakesTheCameraBehaviour) {
    MakeLead(true);
    Build();
    StepFrames(1);
    ASSERT_NE(rig, nullptr);
    // The link is checked from both sides: the rig lists the behaviour, and the behaviour names
    // the rig as its camera.
    EXPECT_TRUE(rig->HasCameraBehaviour(behaviour));
    EXPECT_EQ(behaviour->camera(), rig);
}

struct NoCameraCase {
    std::string name;
    bool lead;  // a lead player without the older rig, or nobody at all
};
using veyran::testing::PrintTo;

class CreditsPathWithoutCameraTest : public CreditsPathControllerTest,
                                     public ::testing::WithParamInterface<NoCameraCase> {};

TEST_P(CreditsPathWithoutCameraTest, TheRigStillFliesAndNothingIsReported) {
    if (GetParam().lead) MakeLead(false);
    Build();
    StepSeconds(1);
    // Confirms that the world matches the case before the rest is judged: a lead player exists
    // exactly when one was made.
    EXPECT_EQ(Actor_Player::leadPlayer() != nullptr, GetParam().lead);
    EXPECT_TRUE(enabler->activeSelf());
    EXPECT_EQ(behaviour->camera(), nullptr);
    // One second at speed 5 gives about 5 m, and the rig trails that slightly, hence a bound of 4.
    EXPECT_GT(mover->transform().position().z, 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(Credits, CreditsPathWithoutCameraTest,
                         ::testing::Values(NoCameraCase{"LeadWithoutTheOlderRig", true},
                                           NoCameraCase{"NoLeadPlayer", false}),
                         veyran::testing::CaseName());

}  // namespace
