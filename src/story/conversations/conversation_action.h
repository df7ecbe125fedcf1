#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"

class Conversation;
class ConversationAction;

// One exit of a node: its label in the graph editor and the node it leads to. An exit without a
// target ends the conversation.
struct ConversationConnection {
    std::string id;
    engine::Ref<ConversationAction> connectedConversation;
};

// The base of every conversation node, a component on a direct child of the conversation's root.
// Starting a node runs its routine's first step at once; a node that keeps the base routine has
// finished when StartAction returns, a waiting node runs until its own routine ends (through the
// base routine) or its object is destroyed.
class ConversationAction : public engine::Component {
public:
    // ---- Virtual operations, in slot order --------------------------------------------------------
    virtual void Initialize() {}  // at the run's start: kinds find their actors here
    virtual void StartAction();   // stops, then starts the node's routine anew
    virtual void StopAction();    // stops the running routine and forgets it
    // The node's routine. The base one only calls StopAction: waiting kinds end with it.
    virtual engine::Routine ActionRoutine();
    virtual ConversationAction* GetNextAction();  // the target of exit 0 (none: the run ends)
    virtual int32_t GetConnectionCount() const { return 1; }
    // Authoring: keeps exactly GetConnectionCount exits (surplus cut from the end, missing ones
    // appended without label or target); kinds then write their labels.
    virtual void ValidateConnections();
    virtual engine::Color GetNodeColor() const { return {1, 1, 1, 1}; }
    virtual engine::Color GetTitleColor() const { return {0, 0, 0, 1}; }

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<ConversationConnection>& connections() const { return _connections; }
    bool maintainDOF() const { return _maintainDOF; }
    bool actionRunning() const { return static_cast<bool>(_currentActionRoutine); }
    // The conversation on the parent object, or none.
    Conversation* parentConversation() const;
    const engine::Vector2& uiPosition() const { return _uiPosition; }

    // ---- Authoring --------------------------------------------------------------------------------
    // The exit at `index` leads to `target`; the list grows as needed.
    void Connect(size_t index, ConversationAction* target);
    void SetConnections(std::vector<ConversationConnection> connections) {
        _connections = std::move(connections);
    }
    void SetMaintainDOF(bool maintain) { _maintainDOF = maintain; }
    void SetUIPosition(const engine::Vector2& position) { _uiPosition = position; }

protected:
    // The target of exit `index`, none when the exit is missing: an index off the list ends the run.
    ConversationAction* ConnectionTarget(int64_t index) const;
    void SetConnectionLabel(size_t index, std::string label);
    void OnDestroy() override;  // stops the node

private:
    engine::Vector2 _uiPosition{0, 0};                 // graph-editor position only
    std::vector<ConversationConnection> _connections;  // the exits, in order
    bool _maintainDOF = true;                          // depth of field stays on while it runs
    engine::RoutineHandle _currentActionRoutine;       // set while the routine runs
};
