/*
 * Turns a received game event into a scene transition request with fixed scene lists, after the
 * base class has handled the event.
 */
#include "ui/frontend/credits_receiver.h"

#include <utility>

#include "foundation/flow/scene_transition.h"

void CreditsReceiver::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    Corvo::Common::Utility::SceneTransitionRequest request;
    request.unloadScenes = {"Game", "SampleScene"};
    request.loadScenes = {"Credits"};
    request.activeSceneName = "Credits";
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 0;
    Corvo::Common::Utility::SceneTransition::Transition(std::move(request));
}
