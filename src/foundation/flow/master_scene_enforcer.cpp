#include "foundation/flow/master_scene_enforcer.h"

#include "engine/runtime/runtime.h"
#include "engine/runtime/startup.h"

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad,
                                "MasterSceneEnforcer.EnforceMasterScene",
                                &MasterSceneEnforcer::EnforceMasterScene);
constexpr const char* kMasterScene = "Master";
}  // namespace

void MasterSceneEnforcer::EnforceMasterScene() {
    engine::SceneManager& scenes = engine::Runtime::Current().scenes();
    if (scenes.GetSceneByName(kMasterScene)) return;
    scenes.LoadSceneImmediate(kMasterScene, engine::LoadSceneMode::Additive);
}
