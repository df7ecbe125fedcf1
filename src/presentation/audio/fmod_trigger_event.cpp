/*
 * Keeps the entered volumes of a group in a list and decides from it whose parameters apply. Enter
 * events append to the list and stop the pending delay; exit events remove an entry, then either
 * apply the last remaining volume again or start the delay.
 */
#include "presentation/audio/fmod_trigger_event.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "foundation/utility/scrivo.h"
#include "presentation/audio/trigger_object_fmod_action.h"

using Corvo::Common::Utility::Scrivo;

void FMOD_TriggerEvent::Awake() {
    std::vector<TriggerObject_FmodAction*> volumes;
    gameObject().GetComponentsInChildren(volumes, true);
    for (TriggerObject_FmodAction* volume : volumes) {
        _triggerObjects.emplace_back(volume);
        volume->triggerEvent().AddListener(this, &FMOD_TriggerEvent::AddTrigger);
        volume->triggerExitEvent().AddListener(this, &FMOD_TriggerEvent::TriggerPreviousEvent);
    }
}

void FMOD_TriggerEvent::AddTrigger(TriggerObject* volume) {
    StopRoutine(_timerRoutine);
    _timerRoutine = {};
    // The event carries the base type, so the cast recovers the volume that can apply parameters;
    // anything else is not recorded.
    if (auto* action = dynamic_cast<TriggerObject_FmodAction*>(volume)) _triggerCache.emplace_back(action);
}

void FMOD_TriggerEvent::TriggerPreviousEvent(TriggerObject* volume) {
    Scrivo::Log("FMOD", "LEFT: " + volume->gameObject().name());
    const auto first = std::find_if(_triggerCache.begin(), _triggerCache.end(),
                                    [volume](const auto& entered) { return entered.Get() == volume; });
    // One entry goes per exit: a volume entered twice is listed twice and still counts after the
    // first exit.
    if (first != _triggerCache.end()) _triggerCache.erase(first);
    // A volume destroyed while it held an actor has nothing left to apply.
    std::erase_if(_triggerCache, [](const auto& entered) { return !entered; });
    // With A then B entered, leaving B applies A again; leaving A instead applies B once more.
    if (_triggerCache.empty())
        PlayAfterSeconds();
    else
        _triggerCache.back()->TriggerParameters();
}

void FMOD_TriggerEvent::PlayAfterSeconds() {
    StopRoutine(_timerRoutine);
    _timerRoutine = StartRoutine(TriggerParams());
}

engine::Routine FMOD_TriggerEvent::TriggerParams() {
    co_await engine::WaitSeconds{_playerAfterSeconds};
    // The delay is over, so the handle is emptied before the parameters are applied.
    _timerRoutine = {};
    Scrivo::Log("FMOD", "Play General");
    if (engine::AudioParameterTrigger* general = _fmodTrigger.Get()) general->Apply();
}
