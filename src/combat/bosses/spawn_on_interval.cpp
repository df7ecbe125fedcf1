#include "combat/bosses/spawn_on_interval.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"

void SpawnOnInterval::Start() {
    // A period of zero would make an object every frame for ever (and one not a number never waits).
    if (!(_interval > 0)) {
        engine::Log::Error(
            "SpawnOnInterval on \"{}\" has an interval of {} s; it spawns nothing. Give it a positive "
            "interval.",
            gameObject().name(), _interval);
        return;
    }
    StartRoutine(SpawnRoutine());
}

engine::Routine SpawnOnInterval::SpawnRoutine() {
    for (;;) {
        co_await engine::WaitSeconds{_interval};
        const engine::Prefab* prefab = _prefab.Get();
        if (engine::GameObject* made =
                prefab ? engine::Instantiate(*prefab, transform().position(), transform().rotation())
                       : nullptr)
            engine::Destroy(made, _lifetime);
    }
}
