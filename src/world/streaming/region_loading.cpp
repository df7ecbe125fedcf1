#include "world/streaming/region_loading.h"

#include <utility>

#include "foundation/flow/scene_transition.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::OpenWorld::RegionLoading {

engine::ManagerState<RegionLoading::State> RegionLoading::state;

namespace {
// Built here, not braced inside the co_await: g++ 12 destroys a braced wait temporary of a
// co_await twice.
engine::WaitWhile While(bool (*condition)()) {
    return engine::WaitWhile{condition};
}
}  // namespace

void RegionLoading::UnloadAllScenes() {
    state->_unloadingAllScenes = true;
    state->_unloadAllScenesRoutine = Common::Utility::CoroutineRunner::RunCoroutine(UnloadAllScenesRoutine());
}

engine::Routine RegionLoading::UnloadAllScenesRoutine() {
    co_await While(&changingScenes);
    co_await engine::NextFrame{};

    // The regions' own sub-scenes go with the world scene: their agents drop them once the
    // footprints are gone, and each drop unloads that region.
    Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {state->_currentRegionScene};
    Common::Utility::SceneTransition::Transition(std::move(request));
    state->_unloadAllScenesRoutine = {};
    state->_unloadingAllScenes = false;
}

}  // namespace Corvo::OpenWorld::RegionLoading
