/*
 * Raises the interact event before parsing the assignment, so listeners run while the custom
 * values are still unchanged by this use.
 */
#include "story/interaction/interactable_custom_value.h"

#include "foundation/gameevents/custom_values.h"

void Interactable_CustomValue::Interact(Actor* actor) {
    Interactable::Interact(actor);
    CustomValues::ParseAssignment(_customValueAssignment);
}

bool Interactable_CustomValue::CanInteract(Actor* actor) const {
    return PassesLeadPlayerRule(actor, _allowSecondPlayer) && Interactable::CanInteract(actor);
}
