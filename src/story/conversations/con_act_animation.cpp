#include "story/conversations/con_act_animation.h"

#include "presentation/animation/actor_animation.h"
#include "story/conversations/conversation.h"

void ConAct_Animation::Initialize() {
    _animatingActor = Actor_Conversation::GetActorByCharacterData(_characterData.Get());
    if (Conversation* conversation = parentConversation()) conversation->AddActor(_animatingActor.Get());
}

void ConAct_Animation::StartAction() {
    ConversationAction::StartAction();
    const Actor_Conversation* actor = _animatingActor.Get();
    Actor_Animation* animation = actor ? actor->GetBehaviour<Actor_Animation>() : nullptr;
    if (animation) animation->PlayConversationAnimation(_animationClip.Get(), _loop, _animationClip.Get());
}
