/*
 * Forwards each static call to the SceneManager of the runtime that is current at the time of the
 * call. Nothing is stored here, so results, errors and timing are the manager's own.
 */
#include "engine/scenes/scenes.h"

#include <utility>

#include "engine/runtime/runtime.h"

namespace engine {

Scene* Scenes::GetSceneByName(const std::string& name) {
    return Runtime::Current().scenes().GetSceneByName(name);
}

AsyncOperationPtr Scenes::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Runtime::Current().scenes().LoadSceneAsync(name, mode);
}

AsyncOperationPtr Scenes::UnloadSceneAsync(const std::string& name) {
    return Runtime::Current().scenes().UnloadSceneAsync(name);
}

Scene* Scenes::LoadSceneImmediate(const std::string& name, LoadSceneMode mode) {
    return Runtime::Current().scenes().LoadSceneImmediate(name, mode);
}

bool Scenes::SetActiveScene(Scene* scene) {
    return Runtime::Current().scenes().SetActiveScene(scene);
}

void Scenes::MoveGameObjectToScene(GameObject& object, Scene& scene) {
    Runtime::Current().scenes().MoveGameObjectToScene(object, scene);
}

// Each manager counts its ids from 1, so the id is good only for the runtime that was current
// here.
int Scenes::AddUnloadedListener(std::function<void(const std::string& sceneName)> listener) {
    return Runtime::Current().scenes().AddUnloadedListener(std::move(listener));
}

}  // namespace engine
