#pragma once

#include "engine/core/object.h"
#include "foundation/gameevents/trigger_object.h"

class FreeRunElement;

// A trigger volume that decides which element a player inside it begins free running on, whatever
// the element's distance, jump-on flag or occupant.
class FreeRunningJumpOnZone : public TriggerObject {
public:
    void SetFreeRunElement(FreeRunElement* element) { _freeRunElement = element; }
    FreeRunElement* freeRunElement() const { return _freeRunElement.Get(); }

    void UpdateInTrigger(Actor* actor) override;  // forces the element on the actor's free running
    void ResetAction(Actor* actor) override;      // clears the forced element, whoever set it

private:
    engine::Ref<FreeRunElement> _freeRunElement;  // authored
};
