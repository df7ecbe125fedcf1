/*
 * Maps each event path to the list of instances registered under it, and writes a parameter to the
 * whole list at once. Registration creates a path's entry and deregistration erases it once its
 * list is empty, so a path found in the map has at least one instance. Lookups use find rather
 * than operator[], so asking about an unknown path does not add it.
 */
#include "presentation/audio/fmod_event_manager.h"

#include <algorithm>

engine::ManagerState<FMODEventManager::State> FMODEventManager::state;

void FMODEventManager::RegisterEvent(std::string_view path, const engine::AudioEventInstance& instance) {
    auto found = state->_events.find(path);
    // The key string is built only for a new path; the map's transparent comparison lets find take
    // the view as it is.
    if (found == state->_events.end()) found = state->_events.try_emplace(std::string(path)).first;
    std::vector<engine::AudioEventInstance>& set = found->second;
    if (std::find(set.begin(), set.end(), instance) == set.end()) set.push_back(instance);
}

void FMODEventManager::DeregisterEvent(std::string_view path, const engine::AudioEventInstance& instance) {
    const auto found = state->_events.find(path);
    if (found == state->_events.end()) return;
    std::erase(found->second, instance);
    if (found->second.empty()) state->_events.erase(found);
}

std::vector<engine::AudioEventInstance> FMODEventManager::GetEventInstances(std::string_view path) {
    const auto found = state->_events.find(path);
    if (found == state->_events.end()) return {};
    return found->second;
}

std::vector<std::pair<std::string, engine::AudioEventInstance>> FMODEventManager::AllEvents() {
    std::vector<std::pair<std::string, engine::AudioEventInstance>> all;
    for (const auto& [path, set] : state->_events)
        for (const engine::AudioEventInstance& instance : set) all.emplace_back(path, instance);
    return all;
}

void FMODEventManager::SetParameterOnEvent(std::string_view path, std::string_view parameter, float value) {
    const auto found = state->_events.find(path);
    if (found == state->_events.end()) return;
    // Walked in place: the audio calls never reach back into game code, so the set cannot change
    // under the loop, and a per-frame phase write allocates nothing.
    for (const engine::AudioEventInstance& instance : found->second) {
        // The list is const here, so the calls go through a local copy of the handle.
        engine::AudioEventInstance target = instance;
        float current = 0;
        // The read only tests whether this instance has the parameter; the value it returns is not
        // used.
        if (target.GetParameter(parameter, &current)) target.SetParameter(parameter, value);
    }
}
