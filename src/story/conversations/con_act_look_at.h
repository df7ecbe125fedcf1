#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation_action.h"

// Turns every actor of the conversation who plays the character toward a point (actors the
// conversation does not freeze are left as they are).
class ConAct_LookAt : public ConversationAction {
public:
    void StartAction() override;
    engine::Color GetNodeColor() const override { return {0xA9 / 255.0f, 0x7f / 255.0f, 0x59 / 255.0f, 1}; }

    void SetCharacterData(CharacterData* character) { _characterData = character; }
    void SetLookAtPoint(engine::GameObject* point) { _lookAtPoint = point; }
    void SetUseSmoothing(bool smoothing) { _useSmoothing = smoothing; }

private:
    engine::Ref<CharacterData> _characterData;
    engine::Ref<engine::GameObject> _lookAtPoint;  // the point looked at
    bool _useSmoothing = true;
};
