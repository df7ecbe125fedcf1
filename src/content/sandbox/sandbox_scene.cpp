// The sandbox: the first shipped scene. A hero on a floor walks a scripted path through its mover,
// framed by his camera rig and free-roam camera, while tracing behaviours report their calls; a
// heartbeat runs on the routine host.

#include <vector>

#include "content/sandbox/sandbox_director.h"
#include "content/sandbox/sandbox_gate.h"
#include "content/sandbox/sandbox_walker.h"
#include "content/sandbox/trace_behaviour.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/camera/actor_camera2.h"
#include "player/camera/actor_player_camera.h"
#include "player/input/actor_input.h"
#include "player/input/input_controller_keyboard_character.h"
#include "player/input/input_controller_keyboard_menu.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "player/movement/actor_movement.h"
#include "player/movement/actor_player_movement_control_jory.h"
#include "player/movement/custom_character_controller.h"

namespace veyran::content {
namespace {

engine::Routine Heartbeat(float everySeconds) {
    for (int beat = 1;; ++beat) {
        co_await engine::WaitRealSeconds{everySeconds};
        engine::Log::Message("Heartbeat {} on the routine host", beat);
    }
}

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
}

engine::GameObject* Child(engine::GameObject& parent, const char* name, const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// The hero's camera rig (its game camera on a holder that moves in world space, the obstacle cast's
// origin at head height and the heading it turns) and the free-roam camera's orbit chain.
std::vector<ActorBehaviour*> BuildCamera(engine::GameObject& hero) {
    auto* rig = hero.AddComponent<Actor_Camera2>();
    engine::GameObject* holder = Child(hero, "Jory Camera Holder", {0, 2, -5});
    rig->SetCameraHolder(holder);
    rig->SetGameCamera(holder->AddComponent<engine::Camera>());
    rig->SetRaycastSource(Child(hero, "Jory Camera Cast Origin", {0, 1.5f, 0}));
    rig->SetYawRotator(Child(hero, "Jory Camera Heading", {0, 0, 0}));

    auto* freeRoam = hero.AddComponent<Actor_PlayerCamera>();
    engine::GameObject* yaw = Child(hero, "Jory Orbit Pivot", {0, 1.6f, 0});
    engine::GameObject* pitch = Child(*yaw, "Jory Orbit Pitch", {0, 0, 0});
    freeRoam->SetTransformChain(yaw, pitch, Child(*pitch, "Jory Orbit Camera", {0, 0, 0}));
    // The free-roam camera writes its pose before the rig blends in the same fixed step.
    return {freeRoam, rig};
}

// The lead player's input: both action sets polled from the keyboard and mouse on desktop targets.
ActorBehaviour* BuildInput(engine::GameObject& hero) {
    using namespace Corvo::Common::Input;
    auto* character = hero.AddComponent<InputSystem_Character>();
    auto* menu = hero.AddComponent<InputSystem_Menu>();
    auto* keyboard =
        GlobalReferences::instance() ? GlobalReferences::instance()->keyboardDevice.Get() : nullptr;
    auto* characterPoller = hero.AddComponent<InputController_Keyboard_Character>();
    characterPoller->SetInputSystem(character);
    auto* menuPoller = hero.AddComponent<InputController_Keyboard_Menu>();
    menuPoller->SetInputSystem(menu);
    for (InputController* poller : std::initializer_list<InputController*>{characterPoller, menuPoller}) {
        poller->SetSupportedPlatforms(
            {engine::RuntimePlatform::WindowsDesktop, engine::RuntimePlatform::LinuxDesktop});
        poller->SetSupportedDevices({keyboard});
    }
    auto* input = hero.AddComponent<Actor_Input>();
    input->SetInputSystems(character, menu);
    return input;
}

// The human form's movement control: the move keys walk him relative to the camera, Space jumps.
ActorBehaviour* BuildMovementControl(engine::GameObject& hero) {
    auto* control = hero.AddComponent<Actor_PlayerMovementControl_Jory>();
    control->SetWalkSpeed(2.5f);
    control->SetRunSpeed(6.0f);
    control->SetJumpPower(8.0f);
    return control;
}

void BuildSandbox(engine::Scene&) {
    BuildFloor();
    engine::GameObject* jory = engine::GameObject::Create("Jory");
    jory->SetLayer(engine::LayerMask::NameToLayer("Actor"));
    jory->transform().SetPosition({0, 0.5f, 0});  // dropped onto the floor
    auto* body = jory->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);  // the mover owns gravity
    body->SetFreezeRotation(true);
    auto* capsule = jory->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});
    capsule->SetFriction(0);
    auto* controller = jory->AddComponent<CustomCharacterController>();
    controller->SetRigidbody(body);
    controller->SetCapsuleCollider(capsule);
    controller->SetGroundedStepHeight(0.35f);
    controller->SetInAirStepHeight(0.1f);
    Actor* actor = jory->AddComponent<Actor>();
    auto* mover = jory->AddComponent<Actor_Movement>();
    mover->SetCustomCharacterController(controller);
    mover->SetGravity(-20.0f);
    // No scripted legs: the input script walks him; the walker only reports where he is.
    auto* walker = jory->AddComponent<SandboxWalker>(std::vector<SandboxWalker::Leg>{});
    // The tracing behaviours sit on a child, as a form's behaviours would.
    engine::GameObject* form = engine::GameObject::Create("Jory Form");
    form->transform().SetParent(&jory->transform(), false);
    std::vector<ActorBehaviour*> behaviours{jory->AddComponent<Actor_Player>(), BuildInput(*jory), mover};
    behaviours.push_back(BuildMovementControl(*jory));
    behaviours.push_back(walker);
    behaviours.push_back(AddTriggerDetector(*jory));
    for (ActorBehaviour* camera : BuildCamera(*jory)) behaviours.push_back(camera);
    behaviours.push_back(form->AddComponent<SandboxInput>());
    actor->SetActorBehaviours(behaviours);
    BuildSandboxGate({0, 1, 3}, {4, 2, 1});  // across the walk forward
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(Heartbeat(2.0f));

    using Corvo::Common::GameEvents::GameEventData;
    auto* director = engine::GameObject::Create("Director")->AddComponent<SandboxDirector>();
    director->SetEvents(engine::Assets::Create<GameEventData>("Sandbox/Greet"),
                        engine::Assets::Create<GameEventData>("Sandbox/Freeze"),
                        engine::Assets::Create<GameEventData>("Sandbox/Thaw"),
                        engine::Assets::Create<GameEventData>("Sandbox/NextRoom"));
}

// Entered through the scene queue at the end of the sandbox's script.
class RoomGreeter : public engine::Component {
    void Start() override { engine::Log::Message("Entered \"{}\"", gameObject().scene()->name()); }
};

void BuildSandboxRoom(engine::Scene&) {
    engine::GameObject::Create("Room")->AddComponent<RoomGreeter>();
}

// The persistent scene. It holds nothing of its own yet.
void BuildMaster(engine::Scene&) {}

const engine::SceneRegistrar kSandbox("Sandbox", &BuildSandbox);
const engine::SceneRegistrar kSandboxRoom("SandboxRoom", &BuildSandboxRoom);
const engine::SceneRegistrar kMaster("Master", &BuildMaster);

}  // namespace
}  // namespace veyran::content
