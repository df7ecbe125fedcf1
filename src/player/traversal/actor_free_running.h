#pragma once

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "player/traversal/free_run_element.h"

// The free-running traversal of a form. Others read whether it runs and what it stands on: a
// character on an element does not switch forms.
class Actor_FreeRunning : public ActorBehaviour {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool freeRunning() const { return _freeRunning; }
    FreeRunElement* currentElement() const { return _currentElement.Get(); }  // the element stood on, or none

    // ---- Written by the traversal (and by tests) --------------------------------------------------
    void SetFreeRunning(bool freeRunning) { _freeRunning = freeRunning; }
    void SetCurrentElement(FreeRunElement* element) { _currentElement = element; }
    // The element a jump-on zone forces as the first of a run while the player stands in it; none
    // lets the search choose.
    void SetJumpOnElementFromZone(FreeRunElement* element) { _jumpOnElementFromZone = element; }
    FreeRunElement* jumpOnElementFromZone() const { return _jumpOnElementFromZone.Get(); }

private:
    bool _freeRunning = false;
    engine::Ref<FreeRunElement> _currentElement;
    engine::Ref<FreeRunElement> _jumpOnElementFromZone;
};
