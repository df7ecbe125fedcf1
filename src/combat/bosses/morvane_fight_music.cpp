/*
 * Plays one music event for the whole fight and switches its phase by parameters. Start creates
 * the instance, registers it under its path and subscribes to the fight parts that are set; each
 * of their events then ends in SetParameter, which clears all phases before raising one. The path
 * and the instance must stay paired until OnDestroy deregisters them.
 */
#include "combat/bosses/morvane_fight_music.h"

#include "combat/bosses/morvane_fight_final_fight_controller.h"
#include "combat/bosses/morvane_fight_morvane_attack.h"
#include "combat/bosses/morvane_fight_morvane_mover.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "presentation/audio/fmod_event_manager.h"

void MorvaneFight_Music::SetFightParts(MorvaneFight_MorvaneMover* mover, MorvaneFight_MorvaneAttack* attack,
                                       MorvaneFight_FinalFightController* finalFight) {
    _mover = mover;
    _attack = attack;
    _finalFight = finalFight;
}

void MorvaneFight_Music::Start() {
    const engine::AudioEmitter* emitter = _musicEvent.Get();
    if (emitter == nullptr)
        engine::Log::Error(
            "MorvaneFight_Music \"{}\": no emitter names the music; the fight plays in silence.",
            gameObject().name());
    _eventPath = emitter ? emitter->eventPath : std::string();
    _eventInstance = engine::Audio::CreateInstance(_eventPath);
    if (_eventInstance.IsValid()) {
        FMODEventManager::RegisterEvent(_eventPath, _eventInstance);
        _eventInstance.Start();
        // Read only from a valid instance; otherwise the count stays 0 and ResetParameters has
        // nothing to loop over.
        _eventInstance.GetParameterDescriptionCount(&_paramterCount);
    }
    if (MorvaneFight_MorvaneMover* mover = _mover.Get()) {
        mover->followEvent().AddListener(this, &MorvaneFight_Music::FollowReceived);
        mover->platformFightEvent().AddListener(this, &MorvaneFight_Music::PlatformFightReceived);
    }
    if (MorvaneFight_MorvaneAttack* attack = _attack.Get())
        attack->stairsEvent().AddListener(this, &MorvaneFight_Music::StairsReceived);
    if (MorvaneFight_FinalFightController* finalFight = _finalFight.Get())
        finalFight->finalFightEvent().AddListener(this, &MorvaneFight_Music::FinalReceived);
}

void MorvaneFight_Music::OnDestroy() {
    // Deregistered while the handle still names the instance; after the release it is cleared, so
    // nothing here keeps using it.
    FMODEventManager::DeregisterEvent(_eventPath, _eventInstance);
    _eventInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _eventInstance.Release();
    _eventInstance = {};
}

void MorvaneFight_Music::SetParameter(std::string_view name) {
    // Without this reset the previous phase would stay at 1 beside the new one.
    ResetParameters();
    FMODEventManager::SetParameterOnEvent(_eventPath, name, 1);
}

void MorvaneFight_Music::ResetParameters() {
    std::string name;
    for (int i = 0; i < _paramterCount; ++i) {
        if (!_eventInstance.GetParameterDescriptionByIndex(i, &name)) continue;
        float value = 0;
        // The value read is not used: the call only tests that the parameter can be read, and one
        // that cannot is left alone.
        if (_eventInstance.GetParameter(name, &value)) _eventInstance.SetParameter(name, 0);
    }
}
