/*
 * Ties the flag to the quit-to-menu event at start-up, so a scene broken off by quitting does not
 * leave the player locked in the next game.
 */
#include "story/activities/cutscenes.h"

#include "engine/runtime/startup.h"
#include "foundation/flow/quitting.h"

engine::ManagerState<Cutscenes::State> Cutscenes::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "Cutscenes.Initialize",
                                &Cutscenes::Initialize);
}  // namespace

void Cutscenes::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&Cutscenes::QuitReceived);
}

void Cutscenes::QuitReceived() {
    state->_inCutscene = false;
}
