#pragma once

#include <string>
#include <vector>

namespace Corvo::Common::Utility {

// What one caller wants of the scene queue. Made by the caller and handed over to the queue by
// value; an empty list means none, and empty names inside a list are skipped.
struct SceneTransitionRequest {
    std::vector<std::string> unloadScenes;  // unloaded first, in order; names not loaded are skipped
    std::vector<std::string> loadScenes;    // then loaded additively, in order; loaded ones are kept
    bool useLoadingScreen = false;          // the caller's wish only: the queue shows no loading screen
    float loadingScreenDelay = 0;           // seconds; meant for that loading screen, not read by the queue
    std::string activeSceneName;            // made the active scene at the end; empty keeps the current one
};

}  // namespace Corvo::Common::Utility
