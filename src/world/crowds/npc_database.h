#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/scriptable_object_singleton.h"

// The one list of pedestrian body templates; the pool holds one copy of each.
class NPCDatabase : public Corvo::Common::Utility::ScriptableObjectSingleton<NPCDatabase> {
public:
    using ScriptableObjectSingleton::ScriptableObjectSingleton;

    std::vector<engine::Ref<const engine::Prefab>> npcs;
};
