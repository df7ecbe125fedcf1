/*
 * Draws a new exit at each call of GetNextAction, so asking twice may give two different answers.
 * No exits means no next node.
 */
#include "story/conversations/con_act_random_choice.h"

#include "engine/core/random.h"
#include "engine/scene/game_object.h"

ConversationAction* ConAct_RandomChoice::GetNextAction() {
    if (_numberOfChoices <= 0) {
        engine::Log::Warning(
            "ConAct_RandomChoice \"{}\" has no exits to choose from; the conversation ends here.",
            gameObject().name());
        return nullptr;
    }
    return ConnectionTarget(engine::Random::Range(0, _numberOfChoices));
}
