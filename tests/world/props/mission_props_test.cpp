// The harvest wagon, the wood chipper and the wood bundle fed to it, and the props that only look
// after meshes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "support/game_event_recorder.h"
#include "support/printers.h"
#include "support/runtime_fixture.h"
#include "world/props/bounds_increaser.h"
#include "world/props/collision_mission_prop.h"
#include "world/props/mesh_combine_group.h"
#include "world/props/wood_bundle.h"

namespace {

using engine::LogLevel;
using engine::Vector3;
using veyran::testing::GameEventRecorder;

// Builds props and bundles afresh for each test. `particles` is overwritten by each MakeProp that
// attaches particles, so play counts belong to the latest such prop, while `mission` is wired to
// every prop made and adds up the firings of them all.
class MissionPropTest : public veyran::testing::RuntimeTest {
protected:
    // A prop at the origin with a 2 m checker box looking on "Ground", its particles and its trigger.
    template <class Prop>
    Prop* MakeProp(bool withParticles = true, bool withChecker = true) {
        engine::GameObject* object = engine::GameObject::Create("Prop");
        // The prop sits on "Trigger" while its checker looks only on "Ground", so its own box
        // falls outside the checker's mask.
        object->SetLayer(engine::LayerMask::NameToLayer("Trigger"));
        auto* box = object->AddComponent<engine::BoxCollider>();
        // The box reaches 1 m from the origin on each axis: a bundle at x = 5 is outside it, one
        // at x = 0.5 is inside.
        box->SetSize({2, 2, 2});
        box->SetIsTrigger(true);
        auto* checker = object->AddComponent<CollisionChecker>();
        checker->SetLayer(engine::LayerMask::GetMask("Ground"));
        checker->SetCollider(box);
        auto* prop = object->AddComponent<Prop>();
        if (withParticles) prop->SetParticles(particles = object->AddComponent<engine::ParticleSystem>());
        if (withChecker) prop->SetCollisionChecker(checker);
        prop->SetMissionTrigger(mission.Send(0.5f));
        return prop;
    }

    // A bundle on "Ground" at `at`, firing `events` when found.
    WoodBundle* Bundle(const Vector3& at, Corvo::Common::GameEvents::GameEventTriggerList events = {}) {
        engine::GameObject* object = engine::GameObject::Create("Wood Bundle");
        object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        object->transform().SetPosition(at);
        // Reaches 0.25 m from the centre, so a bundle at x = 0.5 spans 0.25 to 0.75 and lies
        // wholly within the prop's box.
        object->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        auto* bundle = object->AddComponent<WoodBundle>();
        bundle->SetEventsToTrigger(std::move(events));
        return bundle;
    }

    engine::ParticleSystem* particles = nullptr;
    GameEventRecorder mission{"Mission Step"};
};

TEST_F(MissionPropTest, EachBundleFedToTheChipperBurstsItsChipsAndFiresTheMissionTriggerAfterItsDelay) {
    MakeProp<WoodChipper>();
    GameEventRecorder chopped("Chopped"), counted("Counted");
    WoodBundle* bundle = Bundle({5, 0, 0}, {chopped.Send(), counted.Send(0.2f)});
    // The bundle exists but is out of reach, so nothing may burst yet.
    StepFrames(2);
    EXPECT_EQ(particles->playCount(), 0);

    bundle->transform().SetPosition({0.5f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(particles->playCount(), 1);
    EXPECT_EQ(chopped.count(), 1u) << "the bundle's own triggers, the undelayed one at once";
    EXPECT_TRUE(counted.empty());
    EXPECT_TRUE(mission.empty());
    // 0.3 s is past the 0.2 s delay of `counted` but short of the mission trigger's 0.5 s.
    StepSeconds(0.3f);
    EXPECT_EQ(counted.count(), 1u) << "each trigger after its own delay, not after the one before";
    EXPECT_TRUE(mission.empty());
    // About 0.6 s since the bundle was found, which is past the mission trigger's 0.5 s.
    StepSeconds(0.3f);
    EXPECT_EQ(mission.count(), 1u);

    StepSeconds(2);
    EXPECT_EQ(mission.count(), 1u) << "a bundle that stays in the box is fed once";
    // The first bundle is still in the box, so the second must be recognised beside one that was
    // already fed. It carries no triggers of its own; only the prop's reaction is counted.
    Bundle({-0.5f, 0, 0});
    StepSeconds(1);
    EXPECT_EQ(particles->playCount(), 2);
    EXPECT_EQ(mission.count(), 2u) << "a second bundle moves the mission on again";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MissionPropTest, AWagonWithoutParticlesStillMovesTheMissionOnAndSaysNothing) {
    // The same setup as for the chipper below, but for a wagon missing particles are no error.
    MakeProp<HarvestWagon>(false);
    Bundle({0, 0, 0});
    StepSeconds(1);
    EXPECT_EQ(mission.count(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MissionPropTest, AChipperWithoutParticlesSaysSoOnceAndStillMovesTheMissionOn) {
    MakeProp<WoodChipper>(false);
    Bundle({0, 0, 0});
    // Two bundles make the chipper miss its particles twice, yet the error is logged once while
    // the mission trigger fires for both.
    Bundle({0.5f, 0, 0.5f});
    StepSeconds(1);
    EXPECT_EQ(mission.count(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no particles"), 1);
}

TEST_F(MissionPropTest, APropWithoutItsCheckerOrTriggerSaysSoOnceAtStart) {
    MakeProp<HarvestWagon>(true, false);
    Bundle({0, 0, 0});
    StepSeconds(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no collision checker"), 1);
    EXPECT_TRUE(mission.empty());

    // The first prop and its bundle are still at the origin, so this wagon finds that same bundle.
    // `particles` now points to the new wagon's system.
    HarvestWagon* silent = MakeProp<HarvestWagon>();
    // Takes away the trigger MakeProp has just set, before any frame has run on this wagon.
    silent->SetMissionTrigger({});
    StepSeconds(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "has no mission trigger"), 1);
    EXPECT_EQ(particles->playCount(), 1) << "the load still bursts";
    // One error from each of the two wagons and no others.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(MissionPropTest, TheBoundsIncreaserWidensEveryRendererToAThirtyKilometreCubeAndSkipsAMissingOne) {
    engine::GameObject* object = engine::GameObject::Create("Serpent");
    auto* body = object->AddComponent<engine::SkinnedMeshRenderer>();
    engine::GameObject* tailObject = engine::GameObject::Create("Tail");
    auto* tail = tailObject->AddComponent<engine::SkinnedMeshRenderer>();
    // Moved away from the origin to show that the bounds are centred in each renderer's own space:
    // the tail's centre is still zero.
    tailObject->transform().SetPosition({40, 0, 0});
    // The gap at index 1 must be reported by that index and must not keep the tail after it from
    // being widened.
    object->AddComponent<BoundsIncreaser>()->SetSkinnedMeshRenderers({body, nullptr, tail});
    StepFrames(1);
    for (const engine::SkinnedMeshRenderer* renderer : {body, tail}) {
        EXPECT_EQ(renderer->localBounds().center, (Vector3{0, 0, 0}));
        EXPECT_EQ(renderer->localBounds().size(), (Vector3{30000, 30000, 30000}));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "renderer 1 is missing"), 1);
}

TEST_F(MissionPropTest, AMeshCombineGroupLetsItsMeshesGoWithIt) {
    engine::GameObject* object = engine::GameObject::Create("Village Houses");
    auto* group = object->AddComponent<MeshCombineGroup>();
    EXPECT_TRUE(group->breakIntoGrid());
    EXPECT_EQ(group->gridSize(), 250);
    auto mesh = std::make_shared<engine::Mesh>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A weak pointer watches the mesh without keeping it alive. After the move below the test
    // holds no owner itself, so the mesh lives only as long as something else owns it.
    const std::weak_ptr<engine::Mesh> watched = mesh;
    group->SetGeneratedMeshes({std::move(mesh)});
    StepFrames(1);
    EXPECT_FALSE(watched.expired());
    engine::Destroy(object);
    // The mesh is checked after a further frame, once the destroyed object has let go of it.
    StepFrames(1);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
