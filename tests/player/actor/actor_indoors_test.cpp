/*
 * Checks that an actor counts as indoors while at least one volume added to it is still registered
 * and alive. The fixture builds one actor with the behaviour, and the tests hand it volumes
 * directly through AddIndoorsVolume and RemoveIndoorsVolume, so no physics contact is involved.
 */
#include "player/actor/actor_indoors.h"

#include <gtest/gtest.h>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "support/runtime_fixture.h"
#include "world/props/trigger_object_indoor_volume.h"

namespace {

class ActorIndoorsTest : public veyran::testing::RuntimeTest {
protected:
    ActorIndoorsTest() {
        engine::GameObject* object = engine::GameObject::Create("Hero");
        // The batch lives to the end of the constructor, so it covers both components and the
        // behaviour list together.
        engine::CreationBatch batch(world());
        auto* actor = object->AddComponent<Actor>();
        indoors = object->AddComponent<Actor_Indoors>();
        actor->SetActorBehaviours({indoors});
    }

    static TriggerObject_IndoorVolume* MakeVolume() {
        return engine::GameObject::Create("House")->AddComponent<TriggerObject_IndoorVolume>();
    }

    Actor_Indoors* indoors = nullptr;
};

TEST_F(ActorIndoorsTest, IndoorsUntilTheLastVolumeIsLeft) {
    TriggerObject_IndoorVolume* hall = MakeVolume();
    TriggerObject_IndoorVolume* cellar = MakeVolume();
    EXPECT_FALSE(indoors->indoors());

    indoors->AddIndoorsVolume(hall);
    indoors->AddIndoorsVolume(hall);
    indoors->AddIndoorsVolume(cellar);
    // After two adds, this one removal has to take hall out completely; cellar alone then keeps
    // the actor indoors.
    indoors->RemoveIndoorsVolume(hall);
    EXPECT_TRUE(indoors->indoors());
    indoors->RemoveIndoorsVolume(cellar);
    EXPECT_FALSE(indoors->indoors());  // the double add counted once
}

TEST_F(ActorIndoorsTest, DestroyedVolumeDropsOutAtTheNextFrame) {
    TriggerObject_IndoorVolume* hall = MakeVolume();
    indoors->AddIndoorsVolume(hall);

    engine::Destroy(&hall->gameObject());
    StepFrames(1);
    EXPECT_TRUE(indoors->indoors());  // this frame's update ran before the destruction
    StepFrames(1);
    EXPECT_FALSE(indoors->indoors());
}

}  // namespace
