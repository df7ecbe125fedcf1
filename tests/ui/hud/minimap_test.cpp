/*
 * Checks the marker registry, the arithmetic that places a marker on the map, and the HUD widget
 * that turns markers into icons. Minimap holds one shared set of markers and raises markersUpdated
 * when it changes, and the HUD_Minimap widgets built here bring their icons in line with the set.
 * The placement cases call HUD_Minimap::Place directly, while the widget tests build whole players
 * through MakeView and read the icons back through IconFor. Icons come and go within the registry
 * call itself, but a test must step a frame before it reads their positions.
 */
#include "ui/hud/minimap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../ui_world.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/flow/quitting.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_source.h"
#include "story/activities/cutscenes.h"
#include "support/event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud_minimap.h"
#include "ui/hud/minimap_marker_object.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using veyran::testing::CaseName;
using veyran::testing::EventRecorder;
using veyran::testing::PrintTo;

class MinimapTest : public veyran::testing::RuntimeTest {};

// Two adds bring the count to 2, a removal to 3 and the second add of the same marker to 4, while
// a duplicate, a null and a marker already gone leave it alone. Order matters too: markers stay in
// the order they were added, and one that is removed and added again goes to the back.
TEST_F(MinimapTest, AddingAndRemovingRaiseTheUpdateOnlyWhenTheSetChanges) {
    EventRecorder updates(Minimap::markersUpdated());
    auto mission = std::make_shared<MinimapMarker>();
    mission->stickToEdge = true;
    auto camp = std::make_shared<MinimapMarker>();
    Minimap::AddMarker(mission);
    Minimap::AddMarker(camp);
    EXPECT_EQ(updates.count(), 2u);
    Minimap::AddMarker(mission);  // already shown
    Minimap::AddMarker(nullptr);
    EXPECT_EQ(updates.count(), 2u);
    EXPECT_EQ(Minimap::markers(), (std::vector<std::shared_ptr<MinimapMarker>>{mission, camp}));

    Minimap::RemoveMarker(mission.get());
    EXPECT_EQ(updates.count(), 3u);
    Minimap::RemoveMarker(mission.get());  // not shown any more
    Minimap::RemoveMarker(nullptr);
    EXPECT_EQ(updates.count(), 3u);
    EXPECT_EQ(Minimap::markers(), (std::vector<std::shared_ptr<MinimapMarker>>{camp}));
    Minimap::AddMarker(mission);
    EXPECT_EQ(updates.count(), 4u);
    EXPECT_EQ(Minimap::markers().back(), mission);
}

TEST_F(MinimapTest, TheReturnToTheMainMenuEmptiesTheSetQuietly) {
    Minimap::Initialize();
    Minimap::AddMarker(std::make_shared<MinimapMarker>());
    // Attached after the marker went in, so that add is not counted and the expected 0 speaks only
    // of the clearing.
    EventRecorder updates(Minimap::markersUpdated());
    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(Minimap::markers().empty());
    EXPECT_EQ(updates.count(), 0u);
}

// ---- where a marker lands -------------------------------------------------------------------------

struct PlaceCase {
    const char* name;
    // Measured from the player along the world axes, because the test adds his position: {0, 0,
    // 100} is 100 m north of him. Height plays no part in the result, as the case with y at 5
    // shows.
    Vector3 marker;  // world; the player stands at (10, 0, -5)
    // When set, the marker is pulled in to at most 30 m and then held inside the frame. When
    // clear, neither limit applies and the result may lie off the map.
    bool stickToEdge;
    float yaw;  // the camera's heading, degrees
    float multiplier;
    // Added after the multiplier, so it is not scaled, but before the frame's limits are applied.
    Vector2 offset;
    Vector2 expected;
};

class MinimapPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(MinimapPlaceTest, AMarkerLandsAroundThePlayerTurnedByTheHeading) {
    const PlaceCase& c = GetParam();
    const Vector3 player(10, 0, -5);
    MinimapMarker marker;
    marker.worldPosition = player + c.marker;
    marker.stickToEdge = c.stickToEdge;
    const Vector2 placed = HUD_Minimap::Place(marker, player, c.yaw, c.multiplier, c.offset);
    // The held values in the table are rounded, -48.6667 for one, so an exact comparison would
    // fail.
    EXPECT_NEAR(placed.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(placed.y, c.expected.y, 1e-3f);
}

// The steps are: turn by the heading, pull in, scale, add the offset, hold in the frame.
// EdgeFarNorthScaled goes from 100 to 30, doubles to 60, and the offset makes it (1, 58); the top
// edge at x = 1 is 45 + 0.08 * 1 = 45.08. PlainEastAheadWhenFacingEast turns 10 m east into 10 m
// ahead, giving (0, 20) and then (3, 24). In the north-west corner the y is the top edge at the
// held x: 45 - 0.08 * 44.424 = 41.446. A marker right on the player has no direction to be pulled
// along and must still give the plain offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinimapPlaceTest,
    ::testing::Values(
        // Pulled in to 30 m, inside the frame.
        PlaceCase{"EdgeFarNorth", {0, 0, 100}, true, 0, 1, {0, 0}, {0, 30}},
        // Pulled in to 30 m, then the sloped top holds it.
        PlaceCase{"EdgeFarNorthScaled", {0, 0, 100}, true, 0, 2, {1, -2}, {1, 45.08f}},
        PlaceCase{"EdgeNearIsNotPulledIn", {0, 5, 20}, true, 0, 1, {0, 0}, {0, 20}},
        PlaceCase{"PlainFarStaysOffTheMap", {0, 0, 100}, false, 0, 1, {0, 0}, {0, 100}},
        PlaceCase{"PlainEastAheadWhenFacingEast", {10, 0, 0}, false, 90, 2, {3, 4}, {3, 24}},
        PlaceCase{"PlainNorthOnTheLeftWhenFacingEast", {0, 0, 10}, false, 90, 1, {0, 0}, {-10, 0}},
        PlaceCase{"EdgeEastHeldByTheRightEdge", {100, 0, 0}, true, 0, 3, {0, 0}, {43.5f, 0}},
        PlaceCase{"EdgeSouthHeldByTheBottom", {0, 0, -100}, true, 0, 3, {0, 0}, {0, -41}},
        PlaceCase{"EdgeWestHeldByTheLeftEdge", {-100, 0, 0}, true, 0, 3, {0, 0}, {-48.6667f, 0}},
        PlaceCase{"EdgeNorthWestHeldInTheCorner", {-100, 0, 100}, true, 0, 3, {0, 0}, {-44.424f, 41.446f}},
        PlaceCase{"EdgeOnThePlayerStaysAtTheOffset", {0, 0, 0}, true, 0, 3, {2, 1}, {2, 1}}),
    CaseName());

// ---- a player's minimap ---------------------------------------------------------------------------

class HUDMinimapTest : public ui_test::UIWorld {
protected:
    struct View {
        ui_test::Player player;
        Actor_Camera2* rig = nullptr;
        HUD_Minimap* minimap = nullptr;
        // Icons of plain markers hang under this object, and icons of markers that stick to the
        // edge under notMasked.
        engine::GameObject* masked = nullptr;
        engine::GameObject* notMasked = nullptr;
        engine::GameObject* shown = nullptr;  // the widget's parent object
    };

    HUDMinimapTest() {
        // Both components are needed: a template without the image is refused with an error, which
        // the last test relies on.
        iconTemplate = engine::Assets::Create<engine::Prefab>("Minimap Icon", [](engine::GameObject& root) {
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<engine::Image>();
        });
    }

    // Builds a player with a camera rig and a minimap at multiplier 2 and offset (1, 1), so a
    // plain marker d metres ahead lands at (1, 2d + 1). The prefab may be null, for the test of
    // the missing template.
    View MakeView(const std::string& name, const engine::Prefab* prefab) {
        View view;
        // This callback and the one for the widget write into the local view by reference, so both
        // have to run before MakeView returns.
        view.player = MakePlayer(name, [&view](engine::GameObject&, std::vector<ActorBehaviour*>& list) {
            view.rig = list.front()->gameObject().AddComponent<Actor_Camera2>();
            engine::GameObject* holder = engine::GameObject::Create("Holder");
            view.rig->SetCameraHolder(holder);
            view.rig->SetGameCamera(holder->AddComponent<engine::Camera>());
            view.rig->SetRaycastSource(engine::GameObject::Create("Cast Origin"));
            view.rig->SetYawRotator(engine::GameObject::Create("Rig Yaw"));
            list.push_back(view.rig);
        });
        // The same spot as in the placement cases. Marker positions in the tests below are world
        // positions, so they have to be read against it: {10, 0, 5} is 10 m north.
        view.player.object->transform().SetPosition({10, 0, -5});
        view.minimap = AddWidget<HUD_Minimap>(*view.player.hud, "Minimap", [&](HUD_Minimap& minimap) {
            view.shown = engine::GameObject::Create("Frame");
            view.shown->transform().SetParent(&minimap.transform(), false);
            minimap.SetParentObject(view.shown);
            view.masked = engine::GameObject::Create("Masked");
            view.masked->transform().SetParent(&view.shown->transform(), false);
            view.notMasked = engine::GameObject::Create("Not masked");
            view.notMasked->transform().SetParent(&view.shown->transform(), false);
            minimap.SetIconParents(view.masked, view.notMasked);
            minimap.SetIconPrefab(prefab);
            minimap.SetPositionMultiplier(2);
            minimap.SetPositionOffset({1, 1});
        });
        // Gives the new player and widget one frame before the test touches them.
        StepFrames(1);
        return view;
    }

    // Turns the view by handing the rig a camera source with the wanted yaw instead of setting the
    // rotator directly, so the minimap gets its heading the way the rig delivers it.
    void Face(View& view, float yaw) {
        // Kept in the fixture so that the source lives on after this helper returns.
        heading = CameraSource::Create(CameraPriorityLevel::FreeRoam, {0, 2, -5},
                                       engine::math::YawRotation(yaw), 60, 1, false, "View");
        view.rig->AddCameraSource(heading);
        StepFrames(3);
        // An ASSERT in a helper leaves only the helper; the test that called it carries on with
        // the failure recorded.
        ASSERT_NEAR(view.rig->yawRotator()->eulerAngles().y, yaw, 0.01f);
    }

    static std::shared_ptr<MinimapMarker> Marker(const Vector3& at, bool stickToEdge = false) {
        auto marker = std::make_shared<MinimapMarker>();
        marker->worldPosition = at;
        marker->stickToEdge = stickToEdge;
        return marker;
    }

    static Vector2 At(const engine::RectTransform* icon) { return icon->anchoredPosition(); }

    engine::Prefab* iconTemplate = nullptr;
    std::shared_ptr<CameraSource> heading;
};

TEST_F(HUDMinimapTest, IconsComeAndGoWithTheRegistryUnderTheParentOfTheirKind) {
    View view = MakeView("Hero", iconTemplate);
    auto early = Marker({10, 0, 5});
    Minimap::AddMarker(early);
    View late = MakeView("Second", iconTemplate);
    // A new widget does not read the set when it is made. The loop below expects 2 icons from it
    // as well, so the next change brings in the earlier marker along with the new one.
    EXPECT_EQ(late.minimap->icons().size(), 0u);  // made after the marker: waits for the next change

    engine::Sprite* campSprite = engine::Assets::Create<engine::Sprite>("Camp");
    auto camp = Marker({10, 0, 95}, true);
    camp->sprite = campSprite;
    camp->scale = 1.5f;
    Minimap::AddMarker(camp);
    for (const View* v : {&view, &late}) {
        ASSERT_EQ(v->minimap->icons().size(), 2u);
        // Icons are looked up by the marker's address, so each view has its own icon for the one
        // shared marker.
        engine::RectTransform* icon = v->minimap->IconFor(camp.get());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->transform().parent(), &v->notMasked->transform());
        EXPECT_EQ(icon->gameObject().GetComponent<engine::Image>()->sprite().Get(), campSprite);
        EXPECT_FLOAT_EQ(icon->transform().localScale().y, 1.5f);
        EXPECT_EQ(v->minimap->IconFor(early.get())->transform().parent(), &v->masked->transform());
    }
    Minimap::AddMarker(camp);  // already shown: no second icon
    EXPECT_EQ(view.minimap->icons().size(), 2u);

    StepFrames(1);
    // Multiplier 2 and offset (1, 1): the plain one 10 m ahead, the edge one pulled in to 30 m and
    // held under the frame's sloped top.
    EXPECT_EQ(At(view.minimap->IconFor(early.get())), Vector2(1, 21));
    // The camp is 100 m north: pulled in to 30, doubled to 60 and offset to 61, it is above the
    // top edge, which is 45.08 at x = 1.
    EXPECT_NEAR(At(view.minimap->IconFor(camp.get())).y, 0.08f * 1 + 45, 1e-4f);

    // Taken before the removal, because IconFor gives null right after it. The Ref turns false
    // once the object is destroyed, which is looked at only after a frame.
    const engine::Ref<engine::GameObject> campIcon = &view.minimap->IconFor(camp.get())->gameObject();
    Minimap::RemoveMarker(camp.get());
    EXPECT_EQ(view.minimap->IconFor(camp.get()), nullptr);
    EXPECT_EQ(late.minimap->IconFor(camp.get()), nullptr);
    StepFrames(1);
    EXPECT_FALSE(campIcon);
    EXPECT_NE(view.minimap->IconFor(early.get()), nullptr);

    // Back again: a fresh icon, still from the marker's settings.
    Minimap::AddMarker(camp);
    EXPECT_EQ(view.minimap->IconFor(camp.get())->transform().parent(), &view.notMasked->transform());
}

// With the camera facing north the markers lie 10 m ahead and 10 m to the right, at (1, 21) and
// (21, 1). Facing east, north moves to the left, -10 * 2 + 1 = -19, and east moves ahead to 21.
TEST_F(HUDMinimapTest, TurningTheCameraTurnsThePositionsAndTheRotatingIcons) {
    View view = MakeView("Hero", iconTemplate);
    auto north = Marker({10, 0, 5});   // 10 m north of the player
    auto grunt = Marker({20, 0, -5});  // 10 m east, facing south
    grunt->useRotation = true;
    grunt->rotation = 180;
    Minimap::AddMarker(north);
    Minimap::AddMarker(grunt);
    StepFrames(1);
    EXPECT_EQ(At(view.minimap->IconFor(north.get())), Vector2(1, 21));
    EXPECT_EQ(At(view.minimap->IconFor(grunt.get())), Vector2(21, 1));

    Face(view, 90);
    StepFrames(1);
    const Vector2 northAt = At(view.minimap->IconFor(north.get()));
    const Vector2 gruntAt = At(view.minimap->IconFor(grunt.get()));
    EXPECT_NEAR(northAt.x, -19, 1e-3f);
    EXPECT_NEAR(northAt.y, 1, 1e-3f);
    EXPECT_NEAR(gruntAt.x, 1, 1e-3f);
    EXPECT_NEAR(gruntAt.y, 21, 1e-3f);
    // The grunt's icon turns by heading minus its own yaw about the screen axis; the other not at all.
    const engine::Quaternion turned = view.minimap->IconFor(grunt.get())->transform().localRotation();
    // Compares where the icon's up direction ends, since a quaternion and its negative stand for
    // the same turn and could differ number by number.
    const engine::Vector3 up = turned * Vector3(0, 1, 0);
    const engine::Vector3 expected =
        engine::math::AngleAxis(90 - 180, engine::math::Forward()) * Vector3(0, 1, 0);
    EXPECT_NEAR(up.x, expected.x, 1e-4f);
    EXPECT_NEAR(up.y, expected.y, 1e-4f);
    EXPECT_EQ(view.minimap->IconFor(north.get())->transform().localRotation(), engine::math::Identity());

    // The player walks 10 m north: the north marker is under him.
    view.player.object->transform().SetPosition({10, 0, 5});
    StepFrames(1);
    // With no distance left between player and marker, only the offset (1, 1) remains.
    EXPECT_NEAR(At(view.minimap->IconFor(north.get())).x, 1, 1e-3f);
    EXPECT_NEAR(At(view.minimap->IconFor(north.get())).y, 1, 1e-3f);
}

TEST_F(HUDMinimapTest, AMarkedObjectFollowsAndLeavesEveryMinimapInTheFrameItIsDisabled) {
    View first = MakeView("Hero", iconTemplate);
    View second = MakeView("Second", iconTemplate);
    engine::Sprite* chest = engine::Assets::Create<engine::Sprite>("Chest");
    engine::GameObject* object = engine::GameObject::Create("Chest");
    object->transform().SetPosition({10, 0, 0});
    object->transform().SetEulerAngles({0, 45, 0});
    MinimapMarkerObject* markerObject = nullptr;
    {
        // The setters run inside the batch and the marker is read after it closes. By then the
        // marker has to carry the sprite as well as the object's yaw of 45.
        engine::CreationBatch batch(world());
        markerObject = object->AddComponent<MinimapMarkerObject>();
        markerObject->SetSprite(chest);
        markerObject->SetScale(2);
        markerObject->SetStickToEdge(true);
        markerObject->SetUseRotation(true);
    }
    const std::shared_ptr<MinimapMarker> marker = markerObject->minimapMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->sprite.Get(), chest);
    EXPECT_FLOAT_EQ(marker->rotation, 45);
    EXPECT_NE(first.minimap->IconFor(marker.get()), nullptr);
    EXPECT_NE(second.minimap->IconFor(marker.get()), nullptr);

    object->transform().SetPosition({10, 0, 10});
    StepFrames(2);
    EXPECT_EQ(marker->worldPosition, Vector3(10, 0, 10));
    // The object is now 15 m north, which is under the 30 m limit: 15 * 2 + 1 = 31, still below
    // the top edge.
    EXPECT_EQ(At(first.minimap->IconFor(marker.get())), Vector2(1, 31));

    // No frame is stepped between switching the object off and looking, so the icons must leave
    // within SetActive itself. Destroying it further down does get a frame.
    object->SetActive(false);
    EXPECT_EQ(first.minimap->IconFor(marker.get()), nullptr);
    EXPECT_EQ(second.minimap->IconFor(marker.get()), nullptr);
    object->SetActive(true);
    EXPECT_NE(first.minimap->IconFor(marker.get()), nullptr);
    engine::Destroy(object);
    StepFrames(1);
    EXPECT_TRUE(Minimap::markers().empty());
    EXPECT_EQ(first.minimap->icons().size(), 0u);
}

// ClearEnemies empties the widget but not the registry. The next add therefore brings back the
// cleared marker's icon next to the new one, which makes 2.
TEST_F(HUDMinimapTest, ClearingDropsEveryIconUntilTheNextChange) {
    View view = MakeView("Hero", iconTemplate);
    auto a = Marker({0, 0, 0});
    Minimap::AddMarker(a);
    view.minimap->ClearEnemies();
    EXPECT_TRUE(view.minimap->icons().empty());
    Minimap::AddMarker(Marker({1, 0, 0}));
    EXPECT_EQ(view.minimap->icons().size(), 2u);
}

TEST_F(HUDMinimapTest, TheMinimapHidesDuringACutscene) {
    View view = MakeView("Hero", iconTemplate);
    EXPECT_TRUE(view.shown->activeSelf());
    // The cutscene flag is global and the widget follows it when a frame runs, hence the step
    // after each change.
    Cutscenes::SetInCutscene(true);
    StepFrames(1);
    EXPECT_FALSE(view.shown->activeSelf());
    Cutscenes::SetInCutscene(false);
    StepFrames(1);
    EXPECT_TRUE(view.shown->activeSelf());
}

// Each widget reports a bad setup once, however many markers arrive. Two adds give one error from
// the first widget; the third add reaches both widgets, yet only the second has something new to
// say, so the total is 2.
TEST_F(HUDMinimapTest, AMissingIconTemplateIsOneClearErrorAndNoIcon) {
    View view = MakeView("Hero", nullptr);
    Minimap::AddMarker(Marker({0, 0, 1}));
    Minimap::AddMarker(Marker({0, 0, 2}));
    EXPECT_TRUE(view.minimap->icons().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "needs an icon template and both icon parents"), 1);

    engine::Prefab* bare = engine::Assets::Create<engine::Prefab>(
        "Bare Icon", [](engine::GameObject& root) { root.AddComponent<engine::RectTransform>(); });
    View noImage = MakeView("Second", bare);
    Minimap::AddMarker(Marker({0, 0, 3}));
    EXPECT_TRUE(noImage.minimap->icons().empty());
    // The first minimap stays quiet; the second says its own once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Bare Icon\" has no image"), 1);
}

}  // namespace
