/*
 * Listens to a mole's state event from Start until it is disabled and turns the rising and sinking
 * states into one-shot sounds at a chosen object's position, or at its own when there is none.
 */
#include "story/activities/whackamole_sound.h"

#include "engine/audio/audio.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void Whackamole_Sound::Start() {
    if (Whackamole_Trigger* whackamole = _whackamole.Get())
        whackamole->changeWhackamoleStateEvent().AddListener(this, &Whackamole_Sound::StateChangeReceived);
}

void Whackamole_Sound::OnDisable() {
    if (Whackamole_Trigger* whackamole = _whackamole.Get())
        whackamole->changeWhackamoleStateEvent().RemoveAllListeners();
}

void Whackamole_Sound::StateChangeReceived(Whackamole_Trigger::MoleState state) {
    const std::string* path = state == Whackamole_Trigger::MoleState::Rising    ? &_risingEvent
                              : state == Whackamole_Trigger::MoleState::Sinking ? &_sinkingEvent
                                                                                : nullptr;
    // Waiting and Hiding map to no path, so they end here just like an empty authored path.
    if (!path || path->empty()) return;
    engine::GameObject* at = _object.Get();
    engine::Audio::PlayOneShot(*path, (at ? at->transform() : transform()).position());
}
