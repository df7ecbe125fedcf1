#include "player/traversal/actor_ledge_grab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/heroes/hero_builder.h"
#include "engine/physics/character_controller.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/movement/actor_movement_old.h"
#include "player/movement/character_world.h"
#include "player/traversal/actor_free_running.h"
#include "player/traversal/free_run_element.h"
#include "support/event_recorder.h"
#include "support/gameplay_states.h"
#include "support/printers.h"

namespace {

using engine::Vector3;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

constexpr float kWallFace = 0.5f;  // z of the wall's face toward the hero
constexpr float kWallTop = 2;      // y of its top
// Feet height to build the hero at: once his input is up he is low enough for the lower caster to
// meet the face below the top, and the upper one to pass above it.
constexpr float kCatchHeight = 0.65f;

struct GrabberOptions {
    bool capsuleController = true;
    bool olderMover = false;
};

// The hero (custom controller and mover) with input, free running, the platform's capsule
// controller the hop moves him through, and the ledge grab with its three casters on a yaw pivot
// that follows the hero. The ledge is a box in front of him (+z) whose face is at z 0.5 and whose
// top is at y 2; there is no floor unless a test lays one.
class LedgeGrabTest : public movement_test::CharacterWorld {
protected:
    void Build(const Vector3& feet, const GrabberOptions& options = {}) {
        veyran::content::HeroOptions hero;
        hero.name = "Climber";
        hero.position = feet;
        hero.player = false;
        hero.camera = false;
        hero.forms = false;
        hero.extra = [&](engine::GameObject& o, std::vector<ActorBehaviour*>& list) {
            const veyran::content::HeroInput sets = veyran::content::AddHeroInput(o, false);
            character = sets.character;
            list.push_back(sets.input);
            if (options.capsuleController) {
                capsule = o.AddComponent<engine::CharacterController>();
                capsule->SetRadius(kRadius);
                capsule->SetHeight(kHeight);
                capsule->SetCenter({0, kHeight / 2, 0});
            }
            if (options.olderMover) {
                list.push_back(older = o.AddComponent<Actor_MovementOld>());
                older->SetCharacterController(capsule);
            }
            list.push_back(freeRunning = o.AddComponent<Actor_FreeRunning>());
            engine::GameObject* pivot = Child(o, "Yaw Rotator", {0, 0, 0}, {1, 1, 1});
            engine::GameObject* upper = Child(*pivot, "Upper Caster", {0, 2.2f, 0}, {0.4f, 0.2f, 0.1f});
            engine::GameObject* lower = Child(*pivot, "Lower Caster", {0, 1.2f, 0}, {0.4f, 0.2f, 0.1f});
            engine::GameObject* down = Child(*pivot, "Downward Caster", {0, 2.6f, 0.7f}, {0.3f, 0.1f, 0.3f});
            ledge = o.AddComponent<Actor_LedgeGrab>();
            ledge->SetYawRotator(&pivot->transform(), &o.transform());
            ledge->SetCasters({&upper->transform(), 0.6f}, {&lower->transform(), 0.6f},
                              {&down->transform(), 1.5f});
            engine::AnimationCurve bump;
            bump.AddKey({0, 0});
            bump.AddKey({0.5f, 0.4f});
            bump.AddKey({1, 0});
            ledge->SetHopUpCurve(bump);
            list.push_back(ledge);
        };
        h = veyran::content::BuildHero(hero);
        StepFrames(3);  // the action sets start, clearing themselves
    }

    static engine::GameObject* Child(engine::GameObject& parent, const std::string& name,
                                     const Vector3& local, const Vector3& scale) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        child->transform().SetLocalPosition(local);
        child->transform().SetLocalScale(scale);
        return child;
    }

    void Wall(float top = kWallTop) { Box("Ledge", {0, top - 1, kWallFace + 2.5f}, {4, 2, 5}); }
    void Stick(float forward) { character->moveAxis.SetAxisRaw({0, forward}); }
    // Steps until a grab starts; the frames it took, or -1.
    int UntilGrab(int limit = 100) {
        return StepUntil([&] { return ledge->grabbing(); }, limit);
    }
    size_t Held() { return h.mover->movementGroup().movementSources().size(); }  // no stick control here

    veyran::content::Hero h;
    InputSystem_Character* character = nullptr;
    engine::CharacterController* capsule = nullptr;
    Actor_MovementOld* older = nullptr;
    Actor_FreeRunning* freeRunning = nullptr;
    Actor_LedgeGrab* ledge = nullptr;
};

// ---- the catch and the hop -----------------------------------------------------------------------

TEST_F(LedgeGrabTest, FallingPastALedgeWithTheStickPushedCatchesItAndHopsOnTopInAThirdOfASecond) {
    Wall();
    Build({0, kCatchHeight, 0});
    EventRecorder grabbed(ledge->ledgeGrabEvent());
    EventRecorder hopped(ledge->hopUpEvent());
    EventRecorder landed(ledge->landEvent());
    EventRecorder aligned(h.mover->alignYawInputEvent());
    Stick(1);
    ASSERT_GT(UntilGrab(), 0);
    EXPECT_EQ(grabbed.count(), 1u);
    EXPECT_EQ(hopped.count(), 1u);
    EXPECT_NEAR(ledge->grabNormal().z, -1, 1e-3);
    EXPECT_NEAR(ledge->landPoint().z, kWallFace + 1, 0.05);  // a metre beyond the face
    EXPECT_NEAR(ledge->landPoint().y, kWallTop - 0.05f, 0.01);
    ASSERT_NE(ledge->movementSource(), nullptr);
    EXPECT_EQ(ledge->movementSource()->priorityLevel(), MovementPriorityLevel::LedgeGrab);
    EXPECT_EQ(ledge->movementSource()->motionType(), MovementSource::MotionType::Override);
    EXPECT_EQ(ledge->movementSource()->tag(), "Ledge grab");
    EXPECT_EQ(ledge->rotationSource()->priorityLevel(), RotationPriorityLevel::LedgeGrab);
    EXPECT_NEAR(engine::math::DeltaAngle(ledge->rotationSource()->rotation(), 0), 0, 1e-3);  // into the wall
    EXPECT_EQ(Held(), 1u);
    EXPECT_TRUE(ledge->actor()->gates().Holds(GateState::LedgeGrabbing));

    // Half way the body is half way along the line, lifted by the curve.
    StepFrames(7);  // hop time 0.48
    const Vector3 grab = ledge->grabPoint();
    const Vector3 mid = grab + (ledge->landPoint() - grab) * 0.48f;
    EXPECT_NEAR(h.position().z, mid.z, 1e-3);
    EXPECT_GT(h.position().y, mid.y + 0.3f);
    EXPECT_EQ(landed.count(), 0u);

    const int rest = StepUntil([&] { return !ledge->grabbing(); });
    EXPECT_EQ(rest, 10);  // 17 steps of hop time 0.06 each, then the step that finishes
    EXPECT_EQ(landed.count(), 1u);
    EXPECT_EQ(ledge->movementSource(), nullptr);
    EXPECT_EQ(ledge->rotationSource(), nullptr);
    EXPECT_EQ(Held(), 0u);
    ASSERT_EQ(aligned.count(), 1u);
    EXPECT_NEAR(engine::math::DeltaAngle(aligned.last(), 0), 0, 1e-3);
    EXPECT_FLOAT_EQ(h.controller->fallSpeed(), 0);

    StepSeconds(0.5f);  // standing on the top, no grab again
    EXPECT_NEAR(h.position().y, kWallTop, 0.1);
    EXPECT_GT(h.position().z, kWallFace + 0.5f);
    EXPECT_EQ(grabbed.count(), 1u);
    EXPECT_EQ(landed.count(), 1u);
}

TEST_F(LedgeGrabTest, TheGrabsListenersAlreadyReadWhereThisHopStartsAndEnds) {
    Wall();
    Build({0, kCatchHeight, 0});
    std::vector<Vector3> heard;  // grab point, land point, the body, at each grab
    ledge->ledgeGrabEvent().AddListener(Actor_LedgeGrab::LedgeEvent::Listener(ledge, [&] {
        heard.insert(heard.end(), {ledge->grabPoint(), ledge->landPoint(), h.position()});
    }));
    for (int grab = 0; grab < 2; ++grab) {  // the second grab must not report the first one's start
        if (grab == 1) {
            StepUntil([&] { return !ledge->grabbing(); });
            Stick(0);
            h.object->transform().SetPosition({1, kCatchHeight - 0.3f, 0});
            StepFrames(2);
        }
        Stick(1);
        ASSERT_GT(UntilGrab(), 0) << "grab " << grab;
        ASSERT_EQ(heard.size(), 3u * (grab + 1));
        const size_t at = 3u * grab;
        EXPECT_NEAR(glm::length(heard[at] - heard[at + 2]), 0, 1e-4f) << "grab " << grab;
        EXPECT_NEAR(glm::length(heard[at] - ledge->grabPoint()), 0, 1e-4f) << "grab " << grab;
        EXPECT_NEAR(glm::length(heard[at + 1] - ledge->landPoint()), 0, 1e-4f) << "grab " << grab;
    }
    EXPECT_NEAR(heard[3].x, 1, 1e-3f);
}

TEST_F(LedgeGrabTest, AtTheEndTheOlderMoverTakesTheFacingAndAZeroFallSpeed) {
    Wall();
    Build({0, kCatchHeight, 0}, {.olderMover = true});
    EventRecorder olderAligned(older->alignInputYawEvent());
    EventRecorder moverAligned(h.mover->alignYawInputEvent());
    Stick(1);
    ASSERT_GT(UntilGrab(), 0);
    ASSERT_GT(StepUntil([&] { return !ledge->grabbing(); }), 0);
    ASSERT_EQ(olderAligned.count(), 1u);
    EXPECT_NEAR(engine::math::DeltaAngle(olderAligned.last(), 0), 0, 1e-3);
    EXPECT_FLOAT_EQ(older->fallSpeed(), 0);
    EXPECT_EQ(moverAligned.count(), 0u);
}

// ---- refusals ------------------------------------------------------------------------------------

struct RefusalCase {
    std::string name;
    float feetY;
    void (*stage)(LedgeGrabTest&);
};

class LedgeGrabRefusalTest : public LedgeGrabTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    void LowCeiling() { Box("Ceiling", {0, kWallTop + 1.2f, kWallFace + 2}, {4, 0.4f, 2}); }
    void TallWall() { Box("Above", {0, kWallTop + 1, kWallFace + 2.5f}, {4, 2, 5}); }
    // A rail a metre over the top, short of the stand point and past the reach of the casters.
    void Rail() { Box("Rail", {0, kWallTop + 0.95f, kWallFace + 0.65f}, {4, 0.2f, 0.3f}); }
    void Floor0() { Floor(0); }
    void Stand(float forward) { Stick(forward); }
    // A run begun on an element where he falls; the stick rests through the jump, so that the
    // grab's check cannot win the race in that frame.
    void Element() {
        Stick(0);
        veyran::testing::StartFreeRunning(*freeRunning);
        Stick(1);
    }
};

TEST_P(LedgeGrabRefusalTest, DoesNotGrab) {
    Wall();
    Build({0, GetParam().feetY, 0});
    Stick(1);
    GetParam().stage(*this);
    const size_t held = Held();  // none, but for a run's own request
    EventRecorder grabbed(ledge->ledgeGrabEvent());
    EXPECT_EQ(UntilGrab(60), -1);
    EXPECT_EQ(grabbed.count(), 0u);
    EXPECT_EQ(Held(), held);
    EXPECT_EQ(ledge->movementSource(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, LedgeGrabRefusalTest,
    ::testing::Values(
        RefusalCase{"StandingOnTheGroundBeforeALowWall", 0,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).Floor0(); }},
        RefusalCase{"StickAtRest", kCatchHeight,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).Stand(0.1f); }},
        RefusalCase{"NoRoomToStandUnderALowCeiling", kCatchHeight,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).LowCeiling(); }},
        RefusalCase{"NoFreeSpaceAboveTheWall", kCatchHeight,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).TallWall(); }},
        RefusalCase{"ARailBarsTheWayOverTheLip", kCatchHeight,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).Rail(); }},
        RefusalCase{"OnAFreeRunElement", kCatchHeight,
                    [](LedgeGrabTest& t) { static_cast<LedgeGrabRefusalTest&>(t).Element(); }}),
    veyran::testing::CaseName());

struct SlopeCase {
    std::string name;
    float degrees;  // the top's tilt, across the approach
    bool grabs;
};

class LedgeGrabSlopeTest : public LedgeGrabTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(LedgeGrabSlopeTest, ATopSteeperThanFortyFiveDegreesIsNotGrabbed) {
    Wall();
    Box("Sloped Top", {0, kWallTop + 0.1f, kWallFace + 1}, {4, 0.2f, 2}, {0, 0, GetParam().degrees});
    Build({0, kCatchHeight, 0});
    Stick(1);
    EXPECT_EQ(UntilGrab(60) > 0, GetParam().grabs);
}

INSTANTIATE_TEST_SUITE_P(Tops, LedgeGrabSlopeTest,
                         ::testing::Values(SlopeCase{"Flat", 0, true}, SlopeCase{"FortyFour", 44, true},
                                           SlopeCase{"FortyFive", 45, false}),
                         veyran::testing::CaseName());

TEST_F(LedgeGrabTest, WithoutTheCapsuleControllerItRefusesAndSaysSoOnce) {
    Wall();
    Build({0, kCatchHeight, 0}, {.capsuleController = false});
    Stick(1);
    EXPECT_EQ(UntilGrab(60), -1);
    EXPECT_EQ(Held(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "has no capsule character controller"), 1);
}

// ---- endings -------------------------------------------------------------------------------------

TEST_F(LedgeGrabTest, StopGrabLeavesTheBodyWhereItWasAndReleasesTheHold) {
    Wall();
    Build({0, kCatchHeight, 0});
    EventRecorder landed(ledge->landEvent());
    Stick(1);
    ASSERT_GT(UntilGrab(), 0);
    StepFrames(1);  // still in front of the face
    Stick(0);
    const Vector3 stopped = h.position();
    ledge->StopGrab();
    EXPECT_FALSE(ledge->grabbing());
    EXPECT_EQ(ledge->movementSource(), nullptr);
    EXPECT_EQ(Held(), 0u);
    EXPECT_EQ(h.mover->yawRotationGroup().rotationSources().size(), 0u);
    StepFrames(1);
    EXPECT_LT(h.position().y, stopped.y);  // falls from there; no longer carried up
    EXPECT_LT(h.position().z, kWallFace);
    EXPECT_EQ(landed.count(), 0u);

    Stick(1);  // still beside the face: caught again, and this hop runs to its end
    ASSERT_GT(UntilGrab(5), 0);
    EXPECT_EQ(Held(), 1u);
    ASSERT_GT(StepUntil([&] { return !ledge->grabbing(); }), 0);
    EXPECT_EQ(landed.count(), 1u);
    EXPECT_EQ(Held(), 0u);
    EXPECT_NEAR(h.position().z, ledge->landPoint().z, 0.01);
}

TEST_F(LedgeGrabTest, RemovedMidHopItReleasesTheHoldSoTheCharacterCanMoveAgain) {
    Wall();
    Build({0, kCatchHeight, 0});
    Stick(1);
    ASSERT_GT(UntilGrab(), 0);
    StepFrames(1);
    ASSERT_EQ(Held(), 1u);
    h.actor->RemoveBehaviour(ledge);
    EXPECT_FALSE(ledge->grabbing());
    EXPECT_EQ(Held(), 0u);
    EXPECT_EQ(h.mover->yawRotationGroup().rotationSources().size(), 0u);
    const Vector3 left = h.position();
    StepFrames(3);
    EXPECT_LT(h.position().y, left.y);  // the hop no longer places him: he falls
}

}  // namespace
