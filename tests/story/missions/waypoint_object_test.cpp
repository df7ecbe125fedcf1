/*
 * Exercises waypoint objects through activation, movement, deactivation and destruction, then
 * checks how a layered group picks which waypoint object to show. The first two tests read two
 * shared lists, the registered waypoints and the live map markers, to see what activation adds and
 * what deactivation or destruction removes. The last test calls the trigger methods directly
 * instead of moving actors through volumes, and steps a frame before reading the result. Each test
 * starts from a fresh fixture object, with the helpers building whatever scene objects it needs.
 */
#include "story/missions/waypoint_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "story/missions/layered_waypoint_group.h"
#include "story/missions/trigger_object_layered_waypoint.h"
#include "story/missions/waypoint.h"
#include "story/missions/waypoints.h"
#include "support/runtime_fixture.h"
#include "ui/menus/map_marker.h"

namespace {

class WaypointObjectTest : public veyran::testing::RuntimeTest {
protected:
    WaypointObject* MakeWaypointObject(const engine::Vector3& position, bool mapMarker = true) {
        engine::GameObject* object = engine::GameObject::Create("Waypoint");
        // Kept inactive until the sprite, colours and marker flag are set, so that the activation
        // at the end already sees them. Activating first would let the enable step run on
        // unconfigured values.
        object->SetActive(false);
        object->transform().SetPosition(position);
        auto* waypoint = object->AddComponent<WaypointObject>();
        waypoint->SetOverrideSprite(icon);
        waypoint->SetTextColors(top, bottom);
        waypoint->SetAddMapMarker(mapMarker);
        object->SetActive(true);
        return waypoint;
    }
    Actor* MakePlayer(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        // Declared before the first AddComponent and alive until return, so both components and
        // the behaviour list are set up within the batch's scope.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        actor->SetActorBehaviours({object->AddComponent<Actor_Player>()});
        return actor;
    }

    engine::Sprite* icon = engine::Assets::Create<engine::Sprite>("Icon.Shop");
    // The two colours differ so that a gradient with top and bottom swapped fails the comparison.
    engine::Color top{1, 0, 0, 1};
    engine::Color bottom{0, 0, 1, 1};
};

TEST_F(WaypointObjectTest, AnEnabledObjectIsMarkedAndFollowedAndADisableTakesItsMarksAway) {
    WaypointObject* object = MakeWaypointObject({1, 2, 3});
    Waypoint* waypoint = object->waypoint();
    ASSERT_NE(waypoint, nullptr);
    EXPECT_TRUE(Waypoints::Contains(waypoint));
    EXPECT_EQ(waypoint->overrideSprite.Get(), icon);
    EXPECT_FALSE(waypoint->usesOverrides());
    EXPECT_EQ(waypoint->overrideVertexGradient, engine::VertexGradient(top, top, bottom, bottom));
    // Fatal on mismatch because the next line indexes element 0, which would be out of range on an
    // empty list.
    ASSERT_EQ(MapMarker::allMapMarkers().size(), 1u);
    const MapMarker& marker = *MapMarker::allMapMarkers()[0];
    EXPECT_EQ(marker.sprite.Get(), icon);
    EXPECT_EQ(marker.spriteSize, 50);

    object->transform().SetPosition({7, 0, 7});
    // The new position is expected on the waypoint and marker after one frame, so the step must
    // come before the reads.
    StepFrames(1);
    EXPECT_EQ(waypoint->position, engine::Vector3(7, 0, 7));
    EXPECT_EQ(MapMarker::allMapMarkers()[0]->worldPosition, engine::Vector3(7, 0, 7));

    // No frame is stepped here: both lists must be updated by the time SetActive returns. The
    // waypoint itself has to outlive the disable, since the same pointer is expected back after
    // re-enabling.
    object->gameObject().SetActive(false);
    EXPECT_FALSE(Waypoints::Contains(waypoint));
    EXPECT_TRUE(MapMarker::allMapMarkers().empty());
    EXPECT_EQ(object->mapMarker(), nullptr);

    object->gameObject().SetActive(true);  // the same waypoint, a fresh map marker
    EXPECT_EQ(object->waypoint(), waypoint);
    EXPECT_TRUE(Waypoints::Contains(waypoint));
    EXPECT_EQ(MapMarker::allMapMarkers().size(), 1u);

    // From here on, object and waypoint must not be dereferenced, so only the shared lists are
    // checked.
    engine::DestroyImmediate(&object->gameObject());
    EXPECT_TRUE(Waypoints::waypoints().empty());
    EXPECT_TRUE(MapMarker::allMapMarkers().empty());
}

TEST_F(WaypointObjectTest, WithoutAMapMarkerOnlyTheWaypointIsAdded) {
    WaypointObject* object = MakeWaypointObject({0, 0, 0}, false);
    EXPECT_TRUE(Waypoints::Contains(object->waypoint()));
    EXPECT_TRUE(MapMarker::allMapMarkers().empty());
}

TEST_F(WaypointObjectTest, TheLayerTheLeadPlayerStandsInReplacesTheDefaultWaypoint) {
    // Jory is created before Dax and is the one the assertions below treat as the lead player.
    Actor* jory = MakePlayer("Jory");
    Actor* dax = MakePlayer("Dax");
    engine::GameObject* root = engine::GameObject::Create("Layers");
    // Parents each trigger volume under the root that will carry the group, but leaves the object
    // it shows outside that hierarchy.
    auto makeLayer = [root](const char* name) {
        engine::GameObject* volume = engine::GameObject::Create(name);
        volume->transform().SetParent(&root->transform(), false);
        auto* layer = volume->AddComponent<TriggerObject_LayeredWaypoint>();
        engine::GameObject* shown = engine::GameObject::Create(std::string(name) + " Waypoint");
        layer->SetWaypointObject(shown);
        return layer;
    };
    TriggerObject_LayeredWaypoint* upstairs = makeLayer("Upstairs");
    TriggerObject_LayeredWaypoint* cellar = makeLayer("Cellar");
    engine::GameObject* fallback = engine::GameObject::Create("Default Waypoint");
    // Added once both layers are children of the root; after one frame the group is expected to
    // hold exactly those two.
    auto* group = root->AddComponent<LayeredWaypointGroup>();
    group->SetDefaultWaypoint(fallback);
    StepFrames(1);
    ASSERT_EQ(group->layeredWaypoints().size(), 2u);
    EXPECT_TRUE(fallback->activeSelf());
    EXPECT_FALSE(upstairs->waypointObject()->activeSelf());

    cellar->Trigger(dax);  // not the lead player: nothing changes
    StepFrames(1);
    EXPECT_FALSE(cellar->waypointObject()->activeSelf());
    EXPECT_TRUE(fallback->activeSelf());

    // The same call as with Dax, now with the lead player: the cellar's object replaces the
    // default, while the upstairs one stays hidden.
    cellar->Trigger(jory);
    StepFrames(1);
    EXPECT_TRUE(cellar->waypointObject()->activeSelf());
    EXPECT_FALSE(upstairs->waypointObject()->activeSelf());
    EXPECT_FALSE(fallback->activeSelf());

    // Dax leaving must not clear the state Jory set; only Jory's own exit, next, brings the
    // default back.
    cellar->ResetTrigger(dax);
    StepFrames(1);
    EXPECT_TRUE(cellar->playerInside());
    cellar->ResetTrigger(jory);
    StepFrames(1);
    EXPECT_FALSE(cellar->waypointObject()->activeSelf());
    EXPECT_TRUE(fallback->activeSelf());
}

}  // namespace
