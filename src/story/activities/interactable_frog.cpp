/*
 * Applies an authored custom-value assignment when it is used and then destroys its own object.
 */
#include "story/activities/interactable_frog.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/custom_values.h"

void Interactable_Frog::Start() {
    if (_customValueExpression.empty())
        engine::Log::Error(
            "Interactable_Frog on \"{}\": it has no custom-value assignment; picking it up is refused.",
            gameObject().name());
}

void Interactable_Frog::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // Leaving before the destroy keeps a frog without an assignment in place, instead of letting
    // it vanish with nothing recorded.
    if (_customValueExpression.empty()) return;
    CustomValues::ParseAssignment(_customValueExpression);
    engine::Destroy(&gameObject());
}
