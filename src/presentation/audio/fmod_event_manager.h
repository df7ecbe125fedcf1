#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/runtime/manager_state.h"

// The event instances running now, by the path of their event, so that one parameter can be set on
// every running instance of a path at once (the fight music's phases, a designer's parameter event).
// It does not own them: owners register what they start and deregister it before they release it.
// It lives for the whole run; the return to the main menu does not clear it.
class FMODEventManager {
public:
    // Registering one instance twice keeps one entry.
    static void RegisterEvent(std::string_view path, const engine::AudioEventInstance& instance);
    // The path goes when its last instance does; an unknown path or instance changes nothing.
    static void DeregisterEvent(std::string_view path, const engine::AudioEventInstance& instance);
    // The instances registered under the path, in registration order: a copy, empty for a path
    // that is not present (which stays absent).
    static std::vector<engine::AudioEventInstance> GetEventInstances(std::string_view path);
    // Sets the parameter on each instance of the path that has it (with its seek speed), in the
    // order they were registered; an instance without it, or released meanwhile, is passed over.
    static void SetParameterOnEvent(std::string_view path, std::string_view parameter, float value);

    // Whether any instance is registered under the path.
    static bool HasPath(std::string_view path) { return state->_events.contains(path); }
    // Every registered instance with its path, by path and then in registration order (a copy): for
    // the checks that no instance outlives its owner in here.
    static std::vector<std::pair<std::string, engine::AudioEventInstance>> AllEvents();

private:
    struct State {
        // Kept in registration order; sets hold a handful of instances, so a scan beats hashing.
        std::map<std::string, std::vector<engine::AudioEventInstance>, std::less<>> _events;
    };
    static engine::ManagerState<State> state;
};
