#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// The one fill-light rig of conversations: a small light setup that a spoken line can place at its
// speaker's head. The component publishes its rig object when it wakes; the rig is then moved and
// switched on and off through the static calls, and is off again whenever a conversation moves on
// from a finished node and on the return to the main menu.
class ConversationLightingRig : public engine::Component {
public:
    void Awake() override;  // publishes the rig (a later rig replaces an earlier one)

    // Moves and turns the rig (world space) and switches its object on. Nothing without a rig.
    static void PlaceLightingRig(const engine::Vector3& position, const engine::Quaternion& rotation);
    static void DisableLightingRig();  // switches it off; nothing without a rig
    static engine::GameObject* lightingRig() { return state->_lightingRig.Get(); }  // none when not published

    // Start-up hook (after the first scene has loaded): listens to the return to the main menu.
    static void Initialize();
    static void QuitReceived();  // switches the rig off

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLightingRigReference(engine::GameObject* rig) { _lightingRigReference = rig; }

private:
    engine::Ref<engine::GameObject> _lightingRigReference;  // the rig object; its transform is placed

    struct State {
        engine::Ref<engine::GameObject> _lightingRig;
    };
    static engine::ManagerState<State> state;
};
