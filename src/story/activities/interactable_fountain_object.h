#pragma once

#include "engine/core/object.h"
#include "story/activities/fountain_symbol_object.h"
#include "story/interaction/interactable.h"

// A lever or plate beside a fountain block: using it turns the block on by one face. Without a block
// it is refused with one error when it starts, and using it does only the base interaction.
class Interactable_FountainObject : public Interactable {
public:
    void Interact(Actor* actor) override;  // the base, then ChangeSymbol on the block

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSymbolCube(FountainSymbolObject* cube) { _symbolCube = cube; }

private:
    void Start() override;

    engine::Ref<FountainSymbolObject> _symbolCube;
};
