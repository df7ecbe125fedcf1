#include "presentation/audio/fmod_event_instance.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "foundation/utility/coroutine_runner.h"
#include "presentation/audio/fmod_event_manager.h"

void FMOD_EventInstance::Start() {
    if (!_fmodEvent)
        engine::Log::Error(
            "FMOD_EventInstance on \"{}\": no emitter names the event to run; nothing will play.",
            gameObject().name());
    _initializeRoutine = Corvo::Common::Utility::CoroutineRunner::RunCoroutine(
        Initialize(engine::Ref<FMOD_EventInstance>(this), _initializeAfterSeconds));
}

engine::Routine FMOD_EventInstance::Initialize(engine::Ref<FMOD_EventInstance> self, float delay) {
    co_await engine::WaitSeconds{delay};
    // The host outlives the component: one destroyed while waiting gets no instance, since nothing
    // would be left to stop and release it.
    FMOD_EventInstance* component = self.Get();
    if (!component) co_return;
    component->_initializeRoutine = {};
    component->_eventPath = component->_fmodEvent ? component->_fmodEvent->eventPath : std::string();
    component->_eventInstance = engine::Audio::CreateInstance(component->_eventPath);
    // An empty or unknown path gives an empty handle (the audio system reports an unknown one):
    // nothing runs, so nothing joins the registry.
    if (!component->_eventInstance.IsValid()) co_return;
    component->_eventInstance.Start();
    FMODEventManager::RegisterEvent(component->_eventPath, component->_eventInstance);
}

void FMOD_EventInstance::OnDestroy() {
    Corvo::Common::Utility::CoroutineRunner::StopCoroutine(_initializeRoutine);
    FMODEventManager::DeregisterEvent(_eventPath, _eventInstance);
    _eventInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _eventInstance.Release();
    _eventInstance = {};
}
