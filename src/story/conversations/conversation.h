#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"
#include "story/conversations/conversation_action.h"

class Actor_Conversation;
class Conversation;

// Carries a conversation (its start or end).
class ConversationEvent : public Corvo::Common::Utility::SecureEvent<Conversation*> {
public:
    ConversationEvent() = default;
};

// The root of a conversation template: the settings that decide how hard the conversation takes
// over the game. Only the settings other subsystems read are here so far; the node graph and the
// run arrive with the conversation runner.
class Conversation : public engine::Component {
public:
    // How hard it takes over: MissionDialogue and Cutscene stop gameplay, the others do not.
    enum class ConversationType : int32_t {
        CombatGrunt = 0,
        MissionQuip = 1,
        MissionDialogue = 2,
        Cutscene = 3,
        Tutorial = 4
    };

    ConversationType conversationType() const { return _conversationType; }
    void SetConversationType(ConversationType type) { _conversationType = type; }
    // Regions stream around the player's camera too while it runs for a player.
    bool useRegionLoadingOnCamera() const { return _useRegionLoadingOnCamera; }
    void SetUseRegionLoadingOnCamera(bool use) { _useRegionLoadingOnCamera = use; }
    // A player in another form takes the human form while it runs, and with transformBackAfter
    // returns to his form at its end.
    bool forceTransformToJory() const { return _forceTransformToJory; }
    bool transformBackAfter() const { return _transformBackAfter; }
    void SetForceTransformToJory(bool force, bool transformBackAfter = false) {
        _forceTransformToJory = force;
        _transformBackAfter = transformBackAfter;
    }
    bool stopsGameplay() const {
        return _conversationType == ConversationType::MissionDialogue ||
               _conversationType == ConversationType::Cutscene;
    }

    // ---- Run-time state ---------------------------------------------------------------------------
    // The actors taking part, in the order they joined, without duplicates.
    const std::vector<engine::Ref<Actor_Conversation>>& actors() const { return _actors; }
    void AddActor(Actor_Conversation* actor);  // once; none is ignored
    void ClearActors() { _actors.clear(); }
    ConversationAction* currentConversationAction() const { return _currentConversationAction.Get(); }
    // Raised with every node as it starts, in order, nodes that finish at once included.
    ConversationActionEvent& conversationActionEvent() { return _conversationActionEvent; }
    // The runner (and tests) call this as each node starts: it becomes current and is announced.
    void StartConversationAction(ConversationAction* action) {
        _currentConversationAction = action;
        _conversationActionEvent.Invoke(action);
    }

private:
    std::vector<engine::Ref<Actor_Conversation>> _actors;
    engine::Ref<ConversationAction> _currentConversationAction;
    ConversationActionEvent _conversationActionEvent;
    bool _useRegionLoadingOnCamera = false;
    bool _forceTransformToJory = false;
    bool _transformBackAfter = false;
    ConversationType _conversationType = ConversationType::MissionDialogue;
};
