/*
 * Checks the widget that keeps a marker for each waypoint in the shared set and, frame by frame,
 * places it as an icon or as an arrow on a circle round the canvas centre. The fixture provides
 * one camera at the origin, a marker template and a helper that builds an actor with his HUD. A
 * test then changes the waypoints, the conversation or the HUD and steps a frame, because markers
 * are made, moved and removed during the frame and not by the calls on the set. Distances are
 * measured from the actor, while placement goes by the camera.
 */
#include "ui/hud/hud_waypoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/conversations/actor_conversation.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"
#include "support/gameplay_states.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"
#include "ui/hud/hud_waypoint.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using veyran::testing::CaseName;
using veyran::testing::PrintTo;

// The canvas size given to the test HUDs, needed again to turn viewport coordinates into canvas
// positions.
constexpr float kWidth = 1920;
constexpr float kHeight = 1080;

class HUDWaypointsTest : public veyran::testing::RuntimeTest {
protected:
    // The parts of one player that the tests reach for, as plain pointers that own nothing.
    struct PlayerView {
        Actor* actor = nullptr;
        Actor_Conversation* conversation = nullptr;
        HUD_Waypoints* waypoints = nullptr;
    };

    // The member initialisers have made the default sprites before this body runs, so only the
    // camera and the template are left to fill in.
    HUDWaypointsTest() {
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();  // at the origin, looking along +z
        // The builder gives the root its rect transform, which PlacedAt reads, and hangs the icon,
        // arrow and distance text below it as separate objects, so one can be switched or turned
        // without the others.
        markerTemplate =
            engine::Assets::Create<engine::Prefab>("Waypoint Marker", [](engine::GameObject& root) {
                root.AddComponent<engine::RectTransform>();
                auto* marker = root.AddComponent<HUD_Waypoint>();
                auto part = [&root](const char* name) {
                    engine::GameObject* child = engine::GameObject::Create(name);
                    child->transform().SetParent(&root.transform(), false);
                    return child;
                };
                marker->SetWaypointImage(part("Icon")->AddComponent<engine::Image>());
                marker->SetArrowImage(part("Arrow")->AddComponent<engine::Image>());
                marker->SetDistanceText(part("Distance")->AddComponent<engine::RichTextLabel>());
            });
    }

    // An actor (a local player when `player` is set: the first one made leads) with its HUD.
    PlayerView MakePlayer(const char* name, const Vector3& position, bool player = true) {
        PlayerView view;
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetPosition(position);
        {
            engine::CreationBatch batch(world());
            view.actor = object->AddComponent<Actor>();
            // The player behaviour is optional; an actor without it counts as no player, and his
            // HUD filters out no waypoints.
            std::vector<ActorBehaviour*> list;
            if (player) list.push_back(object->AddComponent<Actor_Player>());
            view.conversation = object->AddComponent<Actor_Conversation>();
            list.push_back(view.conversation);
            view.actor->SetActorBehaviours(list);
        }
        engine::GameObject* root = engine::GameObject::Create(std::string(name) + " HUD");
        auto* canvas = root->AddComponent<engine::RectTransform>();
        // With the anchors drawn together, the size delta alone gives the canvas its 1920 by 1080.
        canvas->SetAnchorMax({0, 0});
        canvas->SetSizeDelta({kWidth, kHeight});
        HUD* hud = root->AddComponent<HUD>();
        engine::GameObject* layer = engine::GameObject::Create("Waypoints");
        layer->transform().SetParent(&root->transform(), false);
        view.waypoints = layer->AddComponent<HUD_Waypoints>();
        view.waypoints->SetCanvas(canvas);
        view.waypoints->SetWaypointPrefab(markerTemplate);
        // Markers are created under the layer itself, the same object that holds the widget.
        view.waypoints->SetWaypointParent(layer);
        view.waypoints->SetDefaultSprites(defaultIcon, defaultArrow);
        // This frame starts the HUD, so it has gathered the waypoint widget by the time the actor
        // and the camera are assigned.
        StepFrames(1);
        hud->AssignToActor(view.actor);
        // The actor carries no camera rig, so the HUD is given its camera by hand; players made in
        // one test share it.
        hud->AssignToCamera(camera);
        return view;
    }

    // The set keeps its own share of the waypoint, so a caller may ignore the result; keeping it
    // lets a test move or change the waypoint later.
    std::shared_ptr<Waypoint> Add(const Vector3& position) {
        auto waypoint = std::make_shared<Waypoint>(position);
        Waypoints::AddWaypoint(waypoint);
        return waypoint;
    }

    // The position counts from the canvas centre, with x growing to the right and y upwards.
    static Vector2 PlacedAt(const HUD_Waypoint& marker) {
        return marker.gameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
    }

    engine::Camera* camera = nullptr;
    engine::Prefab* markerTemplate = nullptr;
    engine::Sprite* defaultIcon = engine::Assets::Create<engine::Sprite>("Icon.Default");
    engine::Sprite* defaultArrow = engine::Assets::Create<engine::Sprite>("Arrow.Default");
};

// ---- icon or edge arrow ---------------------------------------------------------------------------

struct PlacementCase {
    const char* name;
    Vector3 target;    // world; the camera is at the origin looking along +z
    bool arrow;        // else the icon
    Vector2 position;  // the marker's, from the canvas centre
};

class HUDWaypointsPlacementTest : public HUDWaypointsTest,
                                  public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HUDWaypointsPlacementTest, MarksTheWaypointWithAnIconOrAnArrowThatPointsTheWay) {
    const PlacementCase& c = GetParam();
    // The waypoint gets no overrides, so the default sprites must appear whichever image is in
    // use.
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    Add(c.target);
    StepFrames(1);

    ASSERT_EQ(view.waypoints->hudWaypoints().size(), 1u);
    const HUD_Waypoint& marker = *view.waypoints->hudWaypoints()[0].Get();
    EXPECT_EQ(marker.arrowImage()->enabled(), c.arrow);
    EXPECT_EQ(marker.waypointImage()->enabled(), !c.arrow);
    const Vector2 placed = PlacedAt(marker);
    // Checked on its own because normalising a direction of zero length could give a NaN, the risk
    // when the target lies exactly on the view axis.
    EXPECT_FALSE(std::isnan(placed.x) || std::isnan(placed.y));
    EXPECT_NEAR(placed.x, c.position.x, 0.01f);
    EXPECT_NEAR(placed.y, c.position.y, 0.01f);
    if (c.arrow) {
        // The arrow is drawn pointing up; turned, it points from the centre to where it sits.
        const Vector3 pointing = marker.arrowImage()->transform().localRotation() * Vector3(0, 1, 0);
        // For AheadFarToTheLeft x is -200 and the radius 200, so the up vector turned by the
        // arrow's rotation must come out as (-1, 0).
        EXPECT_NEAR(pointing.x, c.position.x / HUD_Waypoints::kEdgeRadius, 1e-4f);
        EXPECT_NEAR(pointing.y, c.position.y / HUD_Waypoints::kEdgeRadius, 1e-4f);
        EXPECT_EQ(marker.arrowImage()->sprite().Get(), defaultArrow);
    } else {
        EXPECT_EQ(marker.waypointImage()->sprite().Get(), defaultIcon);
    }
}

// The first three targets lie in front, so there an arrow comes from being too far off centre; the
// other four lie behind, where an arrow is used even next to the axis.
INSTANTIATE_TEST_SUITE_P(
    Views, HUDWaypointsPlacementTest,
    ::testing::Values(PlacementCase{"AheadAtTheCentre", {0, 0, 10}, false, {0, 0}},
                      PlacementCase{"AheadFarToTheLeft", {-50, 0, 10}, true, {-200, 0}},
                      PlacementCase{"AheadFarAbove", {0, 40, 10}, true, {0, 200}},
                      // Behind the camera the way to turn is to the side the target lies on.
                      PlacementCase{"BehindToTheRight", {5, 0, -10}, true, {200, 0}},
                      PlacementCase{"BehindToTheLeft", {-5, 0, -10}, true, {-200, 0}},
                      // Near the view axis behind: still an arrow, on the side it lies.
                      PlacementCase{"BehindJustAbove", {0, 0.1f, -10}, true, {0, 200}},
                      // Exactly on the axis behind there is no side: it points down, without a NaN.
                      PlacementCase{"StraightBehind", {0, 0, -10}, true, {0, -200}}),
    CaseName());

TEST_F(HUDWaypointsTest, AnIconNearTheCentreSitsWhereTheWaypointProjects) {
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    Add({1, -0.5f, 10});
    StepFrames(1);
    // Viewport coordinates run from 0 to 1 across the view, with the centre at 0.5. A point at x
    // 0.55 would sit 0.05 * 1920 = 96 to the right of the canvas centre, and one at y 0.45 would
    // sit 54 below it.
    const Vector3 viewport = camera->WorldToViewportPoint({1, -0.5f, 10});
    const Vector2 placed = PlacedAt(*view.waypoints->hudWaypoints()[0].Get());
    EXPECT_NEAR(placed.x, (viewport.x - 0.5f) * kWidth, 0.01f);
    EXPECT_NEAR(placed.y, (viewport.y - 0.5f) * kHeight, 0.01f);
    // The signs are checked apart from the projection: a target right of the axis needs a positive
    // x, and one below it a negative y.
    EXPECT_GT(placed.x, 0);
    EXPECT_LT(placed.y, 0);
}

// ---- distance -------------------------------------------------------------------------------------

struct DistanceCase {
    const char* name;
    float metres;
    const char* text;
};

// DistanceText is static and works on a number alone, so these cases need no runtime fixture.
class HUDWaypointsDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(HUDWaypointsDistanceTest, ReadsInMetresBelowOneKilometreElseInKilometres) {
    EXPECT_EQ(HUD_Waypoints::DistanceText(GetParam().metres), GetParam().text);
}

// Halves go to the even neighbour: 500.5 reads 500 and 501.5 reads 502. 999.6 is still below a
// kilometre but would round to 1000 m, so it reads 1.0 km. 12345 metres are 12.345 km, shown with
// one decimal.
INSTANTIATE_TEST_SUITE_P(Distances, HUDWaypointsDistanceTest,
                         ::testing::Values(DistanceCase{"Zero", 0, "0 m"},
                                           DistanceCase{"HalfRoundsDownToEven", 500.5f, "500 m"},
                                           DistanceCase{"HalfRoundsUpToEven", 501.5f, "502 m"},
                                           DistanceCase{"JustUnderAKilometre", 999.4f, "999 m"},
                                           DistanceCase{"RoundsUpToAKilometre", 999.6f, "1.0 km"},
                                           DistanceCase{"Kilometres", 12345, "12.3 km"}),
                         CaseName());

TEST_F(HUDWaypointsTest, TheDistanceIsTakenFromTwoMetresAboveTheActor) {
    // The actor stands at y -2, so the point two metres above him is the origin and the waypoint
    // at z 30 is exactly 30 metres away.
    PlayerView view = MakePlayer("Jory", {0, -2, 0});
    Add({0, 0, 30});
    StepFrames(1);
    EXPECT_EQ(view.waypoints->hudWaypoints()[0]->distanceText()->text(), "30 m");
}

// ---- overrides ------------------------------------------------------------------------------------

TEST_F(HUDWaypointsTest, TheArrowOverrideSwitchesIconArrowAndTextColoursTogether) {
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    engine::Sprite* missionIcon = engine::Assets::Create<engine::Sprite>("Icon.Mission");
    engine::Sprite* missionArrow = engine::Assets::Create<engine::Sprite>("Arrow.Mission");
    const engine::VertexGradient gold({1, 0.8f, 0, 1}, {1, 0.8f, 0, 1}, {1, 0.5f, 0, 1}, {1, 0.5f, 0, 1});

    std::shared_ptr<Waypoint> iconOnly = Add({0, 0, 10});  // no arrow override: defaults throughout
    iconOnly->overrideSprite = missionIcon;
    iconOnly->overrideVertexGradient = gold;
    std::shared_ptr<Waypoint> both = Add({0, 0, 20});
    both->overrideSprite = missionIcon;
    both->overrideArrowSprite = missionArrow;
    both->overrideVertexGradient = gold;
    StepFrames(1);

    // The icon and gradient set on iconOnly are ignored, since the arrow override decides whether
    // the others apply.
    const HUD_Waypoint* plain = view.waypoints->MarkerFor(iconOnly.get());
    EXPECT_EQ(plain->waypointImage()->sprite().Get(), defaultIcon);
    EXPECT_FALSE(plain->distanceText()->enableVertexGradient());
    const HUD_Waypoint* overridden = view.waypoints->MarkerFor(both.get());
    EXPECT_EQ(overridden->waypointImage()->sprite().Get(), missionIcon);
    EXPECT_TRUE(overridden->distanceText()->enableVertexGradient());
    EXPECT_EQ(overridden->distanceText()->colorGradient(), gold);

    // The widget reads the waypoint's position each frame, so moving it through the shared pointer
    // is enough, and the marker found above stays in use.
    both->position = {0, 0, -20};  // behind: the arrow, overridden too
    StepFrames(1);
    EXPECT_EQ(overridden->arrowImage()->sprite().Get(), missionArrow);
    iconOnly->position = {0, 0, -20};
    StepFrames(1);
    EXPECT_EQ(plain->arrowImage()->sprite().Get(), defaultArrow);

    // The gradient is still set on the waypoint, yet it stops applying once the arrow override is
    // gone.
    both->overrideArrowSprite = nullptr;  // the override taken back: defaults and plain text again
    StepFrames(1);
    EXPECT_EQ(overridden->arrowImage()->sprite().Get(), defaultArrow);
    EXPECT_FALSE(overridden->distanceText()->enableVertexGradient());
}

// ---- markers follow the set -----------------------------------------------------------------------

TEST_F(HUDWaypointsTest, MarkersComeAndGoWithTheSetAndARemovalUndoneInTheFrameKeepsItsMarker) {
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    std::shared_ptr<Waypoint> first = Add({0, 0, 10});
    std::shared_ptr<Waypoint> second = Add({0, 0, 20});
    StepFrames(1);
    ASSERT_EQ(view.waypoints->hudWaypoints().size(), 2u);
    // Refs, since a marker may be destroyed below: a Ref then reads as empty, where a plain
    // pointer would dangle.
    const engine::Ref<HUD_Waypoint> firstMarker = view.waypoints->MarkerFor(first.get());
    const engine::Ref<HUD_Waypoint> secondMarker = view.waypoints->MarkerFor(second.get());

    // The widget matches its markers to the set during the frame. first is back before it looks,
    // so its marker survives; second is still missing, so its marker goes.
    Waypoints::RemoveWaypoint(first.get());
    Waypoints::AddWaypoint(first);
    Waypoints::RemoveWaypoint(second.get());
    StepFrames(1);
    EXPECT_EQ(view.waypoints->MarkerFor(first.get()), firstMarker.Get());
    EXPECT_FALSE(secondMarker);  // destroyed with its waypoint's leaving
    EXPECT_EQ(view.waypoints->hudWaypoints().size(), 1u);

    Waypoints::AddWaypoint(second);  // back again: a new marker
    StepFrames(1);
    EXPECT_NE(view.waypoints->MarkerFor(second.get()), nullptr);

    first.reset();  // its creator dropped it without removing it: the set still holds it
    StepFrames(1);
    // Two markers: the one kept for first and the new one for second.
    EXPECT_EQ(view.waypoints->hudWaypoints().size(), 2u);
    Waypoints::ClearAllWaypoints();
    StepFrames(1);
    EXPECT_TRUE(view.waypoints->hudWaypoints().empty());
}

TEST_F(HUDWaypointsTest, NothingIsDoneWithoutACameraAndAMissingTemplateIsReportedOnce) {
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    view.waypoints->SetWaypointPrefab(nullptr);
    Add({0, 0, 10});
    // Three frames fail in the same way, yet the message must be logged once and not again each
    // frame.
    StepFrames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "needs a marker template and a parent"), 1);
    EXPECT_TRUE(view.waypoints->hudWaypoints().empty());

    view.waypoints->SetWaypointPrefab(markerTemplate);
    // The template is back, so the missing camera is now the reason that no marker appears.
    view.waypoints->parentHud()->AssignToCamera(nullptr);
    StepFrames(1);
    EXPECT_TRUE(view.waypoints->hudWaypoints().empty());
    view.waypoints->parentHud()->AssignToCamera(camera);
    // The waypoint added at the beginning stayed in the set, so it gets its marker now; this
    // success also makes the next failure count as new.
    StepFrames(1);
    EXPECT_EQ(view.waypoints->hudWaypoints().size(), 1u);

    view.waypoints->SetWaypointPrefab(nullptr);  // broken again after working: reported again
    // A new waypoint has no marker yet, so the template is needed again.
    Add({0, 0, 20});
    StepFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "needs a marker template and a parent"), 2);
}

// ---- which HUD shows what -------------------------------------------------------------------------

TEST_F(HUDWaypointsTest, EachPlayersHUDShowsHisOwnWaypointsWithHisOwnDistance) {
    // Two metres up, the measuring points are z 0 for Jory and z -10 for Dax. So forDax at z 10 is
    // 20 m from Dax, and forBoth at z 60 is 60 m from Jory and 70 m from Dax.
    PlayerView lead = MakePlayer("Jory", {0, -2, 0});
    PlayerView second = MakePlayer("Dax", {0, -2, -10});
    std::shared_ptr<Waypoint> forDax = Add({0, 0, 10});
    forDax->displayType = Waypoint::DisplayType::Player2;
    std::shared_ptr<Waypoint> forJory = Add({0, 0, 40});
    forJory->displayType = Waypoint::DisplayType::Player1;
    // No display type is set, and the default shows the waypoint to both players.
    std::shared_ptr<Waypoint> forBoth = Add({0, 0, 60});
    StepFrames(1);

    auto shows = [](const PlayerView& view, const Waypoint* waypoint) {
        // A marker exists on both HUDs even for a waypoint meant for one player; the other HUD
        // keeps its images off and its text empty. The check below makes sure that images and text
        // agree.
        const HUD_Waypoint* marker = view.waypoints->MarkerFor(waypoint);
        const bool icon = marker->waypointImage()->enabled() || marker->arrowImage()->enabled();
        EXPECT_EQ(icon, !marker->distanceText()->text().empty());
        return icon;
    };
    EXPECT_FALSE(shows(lead, forDax.get()));
    EXPECT_TRUE(shows(second, forDax.get()));
    EXPECT_EQ(second.waypoints->MarkerFor(forDax.get())->distanceText()->text(), "20 m");
    EXPECT_TRUE(shows(lead, forJory.get()));
    EXPECT_FALSE(shows(second, forJory.get()));
    EXPECT_EQ(lead.waypoints->MarkerFor(forBoth.get())->distanceText()->text(), "60 m");
    EXPECT_EQ(second.waypoints->MarkerFor(forBoth.get())->distanceText()->text(), "70 m");
}

TEST_F(HUDWaypointsTest, AnActorThatIsNoPlayerSeesEveryWaypoint) {
    PlayerView view = MakePlayer("Camera Actor", {0, 0, 0}, false);
    // A lead player would not see a waypoint for Player2; this actor has no player behaviour, so
    // the filter does not apply to him.
    Add({0, 0, 10})->displayType = Waypoint::DisplayType::Player2;
    StepFrames(1);
    EXPECT_TRUE(view.waypoints->hudWaypoints()[0]->waypointImage()->enabled());
}

TEST_F(HUDWaypointsTest, AConversationThatStopsGameplayHidesTheLayerUntilItEnds) {
    PlayerView view = MakePlayer("Jory", {0, 0, 0});
    engine::GameObject* layer = &view.waypoints->gameObject();
    // The part to hide is a child of the layer, so the widget on the layer stays active and can
    // bring it back.
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    shown->transform().SetParent(&layer->transform(), false);
    view.waypoints->SetParentObject(shown);

    veyran::testing::StartConversation(
        *view.conversation, Conversation::ConversationType::MissionQuip);  // a quip: the way stays marked
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    // Called without a type, the helper starts a conversation that stops gameplay, unlike the quip
    // above.
    veyran::testing::StartConversation(*view.conversation);
    StepFrames(1);
    EXPECT_FALSE(shown->activeSelf());

    // A waypoint added while the layer is hidden gets its marker all the same, under the hidden part.
    view.waypoints->SetWaypointParent(shown);
    std::shared_ptr<Waypoint> waypoint = Add({0, 0, 10});
    StepFrames(1);
    const engine::Ref<HUD_Waypoint> marker = view.waypoints->MarkerFor(waypoint.get());
    ASSERT_TRUE(marker);
    // A hidden parent is still a parent, so the error about a missing template or parent must not
    // appear.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    veyran::testing::StopConversation(*view.conversation);
    StepFrames(1);
    EXPECT_TRUE(shown->activeSelf());
    // The marker made while the layer was hidden is the one that now shows, not a replacement.
    EXPECT_EQ(view.waypoints->MarkerFor(waypoint.get()), marker.Get());
    EXPECT_TRUE(marker->waypointImage()->enabled());
}

}  // namespace
