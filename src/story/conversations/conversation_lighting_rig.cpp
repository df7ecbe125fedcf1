/*
 * Shares one light rig between all callers through static state. A waking component publishes its
 * rig object there, and the static calls then place it or switch it off without needing the
 * component. Initialize, run by the start-up hook, ties the switch-off to quitting to the menu.
 */
#include "story/conversations/conversation_lighting_rig.h"

#include "engine/runtime/startup.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"

engine::ManagerState<ConversationLightingRig::State> ConversationLightingRig::state;

namespace {
const engine::StartupHook kHook(engine::StartupPhase::AfterSceneLoad, "ConversationLightingRig.Initialize",
                                &ConversationLightingRig::Initialize);
}  // namespace

void ConversationLightingRig::Awake() {
    state->_lightingRig = _lightingRigReference;
}

void ConversationLightingRig::PlaceLightingRig(const engine::Vector3& position,
                                               const engine::Quaternion& rotation) {
    engine::GameObject* rig = state->_lightingRig.Get();
    if (!rig) return;
    // Placed while it may still be off, so it does not light up at its former spot first.
    rig->transform().SetPositionAndRotation(position, rotation);
    rig->SetActive(true);
}

void ConversationLightingRig::DisableLightingRig() {
    if (engine::GameObject* rig = state->_lightingRig.Get()) rig->SetActive(false);
}

void ConversationLightingRig::Initialize() {
    Quitting::quitToMenuEvent().AddListener(&ConversationLightingRig::QuitReceived);
}

void ConversationLightingRig::QuitReceived() {
    DisableLightingRig();
}
