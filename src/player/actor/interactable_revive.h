#pragma once

#include "engine/core/object.h"
#include "story/interaction/interactable.h"

class Actor_DeathReset;

// The interactable on a downed player: the partner uses it to get him up. The death reset switches
// its object on only while the player is down, the partner near and friendly fire off.
class Interactable_Revive : public Interactable {
public:
    void Interact(Actor* actor) override;  // the interact event, then the downed player gets up

    void SetDeathReset(Actor_DeathReset* deathReset) { _deathReset = deathReset; }

private:
    engine::Ref<Actor_DeathReset> _deathReset;  // authored: the death reset of the player it revives
};
