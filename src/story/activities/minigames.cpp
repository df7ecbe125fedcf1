/*
 * Keeps the single current minigame and carries it from start to end. The start event's payload
 * supplies a template, which SpawnMinigame instantiates and hands to StartMinigame; that ends the
 * running one, records the new one, initialises it and announces it. Complete, cancel and
 * quit-to-menu requests all meet in End, which clears the record before running the minigame's own
 * code and then destroys its object.
 */
#include "story/activities/minigames.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/runtime/startup.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"

engine::ManagerState<Minigames::State> Minigames::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Minigames.Initialize",
                                &Minigames::Initialize);
constexpr const char* kPrefabName = "MinigamePrefab";
}  // namespace

void Minigames::Initialize() {
    using Corvo::Common::GameEvents::GameEventInfo;
    using Corvo::Common::GameEvents::GameEventManager;
    // Registered ahead of the check on the global references, so quitting to the menu cancels even
    // when those are absent.
    Quitting::quitToMenuEvent().AddListener(&Minigames::CancelCurrentMinigame);
    const GlobalReferences* globals = GlobalReferences::instance();
    if (!globals) return;
    GameEventManager::AddListener(globals->startMinigameEvent.Get(), &Minigames::StartMinigameReceived);
    // The lambdas drop the payload, which the two static functions do not take.
    GameEventManager::AddListener(
        globals->completeMinigameEvent.Get(),
        GameEventManager::Handler([](const GameEventInfo&) { CompleteCurrentMinigame(); }));
    GameEventManager::AddListener(
        globals->cancelMinigameEvent.Get(),
        GameEventManager::Handler([](const GameEventInfo&) { CancelCurrentMinigame(); }));
}

void Minigames::StartMinigameReceived(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    const engine::Prefab* prefab = payload.GetObject<engine::Prefab>(kPrefabName);
    if (!prefab) {
        // Checked before the cancel: a broken send must not throw away the minigame being played.
        engine::Log::Error(
            "Minigames: the start minigame event carries no template under \"{}\"; the running minigame "
            "goes on and nothing is started.",
            kPrefabName);
        return;
    }
    // StartMinigame cancels too, but doing it here ends the old minigame before the new template
    // is instantiated.
    CancelCurrentMinigame();
    SpawnMinigame(prefab);
}

void Minigames::StartMinigame(Minigame* minigame) {
    if (!minigame || minigame->IsDestroyed()) {
        engine::Log::Error("Minigames.StartMinigame was given no minigame; nothing was started.");
        return;
    }
    // Without this check the cancel below would end and destroy the very minigame being started.
    if (state->_currentMinigame.Get() == minigame) {
        engine::Log::Warning("Minigames: \"{}\" is already the running minigame; it is not started again.",
                             minigame->gameObject().name());
        return;
    }
    CancelCurrentMinigame();
    // Made current before Initialize, so code that runs during initialisation already finds it in
    // the registry. Listeners to the started event come last and see it initialised.
    state->_currentMinigame = minigame;
    minigame->Initialize();
    state->_minigameStartedEvent.Invoke(minigame);
}

void Minigames::SpawnMinigame(const engine::Prefab* minigamePrefab) {
    if (!minigamePrefab) {
        engine::Log::Error("Minigames.SpawnMinigame was given no template; nothing was started.");
        return;
    }
    engine::GameObject* object =
        engine::Instantiate(*minigamePrefab, engine::Vector3(0, 0, 0), engine::math::Identity(), nullptr);
    if (!object) return;
    Minigame* minigame = object->GetComponent<Minigame>();
    if (!minigame) {
        engine::Log::Error("Minigames: template \"{}\" has no Minigame on its root; its copy is removed.",
                           minigamePrefab->name());
        engine::Destroy(object);
        return;
    }
    StartMinigame(minigame);
}

void Minigames::CancelCurrentMinigame() {
    End(Ending::Cancel);
}

void Minigames::CompleteCurrentMinigame() {
    End(Ending::Complete);
}

void Minigames::End(Ending ending) {
    Minigame* minigame = state->_currentMinigame.Get();
    if (!minigame) return;
    // Out of the registry before its own code runs: an end asked for from inside its triggers finds
    // nothing to end twice, and a minigame they start stays the current one.
    state->_currentMinigame = nullptr;
    if (ending == Ending::Cancel)
        minigame->Cancel();
    else
        minigame->Complete();
    // Works from the local pointer, not the registry. If Complete's triggers started another
    // minigame, the registry now holds that one, and only the finished one's object is destroyed.
    engine::Destroy(&minigame->gameObject());
}
