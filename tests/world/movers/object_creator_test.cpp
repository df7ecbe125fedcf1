/*
 * Checks a creator that drops copies of a prefab at random intervals, places them on a segment
 * around itself and clears them when its course respawns or when it is destroyed. The fixture
 * builds the creator, a separate pile object that becomes the copies' parent and, on request, a
 * course with one checkpoint. The tests step simulated time and read the creator's list of copies.
 * Since intervals are random, counts are checked against limits worked out from the shortest and
 * longest interval.
 */
#include "world/movers/object_creator.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/utility/global_references.h"
#include "story/missions/trigger_object_check_point.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;

class ObjectCreatorTest : public veyran::testing::RuntimeTest {
protected:
    ObjectCreatorTest() {
        rock = engine::Assets::Create<engine::Prefab>("Rock", [](engine::GameObject&) {});
        // A respawn runs behind the shared fade to black.
        auto* globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        // Set in the constructor, before any test body can ask for a respawn.
        globals->fadeToBlackTrigger = Corvo::Common::GameEvents::GameEventTrigger(
            engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("FadeToBlack"));
    }

    // Drops rocks every 1 to 2 game seconds on a segment 3 m either way along x and 1 m along z,
    // into a pile object; with a course whose one checkpoint it clears on.
    ObjectCreator* Creator(bool withCourse = false, bool withTemplate = true) {
        engine::CreationBatch batch(world());
        pile = engine::GameObject::Create("Pile");
        engine::GameObject* object = engine::GameObject::Create("Rockfall");
        object->transform().SetPosition({10, 5, 0});
        // The turn serves two checks: copies must take on this yaw, while their offsets must stay
        // along the world axes.
        object->transform().SetRotation(engine::math::YawRotation(30));
        auto* creator = object->AddComponent<ObjectCreator>();
        if (withTemplate) creator->SetTemplate(rock);
        creator->SetParent(&pile->transform());
        creator->SetMinMaxInterval({1, 2});
        creator->SetCreateRange({3, 0, 1});
        if (withCourse) {
            engine::GameObject* courseObject = engine::GameObject::Create("Course");
            engine::GameObject* checkpoint = engine::GameObject::Create("Checkpoint");
            // The checkpoint becomes a child before the set component is added, so the set has its
            // checkpoint in place from the moment it exists.
            checkpoint->transform().SetParent(&courseObject->transform(), false);
            checkpoint->AddComponent<TriggerObject_CheckPoint>();
            course = courseObject->AddComponent<CheckPointSet>();
            creator->SetCheckpointSet(course);
        }
        return creator;
    }

    engine::Prefab* rock = nullptr;
    engine::GameObject* pile = nullptr;
    CheckPointSet* course = nullptr;
};

TEST_F(ObjectCreatorTest, DropsCopiesAtIntervalsWithinItsRangeOnItsSegment) {
    // Fixes the intervals and positions drawn, so the limits below meet the same values on each
    // run.
    engine::Random::Seed(3);
    ObjectCreator* creator = Creator();
    StepSeconds(0.98f);
    EXPECT_TRUE(creator->gos().empty()) << "no copy before the shortest interval";
    // Brings the run to 20.98 s. At the longest interval copies come at 2, 4 and so on up to 20 s,
    // which makes the ten required below.
    StepSeconds(20);
    // 20 s at 1 to 2 s apart.
    EXPECT_GE(creator->gos().size(), 10u);
    // At the shortest interval copies come at 1, 2 and so on up to 20 s, which is twenty; the
    // limit leaves one to spare.
    EXPECT_LE(creator->gos().size(), 21u);
    for (const auto& copy : creator->gos()) {
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->transform().parent(), &pile->transform());
        const Vector3 offset = copy->transform().position() - Vector3(10, 5, 0);
        // One number for all three axes: the copies lie on the segment, x always three times z.
        EXPECT_NEAR(offset.x, 3 * offset.z, 1e-4f);
        EXPECT_LE(std::abs(offset.x), 3 + 1e-4f);
        EXPECT_EQ(offset.y, 0);
        // The pile is not turned, so these 30 degrees come from the creator and not from the
        // parent.
        EXPECT_NEAR(copy->transform().eulerAngles().y, 30, 1e-3f);
    }
}

TEST_F(ObjectCreatorTest, ARespawnClearsEveryCopyAndCreationGoesOn) {
    ObjectCreator* creator = Creator(true);
    StepSeconds(6);
    // Even at 2 s apart, copies at 2, 4 and 6 s make three.
    ASSERT_GE(creator->gos().size(), 3u);
    // A Ref tests false once its object is destroyed, so this can be checked after the creator has
    // dropped the copy from its list.
    const engine::Ref<engine::GameObject> first = creator->gos().front();

    course->InvokeRespawn();
    // Only about 0.1 s is left after the clearing, and copies are at least 1 s apart, so no more
    // than one new copy fits in.
    StepSeconds(1.1f);  // the set raises its respawn a second after moving the players
    EXPECT_TRUE(creator->gos().size() <= 1u) << "at most one new copy since";
    EXPECT_FALSE(first) << "destroyed";
    StepSeconds(6);
    EXPECT_GE(creator->gos().size(), 3u);

    // The second respawn clears as well.
    course->InvokeRespawn();
    // Shows that the creator still listens after the first respawn and does not respond just once.
    StepSeconds(1.1f);
    EXPECT_LE(creator->gos().size(), 1u);
}

TEST_F(ObjectCreatorTest, GoingTakesItsCopiesWithIt) {
    ObjectCreator* creator = Creator();
    StepSeconds(6);
    // Taken by value, because the creator's own list goes away with it.
    const std::vector<engine::Ref<engine::GameObject>> copies = creator->gos();
    ASSERT_FALSE(copies.empty());
    // The copies are children of the pile, which stays, so they do not go through the hierarchy:
    // the creator has to destroy them itself.
    engine::Destroy(&creator->gameObject());
    StepFrames(1);
    for (const auto& copy : copies) EXPECT_FALSE(copy);
}

TEST_F(ObjectCreatorTest, WithoutATemplateItMakesNothingAndSaysSoOnce) {
    ObjectCreator* creator = Creator(false, false);
    // Long enough for at least two intervals, so an error repeated at each attempt would be
    // counted more than once.
    StepSeconds(5);
    EXPECT_TRUE(creator->gos().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no template"), 1);
}

}  // namespace
