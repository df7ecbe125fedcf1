/*
 * Drives the boss's swings with a timed routine and his spoken lines with clips swapped into two
 * slots. PlayAttack reads the parameter name and time window from the attack's component and
 * starts AttackAnimation, which steps that parameter as the seconds pass. Lines arrive separately,
 * through the conversation's event, and share only the animator with the attacks.
 */
#include "presentation/animation/actor_animation_morvane.h"

#include <fmt/format.h>

#include "combat/attacks/attack.h"
#include "combat/attacks/attack_action_range.h"
#include "combat/attacks/attack_custom_animation.h"
#include "engine/scene/game_object.h"
#include "player/actor/actor.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/actor_conversation_animator_override.h"
#include "story/conversations/con_act_speak.h"

void Actor_Animation_Morvane::InitializeBehaviour(Actor* newActor) {
    // The base's InitializeBehaviour is not called, so the initialized mark has to be set here.
    AssignActorReferences(newActor);
    SetInitialized(true);
}

void Actor_Animation_Morvane::AssignActorReferences(Actor* newActor) {
    Actor_Animation_Enemy::AssignActorReferences(newActor);
    _conversation = GetBehaviour<Actor_Conversation>();
    if (Actor_Conversation* conversation = _conversation.Get())
        conversation->conversationActionEvent().AddListener(
            this, &Actor_Animation_Morvane::ConversationActionReceived);
}

void Actor_Animation_Morvane::PlayAttack(Attack* attack) {
    _customAnim = attack ? attack->gameObject().GetComponent<Attack_CustomAnimation>() : nullptr;
    const Attack_CustomAnimation* custom = _customAnim.Get();
    // An attack without the component plays nothing here and leaves a running routine to finish.
    if (custom == nullptr) return;
    // The old routine must stop first, or its remaining steps could write 2 or 0 into the new
    // swing.
    if (_routine) StopRoutine(_routine);
    const AttackAction_Range* window = custom->attackRange();
    // The instance goes 3 s after its end; the routine keeps what it needs of it.
    _routine =
        StartRoutine(AttackAnimation(custom->parameter(), window ? window->range() : engine::Vector2{0, 0}));
}

// Both arguments are taken by value because the routine outlives the call and perhaps the attack
// too. With a range of {0.4, 1.0} the parameter is 1 at once, 2 after 0.4 s and 0 after a further
// 0.6 s. The animator is fetched again after each wait, as it may be gone by then.
engine::Routine Actor_Animation_Morvane::AttackAnimation(std::string parameter, engine::Vector2 range) {
    if (engine::Animator* a = animator()) {
        a->SetTrigger("Attack");
        a->SetInteger(parameter, 1);
    }
    co_await engine::WaitSeconds{range.x};
    if (engine::Animator* a = animator()) a->SetInteger(parameter, 2);
    co_await engine::WaitSeconds{range.y - range.x};
    if (engine::Animator* a = animator()) a->SetInteger(parameter, 0);
    // Forgets the finished routine, so that the next PlayAttack does not try to stop it.
    _routine = {};
}

void Actor_Animation_Morvane::ConversationActionReceived(ConversationAction* action) {
    const auto* speak = dynamic_cast<const ConAct_Speak*>(action);
    const Actor_Conversation* conversation = _conversation.Get();
    if (speak == nullptr || conversation == nullptr || speak->speakerAnimationClip() == nullptr) return;
    // Only his own lines play: the speaker's data must be the same object as his conversation's.
    // The null test keeps two missing ones from counting as a match.
    if (speak->characterData() == nullptr || speak->characterData() != conversation->characterData()) return;
    // Switching slots first puts the new clip beside the previous line's instead of over it. The
    // index starts at 0, so the first line uses slot 1.
    _conversationClipIndex = _conversationClipIndex == 0 ? 1 : 0;
    if (const auto* withSlots = dynamic_cast<const Actor_Conversation_AnimatorOverride*>(conversation))
        if (engine::AnimatorOverrideController* aoc = withSlots->aoc())
            aoc->SetClip(fmt::format("Conversation_Base{0}", _conversationClipIndex),
                         speak->speakerAnimationClip());
    if (engine::Animator* a = animator()) {
        a->SetInteger("ConversationIndex", _conversationClipIndex);
        a->SetTrigger("Conversation");
        a->SetBool("ConversationLoop", speak->loopAnim());
    }
}
