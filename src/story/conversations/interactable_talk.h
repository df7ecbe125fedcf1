#pragma once

#include "engine/core/object.h"
#include "engine/scene/prefab.h"
#include "story/interaction/interactable.h"

// Talking to a character: using it starts the conversation template with whoever used it. The
// conversation is made at the top of the hierarchy, so it outlives the character's own object.
class Interactable_Talk : public Interactable {
public:
    void Interact(Actor* actor) override;           // the base, then the conversation
    bool CanInteract(Actor* actor) const override;  // never a second player; then the base

    void SetConversationPrefab(engine::Prefab* prefab) { _conversationPrefab = prefab; }
    engine::Prefab* conversationPrefab() const { return _conversationPrefab.Get(); }

private:
    engine::Ref<engine::Prefab> _conversationPrefab;  // its root carries a Conversation
};
