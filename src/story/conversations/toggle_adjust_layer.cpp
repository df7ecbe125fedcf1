/*
 * Looks up the event component on the animator's own object at each state entry and hands it the
 * state's length.
 */
#include "story/conversations/toggle_adjust_layer.h"

#include "engine/animation/animator.h"
#include "engine/scene/game_object.h"
#include "story/conversations/conversation_animation_events.h"

void ToggleAdjustLayer::OnStateEnter(engine::Animator& animator, int, float length) {
    if (auto* events = animator.gameObject().GetComponent<ConversationAnimationEvents>())
        events->conversationAnimStartEvent().Invoke(length);
}
