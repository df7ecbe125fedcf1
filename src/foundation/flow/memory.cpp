#include "foundation/flow/memory.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "foundation/utility/coroutine_runner.h"

engine::ManagerState<Memory::State> Memory::state;

namespace {

// Built here, not braced inside the co_await: g++ 12 destroys a braced wait temporary of a
// co_await twice, and a capturing condition then frees its captures twice.
engine::WaitUntil UntilDone(engine::AsyncOperationPtr operation) {
    return engine::WaitUntil{[operation = std::move(operation)] { return operation->isDone(); }};
}
}  // namespace

void Memory::BeginUnloadUnusedAssets() {
    if (state->_unloading) return;
    state->_unloading = true;
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(UnloadUnusedAssetsRoutine());
}

engine::Routine Memory::UnloadUnusedAssetsRoutine() {
    engine::AsyncOperationPtr operation = engine::Assets::UnloadUnusedAssets();
    // Checked at once, then once per frame.
    if (operation) co_await UntilDone(std::move(operation));
    state->_unloading = false;
}
