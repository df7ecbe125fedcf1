#pragma once

#include <string>

#include "story/interaction/interactable.h"

// A collectable frog: picking it up applies its custom-value assignment (a count of frogs found, say)
// and it goes. A frog without an assignment is refused with one error when it starts, and stays put.
class Interactable_Frog : public Interactable {
public:
    void Interact(Actor* actor) override;  // the base, the assignment, then its own object goes

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCustomValueExpression(std::string expression) { _customValueExpression = std::move(expression); }

private:
    void Start() override;

    std::string _customValueExpression;  // the custom values' assignment language
};
