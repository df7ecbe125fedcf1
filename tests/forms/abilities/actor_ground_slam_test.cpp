/*
 * Drives the slam ability from target to landing in a simulated world. A trigger volume around a
 * spot hands that spot to the ability as its hovered target; a press in the air copies it into the
 * current target and starts an overriding movement request that flies the player there. Landing
 * marks the spot slammed, destroys its crate if it has one, ends the request and bounces him up.
 * Further tests cut the flight short and check what remains, and the last follows the HUD marker
 * that projects the hovered spot onto a canvas.
 */
#include "forms/abilities/actor_ground_slam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ability_world.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "forms/abilities/hud_ground_slam.h"
#include "forms/ability_objects/ground_slammable.h"
#include "forms/ability_objects/trigger_object_ground_slammable.h"
#include "player/movement/custom_character_controller.h"
#include "support/printers.h"
#include "ui/hud/hud.h"

namespace {

using ::testing::Contains;
using ::testing::Not;

// The strong form, which carries the slam, beside a spot 3 m ahead on the floor: its volume is a
// 4 x 10 x 4 m box standing on it. An armed spot has a crate on it for the slam to destroy.
class GroundSlamTest : public ability_test::AbilityWorld {
public:
    // The form switch comes first, since the ability looked up next belongs to that form. Tests
    // that leave the form judge the result by the trigger, the held tags or the spot, not by this
    // pointer.
    GroundSlamTest() {
        Become("Brawnox");
        slam = Ability<Actor_GroundSlam>();
    }

    // Leaves the newest volume's trigger in `trigger` and, for an armed spot, its crate in
    // `crate`, so a second call in one test would lose hold of the first pair. The batch lasts
    // until the method returns, by which time crate, spot and volume are wired together.
    GroundSlammable* MakeSpot(const engine::Vector3& at, bool armed) {
        engine::CreationBatch batch(world());
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        spot->transform().SetPosition(at);
        auto* slammable = spot->AddComponent<GroundSlammable>();
        if (armed) {
            crate = engine::GameObject::Create("Crate");
            crate->SetLayer(engine::LayerMask::NameToLayer("Ground"));
            crate->transform().SetPosition(at + engine::Vector3(0, 0.25f, 0));
            crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
            slammable->SetDestroyObject(crate);
        }
        engine::GameObject* volume = engine::GameObject::Create("Spot Volume");
        volume->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        // Raised by half its height, the box stands on the spot: one at z = 1.5 covers z from -0.5
        // to 3.5, and its 10 m of height keep a hopping player inside.
        volume->transform().SetPosition(at + engine::Vector3(0, 5, 0));
        auto* box = volume->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4, 10, 4});
        trigger = volume->AddComponent<TriggerObject_GroundSlammable>();
        trigger->SetGroundSlammable(slammable);
        return slammable;
    }

    // Thrown up where he stands (a jump without the movement control), and a few frames into it.
    void Hop(float speed = 8) {
        hero.mover->Jump(speed);
        StepFrames(5);
    }

    Actor_GroundSlam* slam = nullptr;
    TriggerObject_GroundSlammable* trigger = nullptr;
    engine::GameObject* crate = nullptr;
};

TEST_F(GroundSlamTest, InTheAirTheButtonFliesHimOntoTheSpotAtFifteenMetresASecondAndBouncesHimUp) {
    GroundSlammable* spot = MakeSpot({0, 0, 1.5f}, true);
    StepFrames(2);
    ASSERT_EQ(slam->hoverSlammable(), spot);
    Hop();
    const engine::Vector3 start = hero.position();
    Ability2();
    ASSERT_TRUE(slam->slamming());
    EXPECT_EQ(slam->currentSlammable(), spot);
    ASSERT_NE(slam->movementSource(), nullptr);
    EXPECT_EQ(slam->movementSource()->priorityLevel(), MovementPriorityLevel::GroundSlam);
    EXPECT_EQ(slam->movementSource()->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(slam->movementSource()->tag(), Actor_GroundSlam::kTag);

    // The straight line from where he pressed, so the hop's height counts too: 1 m up and 1.5 m
    // away is 1.8 m, or 0.12 s at 15 m/s. The two steps below then look 0.05 s before and 0.05 s
    // after the landing.
    const float flight = glm::distance(start, spot->transform().position()) / Actor_GroundSlam::kSlamSpeed;
    // Tells whether the crate still exists, which the raw pointer cannot do once the crate is
    // destroyed.
    const engine::Ref<engine::GameObject> crateLeft(crate);
    StepSeconds(flight - 0.05f);
    EXPECT_FALSE(spot->slammed());
    EXPECT_TRUE(crateLeft.Get());
    StepSeconds(0.1f);
    EXPECT_TRUE(spot->slammed());
    EXPECT_FALSE(slam->slamming());
    EXPECT_EQ(slam->movementSource(), nullptr);
    EXPECT_EQ(slam->currentSlammable(), nullptr);
    // A positive fall speed means rising. It is read just after the landing, before gravity has
    // taken much of the bounce.
    EXPECT_GT(hero.controller->fallSpeed(), 7);  // the bounce
    StepFrames(1);
    EXPECT_FALSE(crateLeft.Get());

    // A slammed spot is done: once he has left its volume it no longer takes him.
    trigger->ResetTrigger(hero.actor);
    // He is still above the spot, inside its volume, so these frames give the trigger a chance to
    // take him again.
    StepFrames(2);
    EXPECT_FALSE(trigger->HasTriggeredFor(hero.actor));
    EXPECT_EQ(slam->hoverSlammable(), nullptr);
}

TEST_F(GroundSlamTest, AnUnarmedSpotIsSlammedWithNothingToDestroy) {
    GroundSlammable* spot = MakeSpot({0, 0, 1}, false);
    StepFrames(2);
    Hop();
    Ability2();
    // Longer than the flight, yet short enough that he is still rising from the bounce.
    StepSeconds(0.5f);
    EXPECT_TRUE(spot->slammed());
    EXPECT_FALSE(slam->slamming());
    EXPECT_GT(hero.controller->fallSpeed(), 0);
}

TEST_F(GroundSlamTest, OnTheGroundTheButtonDoesNothing) {
    GroundSlammable* spot = MakeSpot({0, 0, 1}, true);
    StepFrames(2);
    // With the spot hovered, a refusal below can only come from his standing on the ground, not
    // from a lack of target.
    ASSERT_EQ(slam->hoverSlammable(), spot);
    Ability2();
    EXPECT_FALSE(slam->slamming());
    EXPECT_FALSE(slam->CanGroundSlam());
    StepSeconds(0.5f);
    EXPECT_FALSE(spot->slammed());
}

TEST_F(GroundSlamTest, LeavingTheVolumeInFlightClearsTheHoverButNotTheSlam) {
    GroundSlammable* spot = MakeSpot({0, 0, 1.5f}, true);
    StepFrames(2);
    Hop(4);
    Ability2();
    ASSERT_TRUE(slam->slamming());
    trigger->ResetTrigger(hero.actor);  // as leaving it does
    EXPECT_EQ(slam->hoverSlammable(), nullptr);
    // The flight keeps the target it took at the press, so losing the hover does not end it.
    EXPECT_TRUE(slam->slamming());
    StepSeconds(0.5f);
    EXPECT_TRUE(spot->slammed());
}

TEST_F(GroundSlamTest, OnlyAnActorThatCanSlamIsTakenByTheVolume) {
    // Changed before the spot exists, so its volume never meets the strong form.
    Become("Cinderjaw");
    MakeSpot({0, 0, 1}, true);
    StepFrames(2);
    EXPECT_FALSE(trigger->HasTriggeredFor(hero.actor));
}

// ---- the end of the form ----------------------------------------------------------------------------

struct EndCase {
    std::string name;
    std::function<void(GroundSlamTest&)> end;
};

class GroundSlamEndTest : public GroundSlamTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(GroundSlamEndTest, MidFlightLeavesNoRequestAndTheSpotAsItWas) {
    GroundSlammable* spot = MakeSpot({0, 0, 2}, true);
    StepFrames(2);
    Hop(4);
    Ability2();
    ASSERT_TRUE(slam->slamming());
    // The spot is at least 2 m away, over 0.13 s of flight, so the end comes well before the
    // landing.
    GetParam().end(*this);
    EXPECT_THAT(HeldTags(), Not(Contains(Actor_GroundSlam::kTag)));
    // Far longer than the rest of the flight: a slam still running would have reached the spot by
    // now.
    StepSeconds(0.5f);
    EXPECT_FALSE(spot->slammed());
    EXPECT_TRUE(engine::Ref<engine::GameObject>(crate).Get());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, GroundSlamEndTest,
    ::testing::Values(EndCase{"FormSwitchedAway", [](GroundSlamTest& t) { t.Become("Jory"); }},
                      EndCase{"BehaviourRemoved",
                              [](GroundSlamTest& t) { t.hero.actor->RemoveBehaviour(t.slam); }}),
    veyran::testing::CaseName());

// ---- the marker -------------------------------------------------------------------------------------

TEST_F(GroundSlamTest, TheMarkerShowsOverTheHoveredSpotClampedToTheMiddleOfTheCanvas) {
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>();
    canvas->SetAnchorMax({0, 0});
    // Makes the canvas 1000 x 600, so the 40 per cent limits checked below are 400 across and 240
    // up or down.
    canvas->SetOffsetMax({1000, 600});
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<engine::RectTransform>();
    HUD* hud = nullptr;
    {
        // The inner scope closes the batch before the first frame, with marker, canvas and actor
        // already set.
        engine::CreationBatch batch(world());
        engine::GameObject* hudObject = engine::GameObject::Create("HUD");
        hud = hudObject->AddComponent<HUD>();
        engine::GameObject* element = engine::GameObject::Create("Slam");
        element->transform().SetParent(&hudObject->transform(), false);
        auto* widget = element->AddComponent<HUD_GroundSlam>();
        widget->SetMarker(marker);
        widget->SetCanvas(canvas);
        hud->SetCurrentActor(hero.actor);  // it projects with his camera
    }
    StepFrames(2);
    const engine::Camera* camera = hud->currentCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(marker->gameObject().activeSelf());  // nothing hovered

    GroundSlammable* near = MakeSpot({0.5f, 0, 1}, true);
    StepFrames(2);
    ASSERT_EQ(slam->hoverSlammable(), near);
    const engine::Vector3 viewport = camera->WorldToViewportPoint(near->transform().position());
    EXPECT_TRUE(marker->gameObject().activeSelf());
    // Viewport coordinates run from 0 to 1 from a corner, while the marker is placed from the
    // middle: 0.75 gives 750 - 500 = 250, and 0.95 gives 450, held at 400.
    EXPECT_NEAR(marker->anchoredPosition().x, std::clamp(viewport.x * 1000 - 500, -400.0f, 400.0f), 0.5f);
    // Right below the camera, at his feet: out of view under its bottom edge, so held 40 per cent down.
    EXPECT_LT(viewport.y, 0.1f);
    EXPECT_NEAR(marker->anchoredPosition().y, -240, 0.5f);

    // Far to the side, in front of the camera but out of its view: held at 40 per cent.
    near->transform().SetPosition({60, 0, 1});
    // Only the spot has moved. Its volume is a separate object that stays around the player, so
    // the spot remains hovered.
    StepFrames(1);
    EXPECT_TRUE(marker->gameObject().activeSelf());
    EXPECT_NEAR(marker->anchoredPosition().x, 400, 0.5f);
    // Behind the camera: hidden.
    near->transform().SetPosition({0, 0, -10});
    // A point behind the camera still projects to some position, so clamping alone would leave a
    // misleading marker on screen.
    StepFrames(1);
    EXPECT_FALSE(marker->gameObject().activeSelf());
}

}  // namespace
