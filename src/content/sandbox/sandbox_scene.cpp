// The sandbox: the first shipped scene. A hero on a floor walks a scripted path through its mover
// while tracing behaviours report their calls; a heartbeat runs on the routine host.

#include "content/sandbox/sandbox_director.h"
#include "content/sandbox/sandbox_walker.h"
#include "content/sandbox/trace_behaviour.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/movement/custom_character_controller.h"

namespace veyran::content {
namespace {

engine::Routine Heartbeat(float everySeconds) {
    for (int beat = 1;; ++beat) {
        co_await engine::WaitRealSeconds{everySeconds};
        engine::Log::Message("Heartbeat " + std::to_string(beat) + " on the routine host");
    }
}

void BuildFloor() {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    floor->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({60, 1, 60});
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
    auto* walker = jory->AddComponent<SandboxWalker>(std::vector<SandboxWalker::Leg>{
        {{0, 0, 2}, 2.0f}, {{1.5f, 0, 0}, 1.5f}, {{0, 0, -1}, 1.0f}});
    // The tracing behaviours sit on a child, as a form's behaviours would.
    engine::GameObject* form = engine::GameObject::Create("Jory Form");
    form->transform().SetParent(&jory->transform(), false);
    actor->SetActorBehaviours({mover, walker, form->AddComponent<SandboxInput>(), form->AddComponent<SandboxCamera>()});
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
    void Start() override { engine::Log::Message("Entered \"" + gameObject().scene()->name() + "\""); }
};

void BuildSandboxRoom(engine::Scene&) { engine::GameObject::Create("Room")->AddComponent<RoomGreeter>(); }

// The persistent scene. It holds nothing of its own yet.
void BuildMaster(engine::Scene&) {}

const engine::SceneRegistrar kSandbox("Sandbox", &BuildSandbox);
const engine::SceneRegistrar kSandboxRoom("SandboxRoom", &BuildSandboxRoom);
const engine::SceneRegistrar kMaster("Master", &BuildMaster);

}  // namespace
}  // namespace veyran::content
