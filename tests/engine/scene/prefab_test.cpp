/*
 * Checks how a prefab turns a template-building callback into live objects: where the copy and its
 * children land, which parent and scene they join, and when their components wake. The tests share
 * one turret template whose probes write their hook calls into the fixture's log, so geometry and
 * hook order can both be read back once Instantiate returns. Building the template and waking it
 * are separate steps, and the first has to finish before the second begins.
 */
#include "engine/scene/prefab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/test_probe.h"

namespace {

namespace math = engine::math;
using engine::GameObject;
using engine::Prefab;
using engine::Vector3;
using engine_test::OtherProbe;
using engine_test::Probe;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PrefabTest : public engine_test::ProbeTest {
protected:
    // A root with a probe and a child "Muzzle" one metre ahead with another probe. The child is
    // parented the common way, keeping its world pose, with no local position set afterwards.
    Prefab& Turret() {
        return *runtime->assets().Create<Prefab>("Turret", [this](GameObject& root) {
            root.AddComponent<Probe>("root", &calls);
            GameObject* muzzle = GameObject::Create("Muzzle");
            muzzle->transform().SetPosition({0, 0, 1});
            muzzle->transform().SetParent(&root.transform());
            muzzle->AddComponent<OtherProbe>("muzzle", &calls);
            // Holds only if the log is empty when the template builds, so a test that instantiates
            // a second time has to drain the log first.
            EXPECT_TRUE(calls.calls.empty()) << "nothing wakes while the template builds";
        });
    }
};

TEST_F(PrefabTest, InstantiatePlacesTheRootAndTheTemplatesChildrenFollow) {
    // Yaw 90 turns forward from (0,0,1) to (1,0,0), so the muzzle lands at (10,0,5) + (1,0,0) =
    // (11,0,5) while its local offset stays (0,0,1).
    GameObject* turret = engine::Instantiate(Turret(), {10, 0, 5}, math::YawRotation(90));
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->name(), "Turret");
    ExpectNear(turret->transform().position(), {10, 0, 5});
    ExpectNear(turret->transform().forward(), {1, 0, 0});
    engine::Transform* muzzle = turret->transform().Find("Muzzle");
    ASSERT_NE(muzzle, nullptr);
    ExpectNear(muzzle->position(), {11, 0, 5});
    ExpectNear(muzzle->localPosition(), {0, 0, 1});
}

TEST_F(PrefabTest, InstantiateUnderAParentTakesTheGivenPoseInWorldSpace) {
    GameObject* base = GameObject::Create("Base");
    base->transform().SetPosition({0, 3, 0});
    base->transform().SetRotation(math::YawRotation(-90));

    // The base is raised and turned so that the two readings of the pose differ: taken as local,
    // (2,3,2) would end up at (-2,6,2) in the world.
    GameObject* turret = engine::Instantiate(Turret(), {2, 3, 2}, math::Identity(), &base->transform());
    EXPECT_EQ(turret->transform().parent(), &base->transform());
    ExpectNear(turret->transform().position(), {2, 3, 2});
    ExpectNear(turret->transform().forward(), {0, 0, 1});
    ExpectNear(turret->transform().Find("Muzzle")->position(), {2, 3, 3});
    EXPECT_EQ(turret->scene(), base->scene());
}

TEST_F(PrefabTest, InstantiatedComponentsWakeTogetherBeforeItReturns) {
    Prefab& prefab = Turret();
    bool rootSawMuzzle = false;
    Prefab& wrapped = *runtime->assets().Create<Prefab>("Wrapped", [&](GameObject& root) {
        prefab.Build(root);
        // The nested build has added the probe but not woken it, so a hook set here is still in
        // time for its Awake.
        root.GetComponent<Probe>()->onAwake = [&](Probe& self) {
            rootSawMuzzle = self.gameObject().GetComponentInChildren<OtherProbe>() != nullptr;
        };
    });
    engine::Instantiate(wrapped);
    EXPECT_TRUE(rootSawMuzzle);
    EXPECT_EQ(calls.Take(),
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "muzzle.Awake", "muzzle.OnEnable"}));
}

TEST_F(PrefabTest, InstantiateUnderAnInactiveParentWakesNothingUntilItIsActivated) {
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    GameObject* turret = engine::Instantiate(Turret(), {0, 0, 0}, math::Identity(), &shelf->transform());
    EXPECT_FALSE(turret->activeInHierarchy());
    EXPECT_TRUE(calls.Take().empty());
    shelf->SetActive(true);
    EXPECT_EQ(calls.Count("root.Awake"), 1);
    EXPECT_EQ(calls.Count("muzzle.Awake"), 1);
}

}  // namespace
