/*
 * A start-up hook, registered at static initialisation, adds "Master" beside the first scene.
 */
#include "foundation/flow/master_scene_enforcer.h"

#include "engine/runtime/startup.h"
#include "engine/scenes/scenes.h"

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad,
                                "MasterSceneEnforcer.EnforceMasterScene",
                                &MasterSceneEnforcer::EnforceMasterScene);
constexpr const char* kMasterScene = "Master";
}  // namespace

void MasterSceneEnforcer::EnforceMasterScene() {
    // Without this check, a game started from "Master" itself would load it twice.
    if (engine::Scenes::GetSceneByName(kMasterScene)) return;
    engine::Scenes::LoadSceneImmediate(kMasterScene, engine::LoadSceneMode::Additive);
}
