/*
 * A null actor is allowed: the component's own transform then stands in, so callers need no check.
 */
#include "player/actor/owner_transform.h"

#include "engine/scene/component.h"
#include "player/actor/actor.h"

engine::Transform& ActorOrOwnTransform(const Actor* actor, const engine::Component& self) {
    return actor ? actor->transform() : self.transform();
}
