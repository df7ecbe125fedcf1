/*
 * Runs a conversation as one routine that prepares the nodes, lets the actors join, and then walks
 * from node to node until there is no next one. Each frame it polls whether the current node still
 * runs; a finished node names its successor, which starts in the same frame. Stops can come from
 * outside or from within a node or listener, so the routine checks _stopped after calls that may
 * cause one. Release does the shared clean-up for both a normal stop and an outside destruction.
 */
#include "story/conversations/conversation.h"

#include <algorithm>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/multiplayer/multiplayer.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/conversation_action.h"
#include "story/conversations/conversation_lighting_rig.h"

namespace {}  // namespace

// ---- Run ---------------------------------------------------------------------------------------

void Conversation::StartConversation(Actor* newControlPlayer) {
    // Copy: each stop takes an actor out of its conversation, not out of the player list.
    const std::vector<engine::Ref<Actor>> players = Actor_Player::players();
    for (const engine::Ref<Actor>& player : players) {
        Actor* actor = player.Get();
        Actor_Conversation* talk = actor ? actor->GetBehaviour<Actor_Conversation>() : nullptr;
        if (!talk || !talk->conversing()) continue;
        // Two players may share a conversation, and this one must not stop itself, because a
        // stopped run cannot go on.
        if (Conversation* current = talk->currentConversation(); current && current != this)
            current->StopConversation();
    }
    _actors.clear();
    _controlPlayer = newControlPlayer;
    // The control player goes in first, so he leads the actor list before the nodes add theirs.
    if (newControlPlayer) AddActor(newControlPlayer->GetBehaviour<Actor_Conversation>());
    _currentConversationRoutine = StartRoutine(ConversationRoutine());
}

void Conversation::AddActor(Actor_Conversation* actor) {
    if (!actor) return;
    if (std::find(_actors.begin(), _actors.end(), actor) != _actors.end()) return;
    _actors.emplace_back(actor);
}

void Conversation::StopConversation() {
    if (_stopped) return;
    Release();
    // Release has already set _stopped, so the OnDestroy that follows does not clean up a second
    // time.
    engine::Destroy(&gameObject());
}

void Conversation::Release() {
    // Set before anything is called, so an actor or listener that calls StopConversation again
    // returns at once.
    _stopped = true;
    if (_currentConversationRoutine) StopRoutine(_currentConversationRoutine);
    _currentConversationRoutine = {};
    _controlPlayer = nullptr;
    // The list is moved out first, so actors that call back while being released cannot change the
    // one being walked.
    const std::vector<engine::Ref<Actor_Conversation>> actors = std::move(_actors);
    _actors.clear();
    for (const engine::Ref<Actor_Conversation>& actor : actors)
        if (Actor_Conversation* talk = actor.Get()) talk->StopConversation();
    _currentConversationAction = nullptr;
    // Raised after the clean-up: listeners already find no control player, actors or current node.
    _conversationEndedEvent.Invoke(this);
    Multiplayer::SplitCamera();
}

void Conversation::OnDestroy() {
    // A conversation that was never started has no routine handle and so raises no ended event.
    if (!_stopped && _currentConversationRoutine) Release();
}

// ---- Queries -----------------------------------------------------------------------------------

std::vector<ConversationAction*> Conversation::actions() const {
    std::vector<ConversationAction*> nodes;
    gameObject().GetComponentsInChildren<ConversationAction>(nodes);
    return nodes;
}

Actor* Conversation::controlPlayer() const {
    return _controlPlayer.Get();
}

ConversationAction* Conversation::currentConversationAction() const {
    return _currentConversationAction.Get();
}

std::vector<Actor_Conversation*> Conversation::actors() const {
    std::vector<Actor_Conversation*> list;
    list.reserve(_actors.size());
    // Actors that have since been destroyed are left out, so the result can be shorter than
    // _actors.
    for (const auto& actor : _actors)
        if (Actor_Conversation* talk = actor.Get()) list.push_back(talk);
    return list;
}

// ---- The walk ----------------------------------------------------------------------------------

bool Conversation::StartNode(ConversationAction* node) {
    // Set before StartAction, so code called from there already sees this node as the current one.
    _currentConversationAction = node;
    node->StartAction();
    if (_stopped) return false;
    _conversationActionEvent.Invoke(node);
    // Checked again because a listener of the event can stop the run as well.
    return !_stopped;
}

engine::Routine Conversation::ConversationRoutine() {
    // Opening.
    if (fading()) {
        Multiplayer::UnsplitCamera();
        if (_fadeToBlack) {
            GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeToBlackFastTrigger);
            co_await engine::WaitSeconds{kFadeSeconds};
        }
    } else {
        co_await engine::NextFrame{};
    }

    // Set-up: the nodes find their actors, then every actor joins.
    std::vector<ConversationAction*> nodes = actions();
    // Nodes add their actors in Initialize, so this loop has to finish before the list is read for
    // joining.
    for (ConversationAction* node : nodes) {
        node->Initialize();
        if (_stopped) co_return;
    }
    // Walks a copy made by actors(), so an actor added during the joins does not upset the loop.
    for (Actor_Conversation* actor : actors()) {
        actor->StartConversation(this);
        if (_stopped) co_return;
    }
    bool fadedIn = false;

    // Entry and advance.
    if (!nodes.empty()) {
        if (!StartNode(nodes.front())) co_return;
        int instantSteps = 0;
        while (true) {
            ConversationAction* current = _currentConversationAction.Get();
            // A node that has been destroyed reads as null here; it has no successor, so the walk
            // ends normally.
            if (!current || !current->actionRunning()) {
                ConversationLightingRig::DisableLightingRig();  // a line that wants it places it again
                ConversationAction* next = current ? current->GetNextAction() : nullptr;
                if (!next) break;
                // Counts steps since the last frame wait: 10000 pass, and the next one stops the
                // run before a looping graph can hang the game.
                if (++instantSteps > kMaxInstantStepsPerFrame) {
                    engine::Log::Error(
                        "Conversation \"{}\": more than {} nodes finished at once within one frame at "
                        "\"{}\"; "
                        "its graph loops through nodes that never wait. The conversation is stopped; "
                        "put a line, a choice, a wait or a tutorial prompt into the loop.",
                        gameObject().name(), kMaxInstantStepsPerFrame, next->gameObject().name());
                    StopConversation();
                    co_return;
                }
                if (!StartNode(next)) co_return;
                continue;
            }
            co_await engine::NextFrame{};
            instantSteps = 0;
            // The picture returns once a node has lasted into a new frame, so nodes that finish at
            // once at the start are passed while still black.
            if (fading() && !fadedIn) {
                fadedIn = true;
                if (_fadeToBlack)
                    GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeFromBlackFastTrigger);
            }
        }
    }
    // Cleared before the closing fade, during which no node is current.
    _currentConversationAction = nullptr;

    // Closing.
    if (fading() && _fadeToBlack) {
        GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeToBlackFastTrigger);
        co_await engine::WaitSeconds{kFadeSeconds};
        // Also brings the picture back when no node ever waited and the opening fade was never
        // undone in the loop.
        GlobalReferences::FirePresetIfSet(&GlobalReferences::fadeFromBlackFastTrigger);
    }
    // The actors are held until here, so the closing fade plays before they are released.
    StopConversation();
}
