/*
 * Checks how the ground's tag becomes the hero's current surface and when a change is announced.
 * The fixture puts him on a tagged floor, tests re-tag that floor between steps, and a recorder
 * keeps the order of the events. A surface is raised when it changes, not on each grounded frame,
 * and it holds over untagged ground and in the air.
 */
#include "player/movement/actor_surface_types.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "player/movement/character_world.h"
#include "support/event_recorder.h"

namespace {

using ::testing::ElementsAre;

// A hero on a floor whose tag the test sets, with a recorder of the surfaces raised.
class SurfaceTypesTest : public movement_test::CharacterWorld {
protected:
    void Build(const char* floorTag) {
        floor = Floor();
        floor->gameObject().SetTag(floorTag);
        hero = MakeCharacter({0, 0, 0}, [&](engine::GameObject& object, std::vector<ActorBehaviour*>& list) {
            surfaces = object.AddComponent<Actor_SurfaceTypes>();
            // Attached while the hero is being assembled, so the very first surface is recorded
            // too.
            raised.Attach(surfaces->surfaceUpdatedEvent());
            list.push_back(surfaces);
        });
    }

    engine::BoxCollider* floor = nullptr;
    movement_test::Character hero;
    Actor_SurfaceTypes* surfaces = nullptr;
    veyran::testing::EventRecorder<SurfaceType> raised;
};

TEST_F(SurfaceTypesTest, StartsOnEarthAndRaisesItOnce) {
    Build("Earth");
    StepFrames(10);
    EXPECT_EQ(surfaces->currentSurfaceType(), SurfaceType::Earth);
    // Ten frames on the same ground must give a single event.
    EXPECT_THAT(raised.all(), ElementsAre(SurfaceType::Earth));
}

TEST_F(SurfaceTypesTest, SteppingOntoSnowRaisesSnowOnceAndUntaggedGroundChangesNothing) {
    Build("Earth");
    StepFrames(5);
    floor->gameObject().SetTag("Snow");
    StepFrames(10);
    EXPECT_EQ(surfaces->currentSurfaceType(), SurfaceType::Snow);
    floor->gameObject().SetTag("Untagged");
    StepFrames(10);
    EXPECT_EQ(surfaces->currentSurfaceType(), SurfaceType::Snow);
    EXPECT_THAT(raised.all(), ElementsAre(SurfaceType::Earth, SurfaceType::Snow));
}

TEST_F(SurfaceTypesTest, AirborneFramesKeepTheLastSurface) {
    Build("Wood");
    StepFrames(5);
    ASSERT_EQ(surfaces->currentSurfaceType(), SurfaceType::Wood);
    hero.controller->Jump(6);
    // Changed after the jump with no frame between, so he never stands on the new tag before
    // taking off.
    floor->gameObject().SetTag("Pavement");
    StepFrames(5);
    ASSERT_FALSE(hero.controller->grounded());
    EXPECT_EQ(surfaces->currentSurfaceType(), SurfaceType::Wood);
    StepSeconds(1);
    EXPECT_EQ(surfaces->currentSurfaceType(), SurfaceType::Pavement);
}

}  // namespace
