/*
 * Copies the authored names into the request, so the component keeps its list, and asks for no
 * loading screen or delay.
 */
#include "foundation/flow/add_scene_on_start.h"

#include <utility>

#include "foundation/flow/scene_transition.h"

void AddSceneOnStart::Start() {
    Corvo::Common::Utility::SceneTransitionRequest request;
    request.loadScenes = _scenesToAdd;
    request.useLoadingScreen = false;
    request.loadingScreenDelay = 0;
    Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
}
