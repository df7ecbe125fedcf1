#include "foundation/flow/scene_transition.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/scenes/scenes.h"
#include "foundation/utility/coroutine_runner.h"

namespace Corvo::Common::Utility {

engine::ManagerState<SceneTransition::State> SceneTransition::state;

namespace {

// Built here, not braced inside the co_await: g++ 12 destroys a braced wait temporary of a
// co_await twice, and a capturing condition then frees its captures twice.
engine::WaitUntil UntilDone(engine::AsyncOperationPtr operation) {
    return engine::WaitUntil{[operation = std::move(operation)] { return operation->isDone(); }};
}
}  // namespace

void SceneTransition::Transition(SceneTransitionRequest request) {
    state->_sceneTransitionRequests.push_back(std::move(request));
    if (state->_serving) return;
    // Set before the routine runs: its first stretch may already make engine calls whose
    // listeners ask whether a transition is under way.
    state->_serving = true;
    state->_transitionRoutine = CoroutineRunner::RunCoroutine(ServeRequests());
}

// One routine serves the queue until it is empty, so the next request starts in the very step in
// which the previous one ends.
engine::Routine SceneTransition::ServeRequests() {
    while (!state->_sceneTransitionRequests.empty()) {
        const SceneTransitionRequest request = std::move(state->_sceneTransitionRequests.front());
        state->_sceneTransitionRequests.pop_front();

        for (const std::string& name : request.unloadScenes) {
            if (name.empty()) continue;
            if (engine::Scenes::GetSceneByName(name)) {
                // A refused unload (the engine logs why) counts as finished: waiting on it would
                // stall every scene change behind this one.
                engine::AsyncOperationPtr operation = engine::Scenes::UnloadSceneAsync(name);
                if (operation) co_await UntilDone(std::move(operation));
            }
            state->_loadedScenes.erase(name);
        }

        for (const std::string& name : request.loadScenes) {
            if (name.empty()) continue;
            if (!engine::Scenes::GetSceneByName(name)) {
                engine::AsyncOperationPtr operation =
                    engine::Scenes::LoadSceneAsync(name, engine::LoadSceneMode::Additive);
                if (!operation) {
                    engine::Log::Error(
                        "SceneTransition: the scene \"{}\" could not be loaded and is skipped; the request "
                        "goes on. Add the scene to the build's scene catalog or fix the name in the request.",
                        name);
                    continue;
                }
                co_await UntilDone(std::move(operation));
            }
            state->_loadedScenes.insert(name);
        }

        co_await engine::NextFrame{};

        if (!request.activeSceneName.empty()) {
            if (engine::Scene* scene = engine::Scenes::GetSceneByName(request.activeSceneName))
                engine::Scenes::SetActiveScene(scene);
            else
                engine::Log::Error(
                    "SceneTransition: the scene \"{}\" cannot be made the active scene because it is not "
                    "loaded; the active scene stays as it is. Load it in the same request or an earlier one.",
                    request.activeSceneName);
        }
    }
    state->_transitionRoutine = {};
    state->_serving = false;
}

}  // namespace Corvo::Common::Utility
