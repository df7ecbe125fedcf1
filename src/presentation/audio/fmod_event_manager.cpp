#include "presentation/audio/fmod_event_manager.h"

#include <algorithm>

engine::ManagerState<FMODEventManager::State> FMODEventManager::state;

void FMODEventManager::RegisterEvent(std::string_view path, const engine::AudioEventInstance& instance) {
    auto found = state->_events.find(path);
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

void FMODEventManager::SetParameterOnEvent(std::string_view path, std::string_view parameter, float value) {
    const auto found = state->_events.find(path);
    if (found == state->_events.end()) return;
    // A copy: nothing here calls out, but the set must not be walked while an owner edits it.
    const std::vector<engine::AudioEventInstance> set = found->second;
    for (engine::AudioEventInstance instance : set) {
        float current = 0;
        if (instance.GetParameter(parameter, &current)) instance.SetParameter(parameter, value);
    }
}
