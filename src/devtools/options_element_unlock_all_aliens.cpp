/*
 * Unlocks and then enables the lead player's forms when he has a transformation behaviour, and
 * fires the close-menu trigger whether or not he was found.
 */
#include "devtools/options_element_unlock_all_aliens.h"

#include "forms/transformation/actor_transformation.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

void OptionsElement_UnlockAllAliens::Activate() {
    if (Actor* first = Actor_Player::leadPlayer())
        if (auto* transformation = first->GetBehaviour<Actor_Transformation>()) {
            transformation->UnlockAllAliens();
            transformation->EnableAllAliens();
        }
    _closeMenuEvent.Trigger(true);
}
