/*
 * Builds small scenes to check how grapple points become findable, how a zone hands one out, and
 * how the HUD widget that goes with the grapple behaves. Points are made through the engine's
 * object factory, and the static registry is then read back to see which of them the grapple could
 * score, and in what order. Zones are asked directly for their point, the directional one with an
 * actor whose yaw is compared with its own. The HUD tests need more: an actor with its behaviours,
 * a HUD told which actor is current, and the widget below that HUD. A frame has to run before its
 * state is read.
 */
#include "player/traversal/grappling_point.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "player/traversal/actor_grapple.h"
#include "player/traversal/grapple_zone.h"
#include "player/traversal/grapple_zone_directional.h"
#include "player/traversal/hud_grappling.h"
#include "story/conversations/actor_conversation.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace {

using veyran::testing::PrintTo;

class GrapplingPointTest : public veyran::testing::RuntimeTest {
protected:
    // The returned pointer owns nothing: the point lives with its game object, and a test ends its
    // life by destroying that object.
    static GrapplingPoint* MakePoint(const char* name) {
        return engine::GameObject::Create(name)->AddComponent<GrapplingPoint>();
    }
    // Compares addresses without following them, so it can be asked about any pointer. It stops at
    // the first match and cannot tell one entry from two, which is why the tests also check the
    // size or the whole list.
    static bool Registered(GrapplingPoint* point) {
        const auto& points = GrapplingPoint::grapplingPoints();
        return std::find(points.begin(), points.end(), point) != points.end();
    }
    // The new particle system is only a child of the point. It counts as one of the point's
    // particles once the caller passes it to SetParticles.
    engine::ParticleSystem* Glow(GrapplingPoint& point) {
        engine::GameObject* object = engine::GameObject::Create("Glow");
        object->transform().SetParent(&point.transform(), false);
        return object->AddComponent<engine::ParticleSystem>();
    }
};

// The grapple scores only enabled points: the registry follows each point's enabling both ways, the
// second time too, and forgets a destroyed one.
TEST_F(GrapplingPointTest, TheRegistryHoldsExactlyTheEnabledPoints) {
    auto* pole = MakePoint("Pole");
    auto* hook = MakePoint("Hook");
    StepFrames(1);
    EXPECT_TRUE(Registered(pole));
    EXPECT_TRUE(Registered(hook));

    // The pole is switched by its component and the hook by its whole game object, since either
    // way must take a point out. No frame runs inside the loop, so the registry has to change
    // within the call itself. The second round shows that leaving and coming back can be repeated.
    for (int round = 0; round < 2; ++round) {
        pole->SetEnabled(false);
        EXPECT_FALSE(Registered(pole)) << round;
        hook->gameObject().SetActive(false);
        EXPECT_FALSE(Registered(hook)) << round;
        pole->SetEnabled(true);
        hook->gameObject().SetActive(true);
        EXPECT_TRUE(Registered(pole)) << round;
        EXPECT_TRUE(Registered(hook)) << round;
    }
    pole->SetEnabled(true);  // enabled already: still once
    // Two entries for two points: a point registered twice would pass the Registered checks and be
    // caught here.
    EXPECT_EQ(GrapplingPoint::grapplingPoints().size(), 2u);

    // Destroy is followed by a frame before the registry is read. Comparing the whole list shows
    // both that the hook has gone and that the pole is still there exactly once.
    engine::Destroy(&hook->gameObject());
    StepFrames(1);
    EXPECT_EQ(GrapplingPoint::grapplingPoints(), std::vector<GrapplingPoint*>{pole});
}

// Ties between equal scores go to the point met first, so the order is the order of registration,
// with a point enabled again at the back: the same world picks the same point every run.
TEST_F(GrapplingPointTest, TheRegistryKeepsTheOrderOfRegistration) {
    auto* a = MakePoint("A");
    auto* b = MakePoint("B");
    auto* c = MakePoint("C");
    StepFrames(1);
    EXPECT_EQ(GrapplingPoint::grapplingPoints(), (std::vector<GrapplingPoint*>{a, b, c}));
    // Switching off and on at once, with no frame between, is enough to lose the place: a, b, c
    // becomes b, c, and then b, c, a.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(GrapplingPoint::grapplingPoints(), (std::vector<GrapplingPoint*>{b, c, a}));
}

// The switch is static and works through local scale, with zero for off and one for on, so the
// particle objects themselves stay active and in place.
TEST_F(GrapplingPointTest, TheGlowSwitchScalesEveryStartedPointsParticles) {
    auto* pole = MakePoint("Pole");
    engine::ParticleSystem* sparks = Glow(*pole);
    engine::ParticleSystem* halo = Glow(*pole);
    pole->SetParticles({sparks, halo});
    auto* bare = MakePoint("Bare");  // no particles: nothing to do
    // This one hangs below a point but is in no list, so it tells apart a switch that follows the
    // lists from one that searches the children.
    engine::ParticleSystem* stray = Glow(*bare);
    StepFrames(1);

    GrapplingPoint::DisableParticles();
    EXPECT_EQ(sparks->transform().localScale(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(halo->transform().localScale(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(stray->transform().localScale(), engine::Vector3(1, 1, 1)) << "not in its list";
    GrapplingPoint::EnableParticles();
    EXPECT_EQ(sparks->transform().localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(halo->transform().localScale(), engine::Vector3(1, 1, 1));

    engine::DestroyImmediate(&halo->gameObject());  // a glow gone from the list is skipped
    GrapplingPoint::DisableParticles();
    EXPECT_EQ(sparks->transform().localScale(), engine::Vector3(0, 0, 0));
}

// By hand: the offset (0, -1, 1) doubles to (0, -2, 2), the quarter turn about y carries +z onto
// +x and gives (2, -2, 0), and adding the position (1, 2, 3) gives (3, 0, 3).
TEST_F(GrapplingPointTest, TheOffsetPositionTurnsAndScalesWithThePoint) {
    auto* pole = MakePoint("Pole");
    pole->transform().SetPosition({1, 2, 3});
    pole->transform().SetEulerAngles({0, 90, 0});
    pole->transform().SetLocalScale({2, 2, 2});
    pole->SetPositionOffset({0, -1, 1});
    const engine::Vector3 at = pole->OffsetPosition();
    EXPECT_NEAR(at.x, 3, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, 3, 1e-4f);
}

// A plain zone does not need an actor to answer, hence the null arguments. Assigning replaces the
// earlier point, and once the assigned one is destroyed the zone answers null and does not go back
// to the pole.
TEST_F(GrapplingPointTest, AZoneHandsOutItsPointUntilAnotherIsAssigned) {
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<GrappleZone>();
    EXPECT_EQ(zone->GetGrapplingPoint(nullptr), nullptr) << "a zone with no point hands out none";
    auto* pole = MakePoint("Pole");
    auto* hook = MakePoint("Hook");
    zone->AssignGrapplingPoint(pole);
    EXPECT_EQ(zone->GetGrapplingPoint(nullptr), pole);
    zone->AssignGrapplingPoint(hook);
    EXPECT_EQ(zone->GetGrapplingPoint(nullptr), hook);
    engine::DestroyImmediate(&hook->gameObject());
    EXPECT_EQ(zone->GetGrapplingPoint(nullptr), nullptr);
}

// Only the angle between the two yaws matters to the expected answer. Up to and including 90
// degrees it is the main point, and beyond that the reverse one.
struct FacingCase {
    const char* name;
    float zoneYaw;   // degrees
    float actorYaw;  // degrees
    bool reverse;    // the reverse point, else the main one
};

class DirectionalZoneTest : public GrapplingPointTest, public ::testing::WithParamInterface<FacingCase> {};

// The zone is asked twice: with both points set, then with the reverse one taken away. The second
// answer shows that the main point does not stand in for it.
TEST_P(DirectionalZoneTest, TheActorsFacingPicksTheMainOrTheReversePoint) {
    auto* zone = engine::GameObject::Create("Zone")->AddComponent<GrappleZone_Directional>();
    zone->transform().SetEulerAngles({0, GetParam().zoneYaw, 0});
    auto* main = MakePoint("Main");
    auto* reverse = MakePoint("Reverse");
    zone->AssignGrapplingPoint(main);
    zone->SetReverseGrapplePoint(reverse);
    auto* actor = engine::GameObject::Create("Hero")->AddComponent<Actor>();
    actor->transform().SetEulerAngles({0, GetParam().actorYaw, 0});
    EXPECT_EQ(zone->GetGrapplingPoint(actor), GetParam().reverse ? reverse : main);
    zone->SetReverseGrapplePoint(nullptr);
    EXPECT_EQ(zone->GetGrapplingPoint(actor), GetParam().reverse ? nullptr : main)
        << "no reverse point: none for a back turned to the zone";
}

// The last two cases cross 360 degrees, where plain subtraction misleads. Yaws 350 and 100 differ
// by 250 as numbers but by 110 as a turn, so the reverse point is due. Yaws 350 and 20 differ by
// 330 but lie only 30 degrees apart, so it is the main one.
INSTANTIATE_TEST_SUITE_P(Facings, DirectionalZoneTest,
                         ::testing::Values(FacingCase{"Along", 30, 30, false},
                                           FacingCase{"ExactlyAQuarterTurnOff", 0, 90, false},
                                           FacingCase{"ExactlyAQuarterTurnTheOtherWay", 0, -90, false},
                                           FacingCase{"JustPastAQuarterTurn", 0, 91, true},
                                           FacingCase{"Opposite", 45, 225, true},
                                           FacingCase{"AcrossTheWrap", 350, 100, true},
                                           FacingCase{"CloseAcrossTheWrap", 350, 20, false}),
                         veyran::testing::CaseName());

// ---- the HUD element -------------------------------------------------------------------------------

class HUDGrapplingTest : public veyran::testing::RuntimeTest {
protected:
    // The actor, its two behaviours and the HUD are made inside one creation batch, which closes
    // before the widget is built. The widget sits on the holder, with the box below it and the
    // marker below the box. Hiding the box therefore leaves the widget's own object active, able
    // to show the box again.
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("Voltgrit");
        {
            engine::CreationBatch batch(world());
            Actor* player = object->AddComponent<Actor>();
            conversation = object->AddComponent<Actor_Conversation>();
            grapple = object->AddComponent<Actor_Grapple>();
            player->SetActorBehaviours({conversation, grapple});
            hud = engine::GameObject::Create("HUD")->AddComponent<HUD>();
        }
        engine::GameObject* holder = engine::GameObject::Create("Grappling");
        holder->transform().SetParent(&hud->transform(), false);
        widget = holder->AddComponent<HUD_Grappling>();
        shown = engine::GameObject::Create("Grappling box");
        shown->transform().SetParent(&holder->transform(), false);
        marker = engine::GameObject::Create("Marker");
        marker->transform().SetParent(&shown->transform(), false);
        widget->SetParentObject(shown);
        widget->SetMarker(marker);
        hud->SetCurrentActor(object->GetComponent<Actor>());
        StepFrames(1);
    }

    // Set anew by SetUp for each test. The engine's objects own these components, so nothing here
    // deletes them.
    Actor_Conversation* conversation = nullptr;
    Actor_Grapple* grapple = nullptr;
    HUD* hud = nullptr;
    HUD_Grappling* widget = nullptr;
    engine::GameObject* shown = nullptr;
    engine::GameObject* marker = nullptr;
};

// activeSelf reads an object's own flag, so the marker counts as hidden by itself and not because
// the box above it is. Each change is followed by one frame, as the widget reacts when it updates
// and not when the conversation starts or stops.
TEST_F(HUDGrapplingTest, TheMarkerStaysHiddenAndTheWidgetHidesInAConversationThatStopsGameplay) {
    EXPECT_EQ(widget->grapple(), grapple);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    marker->SetActive(true);  // whoever shows it, it is hidden again the next frame
    StepFrames(1);
    EXPECT_FALSE(marker->activeSelf());

    veyran::testing::StartConversation(*conversation);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());
    veyran::testing::StopConversation(*conversation);
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    veyran::testing::StartConversation(*conversation, Conversation::ConversationType::MissionQuip);
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf()) << "a quip leaves gameplay going";
}

TEST_F(HUDGrapplingTest, EachSpinTurnsTheMarkerOnBySixtyToThreeHundredDegrees) {
    float before = widget->spriteRotation();
    for (int spin = 0; spin < 20; ++spin) {
        widget->SpinSprite();
        const float after = widget->spriteRotation();
        ASSERT_GE(after, 0);
        ASSERT_LT(after, 360);
        // Adding 360 before the remainder keeps the turn positive when the angle passes zero. From
        // 350 to 50 this is 60 - 360 + 360 = 60, where the bare difference would be -300. From 10
        // to 310 it is 660, which leaves 300.
        const float turned = std::fmod(after - before + 360, 360.0f);
        EXPECT_GE(turned, 60 - 1e-3f) << spin;
        EXPECT_LE(turned, 300 + 1e-3f) << spin;
        const engine::Vector3 euler = marker->transform().localEulerAngles();
        // The transform may report the same angle as a negative number, so it is brought into 0 to
        // 360 first: -90 compares as 270.
        EXPECT_NEAR(std::fmod(euler.z + 360, 360.0f), after, 1e-2f) << spin;
        before = after;
    }
}

}  // namespace
