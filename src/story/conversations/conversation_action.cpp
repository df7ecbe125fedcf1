/*
 * Runs one conversation node's routine and holds its exits. StartAction keeps a handle only when
 * the routine outlives its first step, so the handle doubles as the running flag. Waiting kinds
 * end through the base routine, which calls StopAction, and destruction stops the node the same
 * way.
 */
#include "story/conversations/conversation_action.h"

#include "engine/runtime/routines.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "story/conversations/conversation.h"

void ConversationAction::StartAction() {
    // Empties the handle before the new routine's first step, so a StopAction inside that step
    // finds nothing to stop.
    StopAction();
    engine::RoutineHandle routine = StartRoutine(ActionRoutine());
    // A routine that finished in its first step (the base one, or a kind with nothing to wait for)
    // is not remembered: the node has finished.
    if (engine::Routines::IsRunning(routine)) _currentActionRoutine = routine;
}

void ConversationAction::StopAction() {
    if (_currentActionRoutine) StopRoutine(_currentActionRoutine);
    _currentActionRoutine = {};
}

engine::Routine ConversationAction::ActionRoutine() {
    StopAction();
    co_return;
}

ConversationAction* ConversationAction::GetNextAction() {
    return ConnectionTarget(0);
}

void ConversationAction::ValidateConnections() {
    // A negative count is raised to 0 first; cast directly, -1 would become a huge size.
    const size_t count = static_cast<size_t>(std::max<int32_t>(GetConnectionCount(), 0));
    _connections.resize(count);
}

Conversation* ConversationAction::parentConversation() const {
    const engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<Conversation>() : nullptr;
}

void ConversationAction::Connect(size_t index, ConversationAction* target) {
    // Connecting index 2 on an empty list makes three exits, with 0 and 1 left without a target.
    if (_connections.size() <= index) _connections.resize(index + 1);
    _connections[index].connectedConversation = target;
}

ConversationAction* ConversationAction::ConnectionTarget(int64_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _connections.size()) return nullptr;
    return _connections[static_cast<size_t>(index)].connectedConversation.Get();
}

void ConversationAction::SetConnectionLabel(size_t index, std::string label) {
    if (index < _connections.size()) _connections[index].id = std::move(label);
}

void ConversationAction::OnDestroy() {
    StopAction();
}
