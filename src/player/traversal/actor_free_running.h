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

private:
    bool _freeRunning = false;
    engine::Ref<FreeRunElement> _currentElement;
};
