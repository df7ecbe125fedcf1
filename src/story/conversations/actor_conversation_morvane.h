#pragma once

#include "story/conversations/actor_conversation_animator_override.h"

// The final boss takes part in conversations but is never held by one: whatever a cutscene or a
// dialogue asks of his mover is dropped again every frame.
class Actor_Conversation_Morvane : public Actor_Conversation_AnimatorOverride {
public:
    void UpdateBehaviour() override;  // the base update, then the requests go
};
