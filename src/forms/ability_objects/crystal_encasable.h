#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/crystal_encasing.h"

namespace engine {
class Prefab;
}

// Something the crystal stream can wrap in a crystal. Encasing it again while its crystal lives
// does nothing: the crystal is not renewed.
class CrystalEncasable : public engine::Component {
public:
    // A crystal from the template as a child, at the object's pose, living `lifetime` seconds; nothing
    // while encased.
    void Encase(float lifetime);
    bool encased() const { return static_cast<bool>(_currentEncasing); }  // a live crystal exists
    CrystalEncasing* currentEncasing() const { return _currentEncasing.Get(); }

    void SetEncasingPrefab(const engine::Prefab* prefab) {
        _encasingPrefab = prefab;
    }  // carries a CrystalEncasing

private:
    const engine::Prefab* _encasingPrefab = nullptr;
    engine::Ref<CrystalEncasing> _currentEncasing;
    bool _reportedNoTemplate = false;
};
