#pragma once

#include "player/actor/actor_behaviour.h"
#include "story/interaction/button_prompt_group.h"

// An actor's button prompts: abilities and the interaction add theirs here, and the actor's HUD
// shows the highest one.
class Actor_ButtonPrompt : public ActorBehaviour {
public:
    Actor_ButtonPrompt() : _buttonPromptGroup(this) {}

    // ---- Commands ---------------------------------------------------------------------------------
    void AddButtonPrompt(ButtonPrompt* buttonPrompt) { _buttonPromptGroup.AddButtonPrompt(buttonPrompt); }

    // ---- Queries ----------------------------------------------------------------------------------
    ButtonPrompt* currentButtonPrompt() const { return _buttonPromptGroup.GetButtonPrompt(); }  // or none
    bool buttonActive() const { return currentButtonPrompt() != nullptr; }
    const ButtonPromptGroup& buttonPromptGroup() const { return _buttonPromptGroup; }

private:
    ButtonPromptGroup _buttonPromptGroup;  // names this actor's object in its errors
};
