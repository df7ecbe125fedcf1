#pragma once

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/trigger_object.h"

// A volume that starts a conversation for the lead player when it fires. The conversation is made
// as a child of the volume.
class TriggerObject_Conversation : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;  // the base action, then the conversation (with a player)

    void SetConversationPrefab(engine::Prefab* prefab) { _conversationPrefab = prefab; }
    engine::Prefab* conversationPrefab() const { return _conversationPrefab.Get(); }

private:
    engine::Ref<engine::Prefab> _conversationPrefab;  // its root carries a Conversation
};
