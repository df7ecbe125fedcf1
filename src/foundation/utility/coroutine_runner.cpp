#include "foundation/utility/coroutine_runner.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Utility {

namespace {
const engine::StaticReset kReset(&CoroutineRunner::ResetState);
}

void CoroutineRunner::CreateObject() {
    engine::GameObject* object = engine::GameObject::Create("CoroutineRunnerObject");
    _coroutineRunnerObject = object->AddComponent<CoroutineRunnerObject>();
    engine::DontDestroyOnLoad(*object);
}

engine::RoutineHandle CoroutineRunner::RunCoroutine(engine::Routine routine) {
    if (!routine.valid()) return {};
    if (!_coroutineRunnerObject) CreateObject();
    return _coroutineRunnerObject->StartRoutine(std::move(routine));
}

void CoroutineRunner::StopCoroutine(const engine::RoutineHandle& routine) {
    if (!routine || !_coroutineRunnerObject) return;
    _coroutineRunnerObject->StopRoutine(routine);
}

}  // namespace Corvo::Common::Utility
