#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

class Actor;
class Actor_Conversation;
class Conversation;
class ConversationAction;

// Carries a conversation (its start or end).
class ConversationEvent : public Corvo::Common::Utility::SecureEvent<Conversation*> {
public:
    ConversationEvent() = default;
};

// Carries a node of a conversation as it starts.
class ConversationActionEvent : public Corvo::Common::Utility::SecureEvent<ConversationAction*> {
public:
    ConversationActionEvent() = default;
};

// The root of a conversation template; its direct children carry one node each. A template is
// instantiated for every run, started once with the player it is for, walked from its first node
// along one exit of each node, and destroyed when the walk ends or when something stops it (a
// newer conversation for the same players, an actor that goes away).
//
// The type decides how hard it takes over: MissionDialogue and Cutscene stop gameplay for their
// actors, unsplit the camera and (with fadeToBlack) fade to black and back at start and end; the
// other types start one frame later and leave the game running.
class Conversation : public engine::Component {
public:
    enum class ConversationType : int32_t {
        CombatGrunt = 0,
        MissionQuip = 1,
        MissionDialogue = 2,
        Cutscene = 3,
        Tutorial = 4
    };

    // Nodes that finish at once are chained within one frame; past this many in one frame the graph
    // is taken to loop without a waiting node, and the conversation is stopped with an error.
    static constexpr int kMaxInstantStepsPerFrame = 10000;
    static constexpr float kFadeSeconds = 0.225f;  // game seconds of each fast fade

    // ---- Run --------------------------------------------------------------------------------------
    // Stops the players' running conversations (any type), then runs this one for the control player.
    void StartConversation(Actor* newControlPlayer);
    // Ends the run at once (no closing fade when it comes from outside), releases the actors, raises
    // conversationEndedEvent, splits the camera again and destroys this object with its nodes.
    void StopConversation();
    // Appends an actor of the run (nodes call it from Initialize); none and repeats are ignored.
    void AddActor(Actor_Conversation* actor);

    // ---- Queries ----------------------------------------------------------------------------------
    // The nodes: every node on an active object at or below the root, depth first, built on each
    // read. The first is the entry node.
    std::vector<ConversationAction*> actions() const;
    std::vector<Actor_Conversation*> actors() const;
    Actor* controlPlayer() const;                           // the player it runs for, or none
    ConversationAction* currentConversationAction() const;  // the node being run, or none
    bool running() const { return static_cast<bool>(_currentConversationRoutine); }
    bool stopsGameplay() const {
        return _conversationType == ConversationType::MissionDialogue ||
               _conversationType == ConversationType::Cutscene;
    }
    ConversationActionEvent& conversationActionEvent() { return _conversationActionEvent; }
    ConversationEvent& conversationEndedEvent() { return _conversationEndedEvent; }

    // ---- Settings (authored) ----------------------------------------------------------------------
    ConversationType conversationType() const { return _conversationType; }
    void SetConversationType(ConversationType type) { _conversationType = type; }
    // A player in another form takes the human form while it runs, and with transformBackAfter
    // returns to his form at its end.
    bool forceTransformToJory() const { return _forceTransformToJory; }
    bool transformBackAfter() const { return _transformBackAfter; }
    void SetForceTransformToJory(bool force, bool transformBackAfter = false) {
        _forceTransformToJory = force;
        _transformBackAfter = transformBackAfter;
    }
    // MissionDialogue only: the player is placed in front of the other speaker, facing him.
    bool alignPlayerToSpeaker() const { return _alignPlayerToSpeaker; }
    void SetAlignPlayerToSpeaker(bool align) { _alignPlayerToSpeaker = align; }
    // MissionDialogue and Cutscene only: fade to black and back at start and end.
    bool fadeToBlack() const { return _fadeToBlack; }
    void SetFadeToBlack(bool fade) { _fadeToBlack = fade; }
    bool useConversationCamera() const { return _useConversationCamera; }
    void SetUseConversationCamera(bool use) { _useConversationCamera = use; }
    // Regions stream around the player's camera too while it runs for a player.
    bool useRegionLoadingOnCamera() const { return _useRegionLoadingOnCamera; }
    void SetUseRegionLoadingOnCamera(bool use) { _useRegionLoadingOnCamera = use; }

private:
    void OnDestroy() override;  // destroyed while running (a scene unload): the actors are released
    engine::Routine ConversationRoutine();
    // Starts the node, reports it; false when that stopped the run (a node that starts another one).
    bool StartNode(ConversationAction* node);
    void Release();  // steps of the stop that leave the object in place
    bool fading() const { return stopsGameplay(); }

    // Authored, in this order.
    bool _forceTransformToJory = true;
    bool _transformBackAfter = true;
    bool _alignPlayerToSpeaker = true;
    bool _fadeToBlack = true;
    bool _useConversationCamera = true;
    bool _useRegionLoadingOnCamera = false;
    ConversationType _conversationType = ConversationType::MissionDialogue;

    // Run-time.
    std::vector<engine::Ref<Actor_Conversation>> _actors;  // no repeats, in the order added
    engine::Ref<Actor> _controlPlayer;                     // his input drives speech and choices
    engine::Ref<ConversationAction> _currentConversationAction;
    engine::RoutineHandle _currentConversationRoutine;
    ConversationActionEvent _conversationActionEvent;  // every node as it starts, in order
    ConversationEvent _conversationEndedEvent;         // once, when it stops
    bool _stopped = false;                             // stopped once; a second stop does nothing
};
