/*
 * Enabling starts one routine that waits, instantiates a copy and loops. Each copy goes into a
 * list of references, which DestroyObjects empties on a checkpoint respawn or when the component
 * is destroyed; the routine keeps running through a respawn.
 */
#include "world/movers/object_creator.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/prefab.h"
#include "foundation/utility/extension_functions.h"

using Corvo::Common::Utility::ExtensionFunctions;

void ObjectCreator::OnEnable() {
    if (!_template) {
        engine::Log::Error(
            "ObjectCreator on \"{}\" has no template to drop; it makes nothing. Give it the "
            "object to copy.",
            gameObject().name());
        return;
    }
    // A component switched off keeps its routine; one creation loop is enough.
    StopRoutine(_createRoutine);
    _createRoutine = StartRoutine(Create());
    if (CheckPointSet* set = _checkpointSet.Get())
        set->respawnEvent().AddListener(this, &ObjectCreator::DestroyObjects);
}

void ObjectCreator::OnDestroy() {
    DestroyObjects();
}

engine::Routine ObjectCreator::Create() {
    while (true) {
        // The wait comes first, so nothing appears at the moment of enabling, and each pass draws
        // a new interval.
        co_await engine::WaitSeconds{ExtensionFunctions::RandomBetween(_minMaxInterval)};
        if (!_template) co_return;
        const float along = engine::Random::Range(-1.0f, 1.0f);
        engine::GameObject* parent = _parent.Get();
        // With a range of (4, 0, 2), a draw of 0.5 puts the copy at (2, 0, 1) from here.
        engine::GameObject* copy =
            engine::Instantiate(*_template, transform().position() + _createRange * along,
                                transform().rotation(), parent ? &parent->transform() : nullptr);
        if (copy) _gos.emplace_back(copy);
    }
}

void ObjectCreator::DestroyObjects() {
    for (const engine::Ref<engine::GameObject>& copy : _gos)
        if (engine::GameObject* object = copy.Get()) engine::Destroy(object);
    _gos.clear();
}
