/*
 * Checks a camera component that hides the other player's character from one view and lets the two
 * bodies pass through each other. The hiding lasts only while this camera draws: the mesh is off
 * when the camera's pre-render callbacks have run and on again once the frame is over. The fixture
 * therefore records both meshes from inside a pre-render callback, and the tests compare that
 * record with the state after the frame.
 */
#include "player/multiplayer/parallel_universes.h"

#include <gtest/gtest.h>

#include <string>

#include "content/heroes/hero_builder.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "player/actor/actor.h"
#include "presentation/animation/actor_animation.h"
#include "support/runtime_fixture.h"

namespace {

// Two characters, each a body with its controller and an animation driver whose model holds a
// skinned mesh, and the first one's camera with the component.
class ParallelUniversesTest : public veyran::testing::RuntimeTest {
protected:
    struct Body {
        Actor* actor = nullptr;
        engine::CapsuleCollider* capsule = nullptr;
        engine::SkinnedMeshRenderer* mesh = nullptr;
    };

    ParallelUniversesTest() {
        mine = Make("Jory");
        theirs = Make("Second");
        engine::GameObject* cameraObject = engine::GameObject::Create("Jory Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        universes = cameraObject->AddComponent<ParallelUniverses>();
        // The order matters: the first actor is the one this camera keeps showing, the second the
        // one it hides.
        universes->SetPlayers(mine.actor, theirs.actor);
        // Watches what this camera draws: it is added after the component's own call.
        StepFrames(1);
        // One frame has passed by now, so the component has already registered its callback and
        // this one runs after it, seeing the meshes as they will be drawn.
        camera->preRender().Add(nullptr, [this](engine::Camera&) {
            mineDrawn = mine.mesh->enabled();
            theirsDrawn = theirs.mesh->enabled();
        });
    }

    // The skin hangs under the model and the model under the body, so the animation driver has a
    // mesh below it. The actor learns of the driver through the behaviour list, since the driver
    // sits on the child object.
    Body Make(const std::string& name) {
        engine::CreationBatch batch(world());
        engine::GameObject* object = engine::GameObject::Create(name);
        Body b;
        b.capsule = veyran::content::AddHeroBody(*object).capsule;
        b.actor = object->AddComponent<Actor>();
        engine::GameObject* model = engine::GameObject::Create(name + " Model");
        model->transform().SetParent(&object->transform(), false);
        auto* animation = model->AddComponent<Actor_Animation>();
        engine::GameObject* skin = engine::GameObject::Create(name + " Skin");
        skin->transform().SetParent(&model->transform(), false);
        b.mesh = skin->AddComponent<engine::SkinnedMeshRenderer>();
        b.actor->SetActorBehaviours({animation});
        return b;
    }

    Body mine;
    Body theirs;
    engine::Camera* camera = nullptr;
    ParallelUniverses* universes = nullptr;
    // Both records start false, so a true one also proves that the callback ran.
    bool mineDrawn = false;
    bool theirsDrawn = false;
};

TEST_F(ParallelUniversesTest, OnHidesTheOtherFromThisViewOnlyAndLetsTheBodiesPass) {
    universes->EnableParallelUniverses();
    StepFrames(1);
    EXPECT_TRUE(mineDrawn);
    EXPECT_FALSE(theirsDrawn);
    EXPECT_TRUE(theirs.mesh->enabled());  // shown again for the other player's view
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*mine.capsule, *theirs.capsule));
}

TEST_F(ParallelUniversesTest, OffShowsBothAgainAndTheBodiesCollide) {
    universes->EnableParallelUniverses();
    StepFrames(1);
    // Simulates being turned off between hiding and showing. Turning off must restore the mesh
    // itself, as no later callback will.
    theirs.mesh->SetEnabled(false);  // as if switched off before another camera's view
    universes->DisableParallelUniverses();
    // Checked before any frame is stepped: mesh and collision are restored within the call.
    EXPECT_TRUE(theirs.mesh->enabled());
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*mine.capsule, *theirs.capsule));
    StepFrames(1);
    EXPECT_TRUE(mineDrawn);
    EXPECT_TRUE(theirsDrawn);

    universes->EnableParallelUniverses();  // and on again
    StepFrames(1);
    EXPECT_FALSE(theirsDrawn);
}

}  // namespace
