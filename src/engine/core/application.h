#pragma once

#include <string>

#include "engine/runtime/manager_state.h"

namespace engine {

// The running application: its version text and its end. Headless, quitting cannot close a window:
// it is recorded, logged once, and the runtime steps no frame after it (a real application would be
// gone). Every new runtime starts from the defaults.
class Application {
public:
    static const std::string& version();  // "0.1.0" unless set
    static void SetVersion(std::string version);
    // The read-only folder of files shipped beside the game, without a trailing '/'
    // ("StreamingAssets" beside the working folder unless set).
    static const std::string& streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);

    static void Quit();  // ends the application; a second call does nothing more
    static bool quitRequested();

private:
    struct State {
        std::string version = "0.1.0";
        std::string streamingAssetsPath = "StreamingAssets";
        bool quitRequested = false;
    };
    static ManagerState<State> state;
};

}  // namespace engine
