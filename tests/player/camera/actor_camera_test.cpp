/*
 * Steps a legacy camera rig through simulated frames and checks what reaches the real camera:
 * which behaviour holds it, where the rotator chain is posed, how wide the view is and which part
 * of the screen is drawn. Marker behaviours write just a field of view into the rig's shared
 * camera state, so the camera's value tells who wrote last. Tests without a behaviour hand the rig
 * a state directly. Either way the state shows on the transforms once a frame is stepped, so each
 * check of a pose or view follows a step.
 */
#include "player/camera/actor_camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/damage_info.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "legacy_rig_world.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/camera_behaviour.h"
#include "player/camera/lod_effect.h"
#include "player/multiplayer/multiplayer.h"
#include "support/runtime_fixture.h"
#include "ui/menus/game_menu.h"

namespace {

using engine::Vector3;
using Priority = CameraBehaviour::CameraPriority;

// Writes its marker field of view while it has the camera; logs its priority changes.
class MarkerBehaviour : public CameraBehaviour {
public:
    Priority priority = Priority::CharacterController;
    bool snapOnLose = false;
    float fov = 60;
    // May be null: Note() then drops the entry. TearDown relies on this to silence markers that
    // outlive the log.
    std::vector<std::string>* log = nullptr;

    Priority GetCameraPriority() const override { return priority; }
    // Asked of the behaviour that gives the camera up, but it decides how the next one starts:
    // true means the successor cuts to its view.
    bool SnapOnLosePriority() const override { return snapOnLose; }
    void Snap() override { Note("snap"); }
    // Previous is null when nothing held the camera, logged as "none". The note comes before the
    // base call, so whatever that call logs lands after the gain entry.
    void OnGainPriority(CameraBehaviour* previous) override {
        Note("gain after " + (previous ? previous->gameObject().name() : std::string("none")));
        CameraBehaviour::OnGainPriority(previous);
    }
    void OnLosePriority() override { Note("lose"); }
    // Reads the whole state, changes one field and writes it back. Building a fresh state here
    // would wipe the pose fields that a test or another behaviour had set.
    void FixedUpdateBehaviour() override {
        Actor_Camera::CameraState state = camera()->currentCameraState();
        state.fieldOfView = fov;
        camera()->SetCameraState(state);
    }

private:
    void Note(const std::string& what) {
        if (log) log->push_back(gameObject().name() + " " + what);
    }
};

class LegacyRigTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override { r = camera_test::MakeLegacyRig(world(), "Jory"); }

    // Makes a marker on an object of its own but does not add it to any rig; the test does that,
    // in the order it wants to examine. The name becomes the prefix of its log entries.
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
        // The null check covers markers whose object a test has already destroyed, as one test
        // does with Zone.
        for (const engine::Ref<MarkerBehaviour>& made : made_)
            if (MarkerBehaviour* behaviour = made.Get()) behaviour->log = nullptr;
    }

    camera_test::LegacyRig r;
    std::vector<std::string> log_;
    std::vector<engine::Ref<MarkerBehaviour>> made_;
};

// ---- the stack -----------------------------------------------------------------------------------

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
    // Zone's 40 plus the rest widening: had Player also written, or written last, the base would
    // be 60.
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 40 + Actor_Camera::kRestFovWidening);

    Actor_Camera::CameraState state;
    state.pivotPosition = {1, 0, 2};
    state.yawRotation = engine::math::YawRotation(90);
    state.rollPosition = {0, 0, -4};
    // With both markers gone nothing writes the state any more, so the pose below comes from this
    // SetCameraState call alone.
    r.rig->RemoveCameraBehaviour(zone);
    r.rig->RemoveCameraBehaviour(player);
    r.rig->SetCameraState(state);
    StepFrames(1);
    EXPECT_EQ(r.pivot->transform().parent(), nullptr) << "the chain is posed in world space";
    const Vector3 holder = r.holder->transform().position();
    // Yaw 90 turns the roll offset (0, 0, -4) into (-4, 0, 0); added to the pivot (1, 0, 2) that
    // gives (-3, 0, 2).
    EXPECT_NEAR(holder.x, -3, 1e-4f);  // 4 m behind, facing +x
    EXPECT_NEAR(holder.z, 2, 1e-4f);
    StepFrames(3);
    EXPECT_NEAR(r.holder->transform().position().x, -3, 1e-4f) << "an empty stack keeps the last state";
}

TEST_F(LegacyRigTest, AnAbilityOverThePlayerCameraTakesTheCameraAndHandsItBack) {
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    r.rig->AddCameraBehaviour(player);
    MarkerBehaviour* ability = Behaviour("Ability", Priority::Ability, 50);
    // Drops the gain and snap that Player logged on taking the empty rig, so the next comparison
    // sees the handover alone.
    log_.clear();
    r.rig->AddCameraBehaviour(ability);
    // The loser is told before the winner, and the winner is handed the loser as its previous
    // behaviour. There is no snap, because Player's snapOnLose is false.
    EXPECT_EQ(log_, (std::vector<std::string>{"Player lose", "Ability gain after Player"}));
    EXPECT_TRUE(ability->hasPriority());

    log_.clear();
    r.rig->RemoveCameraBehaviour(ability);
    // The removed behaviour is still named as the previous one, although it is already off the
    // stack.
    EXPECT_EQ(log_, (std::vector<std::string>{"Ability lose", "Player gain after Ability"}));
    EXPECT_TRUE(player->hasPriority());
    EXPECT_FALSE(ability->hasPriority());

    log_.clear();
    r.rig->RemoveCameraBehaviour(ability);  // not held: only the priorities are looked at again
    EXPECT_THAT(log_, testing::IsEmpty());
    EXPECT_TRUE(player->hasPriority());
}

TEST_F(LegacyRigTest, ABehaviourSnapsWhenItTakesOverFromNothingOrFromOneThatCuts) {
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    r.rig->AddCameraBehaviour(player);
    // The one marker here with snapOnLose set, so the return to Player after it must cut, while
    // the return after Blend must not.
    MarkerBehaviour* cut = Behaviour("Cut", Priority::Cutscene, 30, true);
    r.rig->AddCameraBehaviour(cut);
    r.rig->RemoveCameraBehaviour(cut);
    MarkerBehaviour* blend = Behaviour("Blend", Priority::Ability, 50);
    r.rig->AddCameraBehaviour(blend);
    r.rig->RemoveCameraBehaviour(blend);
    // Player gains three times but snaps twice: after none and after Cut. Cut and Blend gain
    // without a snap, since both take over from Player.
    EXPECT_EQ(log_, (std::vector<std::string>{"Player gain after none", "Player snap", "Player lose",
                                              "Cut gain after Player", "Cut lose", "Player gain after Cut",
                                              "Player snap", "Player lose", "Blend gain after Player",
                                              "Blend lose", "Player gain after Blend"}));
}

TEST_F(LegacyRigTest, ABehaviourDestroyedWhileHoldingTheCameraGivesItBack) {
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    MarkerBehaviour* zone = Behaviour("Zone", Priority::TriggerZone, 40);
    r.rig->AddCameraBehaviour(player);
    r.rig->AddCameraBehaviour(zone);
    StepFrames(1);
    log_.clear();
    // RemoveCameraBehaviour is not called here: destroying the object must be enough to free the
    // camera.
    engine::Destroy(&zone->gameObject());
    StepFrames(2);
    // The one that had the camera is gone: the next one takes over from nothing, with a cut.
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone lose", "Player gain after none", "Player snap"}));
    EXPECT_TRUE(player->hasPriority());
    EXPECT_EQ(r.rig->mostRecentBehaviour(), player);
    // Shows that Player is writing the state again, not merely listed as the holder: Zone's 40 has
    // been replaced.
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 60 + Actor_Camera::kRestFovWidening);
}

TEST_F(LegacyRigTest, BehavioursPlacedOnTheTemplateAreInitialisedAndSortedWhenTheRigWakes) {
    MarkerBehaviour* zone = Behaviour("Zone", Priority::TriggerZone, 40);
    MarkerBehaviour* player = Behaviour("Player", Priority::CharacterController, 60);
    engine::GameObject* object = engine::GameObject::Create("Dax");
    camera_test::LegacyRig dax;
    {
        // Holds back waking until the closing brace of this scope, so the behaviours can be set on
        // the rig first. The rig handle is declared outside the scope to be readable afterwards.
        engine::CreationBatch batch(world());
        Actor* actor = object->AddComponent<Actor>();
        dax = camera_test::AddLegacyRig(*object, "Dax");
        // Zone is listed twice on purpose; the log below must still show a single gain.
        dax.rig->SetCameraBehaviours({zone, player, zone});
        actor->SetActorBehaviours({dax.rig});
        EXPECT_EQ(zone->parentActor(), nullptr) << "not before the rig wakes";
    }
    EXPECT_EQ(zone->parentActor(), object->GetComponent<Actor>());
    EXPECT_EQ(player->camera(), dax.rig);
    EXPECT_EQ(dax.rig->mostRecentBehaviour(), zone);
    // Player has no entry at all: the list is sorted before the camera is given out, so it neither
    // gains nor loses on the way.
    EXPECT_EQ(log_, (std::vector<std::string>{"Zone gain after none", "Zone snap"}));
}

// ---- field of view -------------------------------------------------------------------------------

class LegacyRigAttackTest : public veyran::testing::RuntimeTest {
protected:
    void SetUp() override {
        // The callback adds the attack component while the actor is being built and returns it for
        // the actor's behaviour list, next to the rig.
        r = camera_test::MakeLegacyRig(world(), "Jory", [this](engine::GameObject& object) {
            attack = object.AddComponent<Actor_Attack>();
            return std::vector<ActorBehaviour*>{attack};
        });
        Actor_Camera::CameraState state;
        state.fieldOfView = 50;
        r.rig->SetCameraState(state);
    }

    camera_test::LegacyRig r;
    Actor_Attack* attack = nullptr;
};

TEST_F(LegacyRigAttackTest, TheFieldOfViewIsWiderAtRestAndDipsToTheStatesValueWhenAHitLands) {
    StepFrames(1);
    // The state's 50 plus a rest widening of 2.5.
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 52.5f);

    attack->attackLandedEvent().Invoke(DamageInfo{});
    StepFrames(1);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 50) << "the step right after the hit";
    StepFrames(4);  // 0.08 s after the hit at the last step
    // The widening grows back linearly from the hit: 2.5 * 0.08 / 0.175 is about 1.14, so the view
    // is near 51.14.
    EXPECT_NEAR(r.camera->fieldOfView(), 50 + 2.5f * 0.08f / 0.175f, 1e-3f);
    // Ten steps after the dip make 0.2 s, past the 0.175 s recovery, so the value must have
    // stopped at 52.5 and not run on.
    StepFrames(6);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 52.5f) << "back within 0.175 s";
}

// ---- obstacles -----------------------------------------------------------------------------------

class LegacyRigObstacleTest : public LegacyRigTest {
protected:
    // The pitch rotator stands at (0, 1.5, 0) looking along +z; the camera 5 m behind it.
    static constexpr float kLength = 5;
    // A wall whose face is at z = -2.9: the 0.2 m sphere, started 0.25 m behind the pitch rotator,
    // touches it 2.45 m along.
    static constexpr float kHit = 2.9f - 0.2f - Actor_Camera::kCastBuffer;

    // The base call must come first, since it builds the rig used below. The state stays a member
    // so that a test can change one flag and submit the rest unchanged.
    void SetUp() override {
        LegacyRigTest::SetUp();
        state.pitchPosition = {0, 1.5f, 0};
        state.rollPosition = {0, 0, -kLength};
        state.raycastBlocking = true;
        state.raycastBlockingSmoothing = false;
        r.rig->SetCameraState(state);
    }

    engine::GameObject* Wall(float face = -2.9f) {
        engine::GameObject* wall = engine::GameObject::Create("Wall");
        wall->SetLayer(engine::LayerMask::NameToLayer("Ground"));
        // The box is 0.2 m thick, so its centre sits 0.1 m behind the face: the default spans z
        // from -3.1 to -2.9.
        wall->transform().SetPosition({0, 1.5f, face - 0.1f});
        wall->AddComponent<engine::BoxCollider>()->SetSize({4, 4, 0.2f});
        return wall;
    }
    // The pitch rotator stands at z 0 with the camera behind it, so this is the camera distance
    // with a minus sign.
    float CameraZ() const { return r.holder->transform().position().z; }

    Actor_Camera::CameraState state;
};

TEST_F(LegacyRigObstacleTest, AWallPullsTheCameraInAndItEasesBackOutWhenTheWallGoes) {
    engine::GameObject* wall = Wall();
    StepFrames(1);
    EXPECT_NEAR(r.rig->currentDistance(), kHit, 2e-3f);
    EXPECT_NEAR(CameraZ(), -kHit, 2e-3f) << "measured from the pitch rotator";

    state.raycastBlockingSmoothing = true;
    r.rig->SetCameraState(state);
    // Removed at once, so the very next step already casts into free space and starts easing.
    engine::DestroyImmediate(wall);
    StepFrames(1);
    // One step closes 4 * 0.02 = 0.08 of the gap: from 2.45 toward 5 that is 2.45 + 2.55 * 0.08 =
    // 2.654.
    const float eased = kHit + (kLength - kHit) * kFrame * 4;
    EXPECT_NEAR(r.rig->currentDistance(), eased, 2e-3f);
    EXPECT_NEAR(CameraZ(), -eased, 2e-3f);
    StepSeconds(5);
    EXPECT_NEAR(CameraZ(), -kLength, 1e-3f);
}

TEST_F(LegacyRigObstacleTest, WithTheObstacleFlagOffTheRollRotatorStaysWhereTheStatePutIt) {
    Wall();
    state.raycastBlocking = false;
    r.rig->SetCameraState(state);
    StepFrames(1);
    EXPECT_NEAR(CameraZ(), -kLength, 1e-4f);
    EXPECT_NEAR(r.rig->currentDistance(), kLength, 1e-4f);
}

TEST_F(LegacyRigObstacleTest, ObjectsInTheRigsOwnIgnoreSetDoNotBlockUntilTheReturnToTheMenu) {
    engine::GameObject* ignored = Wall();
    // The set is static, shared beyond this one rig, so the entry stays until something clears it;
    // here the quit event does.
    Actor_Camera::blockerIgnoreObjects().insert(engine::Ref<engine::GameObject>(ignored));
    StepFrames(1);
    EXPECT_NEAR(CameraZ(), -kLength, 1e-4f);
    EXPECT_TRUE(Actor_Camera2::blockerIgnoreObjects().empty()) << "the request rig's set is its own";

    Quitting::quitToMenuEvent().Invoke();
    EXPECT_TRUE(Actor_Camera::blockerIgnoreObjects().empty());
    StepFrames(1);
    EXPECT_NEAR(CameraZ(), -kHit, 2e-3f);
}

// ---- shake, pause, yaw override ------------------------------------------------------------------

TEST_F(LegacyRigTest, TheScreenShakeEventShakesTheHolderVerticallyAndPausingHoldsEverything) {
    auto* shakeEvent = engine::Assets::Create<Corvo::Common::GameEvents::GameEventData>("ScreenShake");
    r.rig->SetScreenShakeEvent(shakeEvent);
    // The event was set after the fixture had built the rig, so the actor's references are
    // assigned again before the event is raised.
    r.actor->AssignActorReferences();
    Actor_Camera::CameraState state;
    state.holderPosition = {0, 0.5f, 0};
    r.rig->SetCameraState(state);
    Corvo::Common::GameEvents::GameEventInfo payload;
    payload.PutFloat("Amount", 1);
    Corvo::Common::GameEvents::GameEventManager::Invoke(shakeEvent, payload);
    EXPECT_FLOAT_EQ(r.rig->cameraShakePower(), 1);

    StepFrames(1);
    const float phase = kFrame * CameraRigDuties::kShakePhaseRate;
    // The power falls by 1 per second, so after one 0.02 s frame it is 0.98, and that scales the
    // sine. Only the y component moves.
    camera_test::ExpectNear(r.rig->cameraShakeOffset(), {0, std::sin(phase) * (1 - kFrame) * 0.333f, 0});
    // Copied before the next step, which replaces the rig's offset after posing with this one.
    const Vector3 offset = r.rig->cameraShakeOffset();
    StepFrames(1);  // the step poses with the offset of the frame before
    camera_test::ExpectNear(r.holder->transform().localPosition(), state.holderPosition + offset);

    r.rig->PauseCamera();
    const float power = r.rig->cameraShakePower();
    state.pivotPosition = {3, 0, 0};
    // A paused rig still accepts a state: the pivot stays at 0 now, and the first step after
    // resuming moves it to 3.
    r.rig->SetCameraState(state);
    StepFrames(3);
    EXPECT_FLOAT_EQ(r.rig->cameraShakePower(), power);
    EXPECT_NEAR(r.pivot->transform().position().x, 0, 1e-5f) << "nothing posed while paused";
    r.rig->ResumeCamera();
    StepFrames(1);
    EXPECT_NEAR(r.pivot->transform().position().x, 3, 1e-5f);
    // Two frames before the pause left the power at 0.96, so another second is more than enough to
    // reach 0, where it must stop.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(r.rig->cameraShakePower(), 0);
}

TEST_F(LegacyRigTest, AnOverriddenYawRotatorIsExposedWhileTheChainKeepsItsOwn) {
    engine::GameObject* trailer = engine::GameObject::Create("Trailer Yaw");
    r.rig->OverrideYawRotator(&trailer->transform());
    EXPECT_EQ(r.rig->yawRotator(), &trailer->transform());
    Actor_Camera::CameraState state;
    state.yawRotation = engine::math::YawRotation(30);
    r.rig->SetCameraState(state);
    StepFrames(1);
    EXPECT_NEAR(r.yaw->transform().eulerAngles().y, 30, 1e-3f);
    // The rig turns its own yaw rotator to 30 and leaves the override alone, though yawRotator()
    // returns the override.
    EXPECT_NEAR(trailer->transform().eulerAngles().y, 0, 1e-3f) << "the override is only read by others";

    r.rig->ResetYawRotator();
    EXPECT_EQ(r.rig->yawRotator(), &r.yaw->transform());
}

// ---- screens -------------------------------------------------------------------------------------

class LegacyRigScreensTest : public veyran::testing::RuntimeTest {
protected:
    // Builds a player with a second, LOD camera and connects both to the rig and the effect. Calls
    // fill lods and lodCameras in step, so index 0 belongs to the first player made.
    camera_test::LegacyRig Player(const std::string& name) {
        camera_test::LegacyRig rig =
            camera_test::MakeLegacyRig(world(), name, [](engine::GameObject& object) {
                return std::vector<ActorBehaviour*>{object.AddComponent<Actor_Player>()};
            });
        engine::GameObject* far = camera_test::Stage(rig.holder, name + " Far");
        engine::Camera* lodCamera = far->AddComponent<engine::Camera>();
        LODEffect* lod = rig.holder->AddComponent<LODEffect>();
        lod->SetCameras(rig.camera, lodCamera);
        lod->SetMaterials(Material("SP"), Material("MP1"), Material("MP2"));
        rig.rig->SetLodCamera(lodCamera);
        rig.rig->SetLodEffect(lod);
        lods.push_back(lod);
        lodCameras.push_back(lodCamera);
        return rig;
    }
    engine::Material* Material(const std::string& name) {
        return engine::Assets::Create<engine::Material>(name);
    }

    std::vector<LODEffect*> lods;
    std::vector<engine::Camera*> lodCameras;
};

TEST_F(LegacyRigScreensTest, TwoSplitPlayersShareTheScreenAndThePauseMenuSwitchesBothOff) {
    const camera_test::LegacyRig lead = Player("Jory");
    const camera_test::LegacyRig second = Player("Dax");
    StepFrames(1);
    EXPECT_TRUE(lead.camera->renderedThisFrame());
    EXPECT_FALSE(second.camera->renderedThisFrame()) << "unsplit, the lead player's camera alone";
    EXPECT_EQ(lods[0]->multiplayerMode(), LODEffect::MultiplayerMode::SinglePlayer);

    Multiplayer::BeginMultiplayer();
    StepFrames(1);
    // The screen is split side by side: the lead takes the left half, the second player the right.
    EXPECT_EQ(lead.camera->rect(), (engine::ViewportRect{0, 0, 0.5f, 1}));
    EXPECT_EQ(second.camera->rect(), (engine::ViewportRect{0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(second.camera->renderedThisFrame());
    EXPECT_EQ(lods[0]->multiplayerMode(), LODEffect::MultiplayerMode::Multiplayer1);
    EXPECT_EQ(lods[1]->multiplayerMode(), LODEffect::MultiplayerMode::Multiplayer2);
    EXPECT_TRUE(lods[0]->isLeadPlayer());
    EXPECT_FALSE(lods[1]->isLeadPlayer());

    // The menu's existence is the whole trigger: no rig is told anything, and the next step must
    // switch off both main cameras and the lead's LOD camera.
    engine::GameObject::Create("GameMenu")->AddComponent<GameMenu>();
    StepFrames(1);
    EXPECT_FALSE(lead.camera->renderedThisFrame());
    EXPECT_FALSE(second.camera->renderedThisFrame());
    EXPECT_FALSE(lodCameras[0]->enabled());
}

}  // namespace
