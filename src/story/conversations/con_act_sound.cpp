#include "story/conversations/con_act_sound.h"

#include "engine/audio/audio.h"

void ConAct_Sound::StartAction() {
    ConversationAction::StartAction();
    if (_audioEvent.empty()) return;
    engine::AudioEventInstance instance = engine::Audio::CreateInstance(_audioEvent);
    instance.Start();
    // Nobody stops it; released now, it plays to its end and is then freed rather than kept for good.
    instance.Release();
}
