#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/routine.h"
#include "presentation/animation/actor_animation_enemy.h"

class Actor_Conversation;
class Attack_CustomAnimation;
class ConversationAction;

// The final boss's animation driver. His long swings carry an Attack_CustomAnimation: the driver
// fires "Attack" and walks the swing's integer parameter 1 (wind-up, until the start second of the
// swing's window), 2 (the window) and 0 (done). His spoken lines play their clips through the
// conversation's own clip slots ("Conversation_Base0/1", alternating), with "ConversationIndex",
// "Conversation" and "ConversationLoop". Unlike the other enemy drivers he installs no copy of an
// override controller: his conversation behaviour owns the slots.
class Actor_Animation_Morvane : public Actor_Animation_Enemy {
public:
    void InitializeBehaviour(Actor* newActor) override;    // references only
    void AssignActorReferences(Actor* newActor) override;  // the base's, and the conversation's lines

    int conversationClipIndex() const { return _conversationClipIndex; }  // 0 or 1

protected:
    void PlayAttack(Attack* attack) override;
    virtual void ConversationActionReceived(ConversationAction* action);

private:
    engine::Routine AttackAnimation(std::string parameter, engine::Vector2 range);

    engine::Ref<Attack_CustomAnimation> _customAnim;  // of the attack being played; may be none
    engine::RoutineHandle _routine;                   // the running attack animation
    engine::Ref<Actor_Conversation> _conversation;    // may be none
    int _conversationClipIndex = 0;
};
