#pragma once

#include <functional>
#include <string>

#include "engine/scenes/scene_manager.h"

namespace engine {

// The current runtime's scenes, for game code: what SceneManager does, without reaching for the
// runtime. See SceneManager for when each operation completes.
class Scenes {
public:
    // Queries
    static Scene* GetSceneByName(const std::string& name);  // loaded scenes only; null otherwise

    // Loading. Unknown names and scenes that are not loaded log an error and return null.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Additive);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    static Scene* LoadSceneImmediate(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool SetActiveScene(Scene* scene);  // false (and an error) for a scene that is not loaded

    // Objects.
    static void MoveGameObjectToScene(GameObject& object, Scene& scene);  // a root object, with its children

    // Notifications, in the order added; the id removes the listener.
    static int AddUnloadedListener(std::function<void(const std::string& sceneName)> listener);
};

}  // namespace engine
