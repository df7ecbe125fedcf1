#include "foundation/flow/memory.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"
#include "foundation/utility/coroutine_runner.h"

namespace {
const engine::StaticReset kReset(&Memory::ResetState);

// Built here, not braced inside the co_await: g++ 12 destroys a braced wait temporary of a
// co_await twice, and a capturing condition then frees its captures twice.
engine::WaitUntil UntilDone(engine::AsyncOperationPtr operation) {
    return engine::WaitUntil{[operation = std::move(operation)] { return operation->isDone(); }};
}
}  // namespace

void Memory::ResetState() {
    _unloading = false;
}

void Memory::BeginUnloadUnusedAssets() {
    if (_unloading) return;
    _unloading = true;
    Corvo::Common::Utility::CoroutineRunner::RunCoroutine(UnloadUnusedAssetsRoutine());
}

engine::Routine Memory::UnloadUnusedAssetsRoutine() {
    engine::AsyncOperationPtr operation = engine::Assets::UnloadUnusedAssets();
    // Checked at once, then once per frame.
    if (operation) co_await UntilDone(std::move(operation));
    _unloading = false;
}
