// The sandbox: the first shipped scene, with one actor whose behaviours report their calls, and a
// heartbeat on the routine host.

#include "content/sandbox/sandbox_director.h"
#include "content/sandbox/trace_behaviour.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scenes/scene_manager.h"
#include "foundation/utility/coroutine_runner.h"
#include "player/actor/actor.h"

namespace veyran::content {
namespace {

engine::Routine Heartbeat(float everySeconds) {
    for (int beat = 1;; ++beat) {
        co_await engine::WaitRealSeconds{everySeconds};
        engine::Log::Message("Heartbeat " + std::to_string(beat) + " on the routine host");
    }
}

void BuildSandbox(engine::Scene&) {
    engine::GameObject* jory = engine::GameObject::Create("Jory");
    jory->transform().SetPosition({0, 0, 0});
    Actor* actor = jory->AddComponent<Actor>();
    // The mover sits on the actor's object; the others on a child, as a form's behaviours would.
    engine::GameObject* form = engine::GameObject::Create("Jory Form");
    form->transform().SetParent(&jory->transform(), false);
    actor->SetActorBehaviours({jory->AddComponent<SandboxMover>(), form->AddComponent<SandboxInput>(),
                               form->AddComponent<SandboxCamera>()});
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
