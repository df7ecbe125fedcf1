#include "player/camera/actor_camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "legacy_rig_world.h"
#include "player/camera/camera_behaviour.h"
#include "support/runtime_fixture.h"

namespace {

using Priority = CameraBehaviour::CameraPriority;

// Writes its marker field of view while it has the camera; logs its priority changes.
class MarkerBehaviour : public CameraBehaviour {
public:
    Priority priority = Priority::CharacterController;
    bool snapOnLose = false;
    float fov = 60;
    std::vector<std::string>* log = nullptr;

    Priority GetCameraPriority() const override { return priority; }
    bool SnapOnLosePriority() const override { return snapOnLose; }
    void Snap() override { Note("snap"); }
    void OnGainPriority(CameraBehaviour* previous) override {
        Note("gain");
        CameraBehaviour::OnGainPriority(previous);
    }
    void OnLosePriority() override { Note("lose"); }
    void FixedUpdateBehaviour() override {
        Actor_Camera::CameraState state = camera()->currentCameraState();
        state.fieldOfView = fov;
        camera()->SetCameraState(state);
    }

private:
    void Note(const char* what) {
        if (log) log->push_back(gameObject().name() + " " + what);
    }
};

class LegacyRigTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override { r = camera_test::MakeLegacyRig(world(), "Jory"); }

    MarkerBehaviour* Behaviour(const std::string& name, Priority priority, float fov,
                               bool snapOnLose = false) {
        auto* b = engine::GameObject::Create(name)->AddComponent<MarkerBehaviour>();
        b->priority = priority;
        b->fov = fov;
        b->snapOnLose = snapOnLose;
        b->log = &log_;
        made_.emplace_back(b);
        return b;
    }

    // The runtime outlives this fixture's members and destroys the behaviours last: they must not
    // write to the log by then.
    void TearDown() override {
        for (const engine::Ref<MarkerBehaviour>& made : made_)
            if (MarkerBehaviour* behaviour = made.Get()) behaviour->log = nullptr;
    }

    camera_test::LegacyRig r;
    std::vector<std::string> log_;
    std::vector<engine::Ref<MarkerBehaviour>> made_;
};

TEST_F(LegacyRigTest, TheHighestBehaviourWritesTheStateAndTheRigPosesItsChain) {
    MarkerBehaviour* zone = Behaviour("Zone", Priority::TriggerZone, 40);
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    r.rig->AddCameraBehaviour(zone);
    r.rig->AddCameraBehaviour(player);
    r.rig->AddCameraBehaviour(zone);  // once only
    EXPECT_EQ(r.rig->mostRecentBehaviour(), zone) << "sorted by priority, not by arrival";
    EXPECT_TRUE(zone->hasPriority());
    EXPECT_FALSE(player->hasPriority());
    EXPECT_EQ(zone->parentActor(), r.actor);
    EXPECT_EQ(zone->camera(), r.rig);

    StepFrames(1);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 40);

    Actor_Camera::CameraState state;
    state.pivotPosition = {1, 0, 2};
    state.yawRotation = engine::math::YawRotation(90);
    state.rollPosition = {0, 0, -4};
    r.rig->RemoveCameraBehaviour(zone);
    r.rig->RemoveCameraBehaviour(player);
    r.rig->SetCameraState(state);
    StepFrames(1);
    EXPECT_EQ(r.pivot->transform().parent(), nullptr) << "the chain is posed in world space";
    const engine::Vector3 holder = r.holder->transform().position();
    EXPECT_NEAR(holder.x, -3, 1e-4f);  // 4 m behind, facing +x
    EXPECT_NEAR(holder.z, 2, 1e-4f);
}

TEST_F(LegacyRigTest, ABehaviourSnapsWhenItTakesOverFromNothingOrFromOneThatCuts) {
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    r.rig->AddCameraBehaviour(player);
    MarkerBehaviour* cut = Behaviour("Cut", Priority::Cutscene, 30, true);
    r.rig->AddCameraBehaviour(cut);
    r.rig->RemoveCameraBehaviour(cut);
    MarkerBehaviour* blend = Behaviour("Blend", Priority::Ability, 50);
    r.rig->AddCameraBehaviour(blend);
    r.rig->RemoveCameraBehaviour(blend);
    EXPECT_EQ(log_, (std::vector<std::string>{"Player gain", "Player snap", "Player lose", "Cut gain",
                                              "Cut lose", "Player gain", "Player snap", "Player lose",
                                              "Blend gain", "Blend lose", "Player gain"}));
}

TEST_F(LegacyRigTest, ABehaviourDestroyedWhileHoldingTheCameraGivesItBack) {
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    MarkerBehaviour* zone = Behaviour("Zone", Priority::TriggerZone, 40);
    r.rig->AddCameraBehaviour(player);
    r.rig->AddCameraBehaviour(zone);
    log_.clear();
    engine::Destroy(&zone->gameObject());
    StepFrames(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone lose", "Player gain", "Player snap"}));
    EXPECT_TRUE(player->hasPriority());
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 60);
}

}  // namespace
