/*
 * Checks that walkers count as indoors while they are inside at least one indoor volume, and that
 * each walker's state is his own. House places trigger cubes, and Walker builds an actor whose
 * detector box finds them. The tests move walkers by setting their positions, step two frames and
 * then read Actor_Indoors, or the error log for a walker without it.
 */
#include "world/props/trigger_object_indoor_volume.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/actor_trigger_objects.h"
#include "player/actor/actor.h"
#include "player/actor/actor_indoors.h"
#include "support/runtime_fixture.h"

namespace {

using engine::Vector3;

class IndoorVolumeTest : public veyran::testing::RuntimeTest {
protected:
    // A 4 m cube of indoors centred on `centre`.
    static void House(const Vector3& centre) {
        engine::GameObject* object = engine::GameObject::Create("House");
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        object->transform().SetPosition(centre);
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({4, 4, 4});
        object->AddComponent<TriggerObject_IndoorVolume>();
    }

    // A walker with a detector, and with Actor_Indoors when `tracked`.
    engine::GameObject* Walker(bool tracked, Actor_Indoors** indoors = nullptr) {
        engine::GameObject* object = engine::GameObject::Create("Walker");
        engine::CreationBatch batch(world());
        engine::GameObject* boxObject = engine::GameObject::Create("Box");
        // As a child of the walker, the detector's box follows every move of his transform.
        boxObject->transform().SetParent(&object->transform(), false);
        auto* box = boxObject->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        // Raises the box to y = 1, the height at which the tests centre their houses.
        box->SetCenter({0, 1, 0});
        auto* actor = object->AddComponent<Actor>();
        auto* detector = object->AddComponent<Actor_TriggerObjects>();
        detector->SetBoxCollider(box);
        std::vector<ActorBehaviour*> list{detector};
        // `indoors` must point to a variable when `tracked` is true, because the new component is
        // written through it.
        if (tracked) {
            *indoors = object->AddComponent<Actor_Indoors>();
            list.push_back(*indoors);
        }
        actor->SetActorBehaviours(list);
        return object;
    }
};

TEST_F(IndoorVolumeTest, WalkerStaysIndoorsUntilItHasLeftBothOverlappingHouses) {
    House({0, 1, 0});
    // The houses span x from -2 to 2 and from 1 to 5, so they overlap between 1 and 2. A walker at
    // 1.5 is in both, at 4.5 in the second only, and at 10 in neither.
    House({3, 1, 0});
    Actor_Indoors* indoors = nullptr;
    engine::GameObject* walker = Walker(true, &indoors);

    walker->transform().SetPosition({1.5f, 0, 0});  // in both
    StepFrames(2);
    EXPECT_TRUE(indoors->indoors());
    walker->transform().SetPosition({4.5f, 0, 0});  // left the first only
    StepFrames(2);
    EXPECT_TRUE(indoors->indoors());
    walker->transform().SetPosition({10, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(indoors->indoors());
}

TEST_F(IndoorVolumeTest, TheFirstOfTwoWalkersToLeaveIsOutdoorsWhileTheOtherStaysIn) {
    House({0, 1, 0});
    Actor_Indoors* first = nullptr;
    Actor_Indoors* second = nullptr;
    engine::GameObject* firstWalker = Walker(true, &first);
    engine::GameObject* secondWalker = Walker(true, &second);
    // Both walkers are now in the one house, which spans x from -2 to 2.
    secondWalker->transform().SetPosition({1, 0, 0});
    StepFrames(2);
    ASSERT_TRUE(first->indoors());
    ASSERT_TRUE(second->indoors());

    firstWalker->transform().SetPosition({10, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(first->indoors());
    EXPECT_TRUE(second->indoors());
    // The walkers trade places within the same step, so one entry and one exit must each reach the
    // right walker.
    firstWalker->transform().SetPosition({-1, 0, 0});  // back in
    secondWalker->transform().SetPosition({10, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(first->indoors());
    EXPECT_FALSE(second->indoors());
}

TEST_F(IndoorVolumeTest, WalkerWithoutIndoorStateIsIgnored) {
    House({0, 1, 0});
    // He starts at the origin, inside the house, so both entering and leaving are tried without an
    // Actor_Indoors to tell.
    engine::GameObject* walker = Walker(false);
    StepFrames(2);
    walker->transform().SetPosition({10, 0, 0});
    StepFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
