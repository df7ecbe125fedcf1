#pragma once

// Small pieces the builders of the shipped world's set pieces share.

#include <string>

#include "engine/core/math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_data.h"

namespace veyran::content {

// The game event asset of that name, made on first need and found again after: a set piece's own
// events, which only its pieces send and hear.
inline Corvo::Common::GameEvents::GameEventData* NamedGameEvent(const std::string& name) {
    using Corvo::Common::GameEvents::GameEventData;
    if (auto* found = engine::Assets::Find<GameEventData>(name)) return found;
    return engine::Assets::Create<GameEventData>(name);
}

// A new object named `name` under `parent`, at `local` in the parent's space.
inline engine::GameObject* ChildAt(const std::string& name, engine::GameObject& parent,
                                   const engine::Vector3& local) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

}  // namespace veyran::content
