/*
 * Static accessors over one shared state record; quitting only raises a flag in it and stops
 * nothing by itself.
 */
#include "engine/core/application.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {

ManagerState<Application::State> Application::state;

const std::string& Application::version() {
    return state->version;
}
void Application::SetVersion(std::string version) {
    state->version = std::move(version);
}

const std::string& Application::streamingAssetsPath() {
    return state->streamingAssetsPath;
}
void Application::SetStreamingAssetsPath(std::string path) {
    state->streamingAssetsPath = std::move(path);
}

void Application::Quit() {
    // The flag goes up before the line is logged, so a log sink that calls Quit again returns
    // here.
    if (state->quitRequested) return;
    state->quitRequested = true;
    Log::Message("Application: quit; no further frames run.");
}
bool Application::quitRequested() {
    return state->quitRequested;
}

}  // namespace engine
