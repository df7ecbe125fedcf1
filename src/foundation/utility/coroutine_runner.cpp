/*
 * Lends a scene component to code that has none, so that it can run routines. Starting one makes
 * the host when needed; stopping one without a host does nothing.
 */
#include "foundation/utility/coroutine_runner.h"

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"

namespace Corvo::Common::Utility {

engine::ManagerState<CoroutineRunner::State> CoroutineRunner::state;

void CoroutineRunner::CreateObject() {
    engine::GameObject* object = engine::GameObject::Create("CoroutineRunnerObject");
    state->_coroutineRunnerObject = object->AddComponent<CoroutineRunnerObject>();
    engine::DontDestroyOnLoad(*object);
}

engine::RoutineHandle CoroutineRunner::RunCoroutine(engine::Routine routine) {
    if (!routine.valid()) return {};
    // The reference tests false before first use and after the host is destroyed, so the next
    // start makes a new host.
    if (!state->_coroutineRunnerObject) CreateObject();
    return state->_coroutineRunnerObject->StartRoutine(std::move(routine));
}

void CoroutineRunner::StopCoroutine(const engine::RoutineHandle& routine) {
    if (!routine || !state->_coroutineRunnerObject) return;
    state->_coroutineRunnerObject->StopRoutine(routine);
}

}  // namespace Corvo::Common::Utility
