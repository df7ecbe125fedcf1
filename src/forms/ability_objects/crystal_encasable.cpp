/*
 * Wraps an object in a crystal spawned from a template and remembers it through a Ref; once the
 * crystal has destroyed itself that Ref reads empty, and Encase works again.
 */
#include "forms/ability_objects/crystal_encasable.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/crystal_encasing.h"

void CrystalEncasable::Encase(float lifetime) {
    if (encased()) return;
    if (!_encasingPrefab) {
        if (!_reportedNoTemplate)
            engine::Log::Error("CrystalEncasable '" + gameObject().name() +
                               "' has no crystal template: it cannot be encased; give it one");
        _reportedNoTemplate = true;
        return;
    }
    engine::GameObject* crystal =
        engine::Instantiate(*_encasingPrefab, transform().position(), transform().rotation(), &transform());
    CrystalEncasing* encasing = crystal->GetComponent<CrystalEncasing>();
    if (!encasing) {
        engine::Log::Error("CrystalEncasable '" + gameObject().name() +
                           "': its crystal template carries no CrystalEncasing; the crystal is removed");
        engine::Destroy(crystal);
        return;
    }
    // Without this the crystal would keep its default life of 10000 s. The Ref is set only after
    // it, so a failed attempt leaves the object unencased and a later call tries again.
    encasing->Initialize(lifetime);
    _currentEncasing = encasing;
}
