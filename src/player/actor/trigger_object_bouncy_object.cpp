#include "player/actor/trigger_object_bouncy_object.h"

#include "engine/core/math.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "forms/abilities/actor_flame_boost.h"
#include "player/actor/actor.h"
#include "player/movement/actor_movement.h"
#include "player/traversal/actor_ledge_grab.h"

Actor* TriggerObject_BouncyObject::mostRecentBouncer() const {
    return _mostRecentBouncer.Get();
}

bool TriggerObject_BouncyObject::CanBeBounced(const Actor* actor) const {
    return !(actor && actor == _mostRecentBouncer.Get() && _timeSinceBounce < kRebounceCooldown);
}

void TriggerObject_BouncyObject::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (actor && CanBeBounced(actor)) Bounce(*actor);
}

void TriggerObject_BouncyObject::Bounce(Actor& actor) {
    if (Actor_Movement* mover = actor.GetBehaviour<Actor_Movement>()) mover->Jump(_bounceHeight);
    if (Actor_LedgeGrab* ledge = actor.GetBehaviour<Actor_LedgeGrab>()) ledge->StopGrab();
    if (Actor_FlameBoost* boost = actor.GetBehaviour<Actor_FlameBoost>()) boost->RefreshMidairBoost();
    _timeSinceBounce = 0;
    _bounceTimer = 1;
    _mostRecentBouncer = &actor;
}

void TriggerObject_BouncyObject::Start() {
    const engine::GameObject* mesh = _bounceMesh.Get();
    _startScale = mesh ? mesh->transform().localScale().x : 1;
}

void TriggerObject_BouncyObject::Update() {
    const float dt = engine::Time::deltaTime();
    if (engine::GameObject* mesh = _bounceMesh.Get()) {
        const float s = _startScale;
        if (engine::TimeExceeds(_bounceTimer, 0)) {
            const float a = _bounceAnimation.Evaluate(1 - _bounceTimer);
            // Wider and flatter by the same factor, so it keeps about its volume; a factor of 0
            // would flatten it to nothing and divide by zero.
            mesh->transform().SetLocalScale(a > 0 ? engine::Vector3(a * s, s / a, a * s)
                                                  : engine::Vector3(s, s, s));
            _bounceTimer -= dt;
            if (!engine::TimeExceeds(_bounceTimer, 0)) mesh->transform().SetLocalScale({s, s, s});
        }
    }
    // Counted with or without a mesh: otherwise an object with no visual would refuse its last
    // bouncer until somebody else bounced.
    _timeSinceBounce = engine::math::MoveTowards(_timeSinceBounce, kTimeSinceBounceCap, dt);
}
