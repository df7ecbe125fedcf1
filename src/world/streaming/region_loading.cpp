#include "world/streaming/region_loading.h"

#include <utility>

#include "engine/runtime/startup.h"
#include "foundation/flow/scene_transition.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::OpenWorld::RegionLoading {

namespace {
const engine::StaticReset kReset(&RegionLoading::ResetState);

// Built here, not braced inside the co_await: g++ 12 destroys a braced wait temporary of a
// co_await twice.
engine::WaitWhile While(bool (*condition)()) {
    return engine::WaitWhile{condition};
}
}  // namespace

void RegionLoading::ResetState() {
    regionsCurrentlyLoading.clear();
    _loadRegions = true;
    _currentRegionScene.clear();
    _changingScenes = false;
    _unloadingAllScenes = false;
    _changeToSceneRoutine = {};
    _unloadAllScenesRoutine = {};
}

void RegionLoading::UnloadAllScenes() {
    _unloadingAllScenes = true;
    _unloadAllScenesRoutine = Common::Utility::CoroutineRunner::RunCoroutine(UnloadAllScenesRoutine());
}

engine::Routine RegionLoading::UnloadAllScenesRoutine() {
    co_await While(&changingScenes);
    co_await engine::NextFrame{};

    // The regions' own sub-scenes go with the world scene: their agents drop them once the
    // footprints are gone, and each drop unloads that region.
    Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {_currentRegionScene};
    Common::Utility::SceneTransition::Transition(std::move(request));
    _unloadAllScenesRoutine = {};
    _unloadingAllScenes = false;
}

}  // namespace Corvo::OpenWorld::RegionLoading
