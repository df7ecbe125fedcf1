/*
 * Passes its own use on to a linked symbol block, which turns and judges the new face itself; the
 * block's interacted triggers do not run on this path.
 */
#include "story/activities/interactable_fountain_object.h"

#include "engine/core/log.h"
#include "story/activities/fountain_symbol_object.h"

void Interactable_FountainObject::Start() {
    if (!_symbolCube.Get())
        engine::Log::Error(
            "Interactable_FountainObject on \"{}\": it names no symbol block; using it turns nothing.",
            gameObject().name());
}

void Interactable_FountainObject::Interact(Actor* actor) {
    Interactable::Interact(actor);
    if (FountainSymbolObject* cube = _symbolCube.Get()) cube->ChangeSymbol();
}
