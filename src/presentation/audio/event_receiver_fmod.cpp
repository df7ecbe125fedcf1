/*
 * Subscribes static handlers to game events and turns their payloads into audio calls. Sound
 * events go through a path check and a choice of position to a one-shot, which leaves no handle to
 * manage; parameter events go to the registry of running instances instead.
 */
#include "presentation/audio/event_receiver_fmod.h"

#include "engine/audio/audio.h"
#include "engine/runtime/startup.h"
#include "engine/scene/game_object.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "presentation/audio/fmod_event_manager.h"

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "EventReceiver_FMOD.Initialize",
                                &EventReceiver_FMOD::Initialize);
}  // namespace

void EventReceiver_FMOD::Initialize() {
    using Corvo::Common::GameEvents::GameEventManager;
    GlobalReferences* globals = GlobalReferences::instance();
    // Without the shared references nothing is subscribed, and nothing here tries again later.
    if (!globals) return;
    // The plain and the 3D event differ only in what designers put in the payload.
    GameEventManager::AddListener(globals->FMODEvent.Get(), &EventReceiver_FMOD::FMODEventReceived);
    // Shares the handler above, so a plain event that carries a location is also played there.
    GameEventManager::AddListener(globals->FMODEvent3D.Get(), &EventReceiver_FMOD::FMODEventReceived);
    GameEventManager::AddListener(globals->FMODParameterEvent.Get(),
                                  &EventReceiver_FMOD::FMODParameterReceived);
}

void EventReceiver_FMOD::FMODEventReceived(const Corvo::Common::GameEvents::GameEventInfo& info) {
    const std::string& path = info.GetFMODEvent("Event");
    if (path.empty()) return;
    // The position is read once, at the moment of the event: a sound started at (3, 0, 5) stays
    // there even if the object moves on.
    if (const engine::GameObject* location = info.GetObject<engine::GameObject>("Location"))
        PlayFMODEventOneShot(path, location->transform().position());
    else
        PlayFMODEventOneShot(path);
}

void EventReceiver_FMOD::FMODParameterReceived(const Corvo::Common::GameEvents::GameEventInfo& info) {
    // Payload values are passed on unchecked, unlike the path of a sound event.
    FMODEventManager::SetParameterOnEvent(info.GetFMODEvent("Event"), info.GetString("Parameter"),
                                          info.GetFloat("Value"));
}

void EventReceiver_FMOD::PlayFMODEventOneShot(std::string_view eventPath) {
    PlayFMODEventOneShot(eventPath, engine::Vector3{0, 0, 0});
}

void EventReceiver_FMOD::PlayFMODEventOneShot(std::string_view eventPath,
                                              const engine::Vector3& worldSpacePos) {
    // Checked again here because callers can reach both overloads directly, without the handler's
    // own test.
    if (eventPath.empty()) return;
    engine::Audio::PlayOneShot(eventPath, worldSpacePos);
}
