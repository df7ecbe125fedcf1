#pragma once

// A lead player with his HUD, the templates of the second player and his HUD in the global
// references, the configuration, and the two-player watcher running on the routine host.

#include <string>
#include <vector>

#include "combat/attacks/attack_target.h"
#include "combat/damage/actor_health_and_death_character.h"
#include "combat/damage/hitbox_root.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/input/input_device_data.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "player/multiplayer/hud_multiplayer.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace two_player_test {

using engine::Vector2;
using engine::Vector3;

// Fills `root` as the player template does: actor, player, input with both action sets, character
// health with its hit receiver, and the lock-on target.
inline void BuildPlayer(engine::GameObject& root) {
    auto* actor = root.AddComponent<Actor>();
    auto* player = root.AddComponent<Actor_Player>();
    auto* input = root.AddComponent<Actor_Input>();
    input->SetInputSystems(root.AddComponent<InputSystem_Character>(), root.AddComponent<InputSystem_Menu>());
    auto* health = root.AddComponent<Actor_HealthAndDeath_Character>();
    auto* hitbox = root.AddComponent<HitboxRoot>();
    hitbox->SetParentActor(actor);
    hitbox->AssignDamageTeam(DamageTeam::Player1);
    health->SetHitboxRoots(hitbox);
    root.AddComponent<AttackTarget>()->SetActor(actor);
    actor->SetActorBehaviours({player, input, health});
}

// Fills `root` as a HUD template: the HUD on a canvas-sized rectangle, and the two-player layout
// element whose content rectangle is a child of it.
inline void BuildHud(engine::GameObject& root) {
    auto* canvas = root.AddComponent<engine::RectTransform>();
    root.AddComponent<HUD>();
    engine::GameObject* scalerObject = engine::GameObject::Create("Scaler");
    scalerObject->transform().SetParent(&root.transform(), false);
    auto* scaler = scalerObject->AddComponent<engine::RectTransform>();
    scalerObject->AddComponent<HUD_Multiplayer>()->SetRects(canvas, scaler);
}

class TwoPlayerWorld : public veyran::testing::RuntimeTest {
protected:
    TwoPlayerWorld() {
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfig");
        globals->xInputDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        globals->playerPrefab = engine::Assets::Create<engine::Prefab>("Player", &BuildPlayer);
        globals->hudPlayerTwoPrefab = engine::Assets::Create<engine::Prefab>("HUD P2", &BuildHud);
        Multiplayer::InitializeMultiplayer();
    }

    // The lead player at `position`, with his HUD.
    Actor* MakeLead(const Vector3& position = {3, 0, 5}) {
        engine::GameObject* object = engine::Instantiate(*globals->playerPrefab.Get(), position);
        Actor* lead = object->GetComponent<Actor>();
        engine::GameObject* hudObject =
            engine::Instantiate(*engine::Assets::Create<engine::Prefab>("HUD P1", &BuildHud));
        hudObject->GetComponent<HUD>()->SetCurrentActor(lead);
        return lead;
    }

    static Actor* SecondPlayer() {
        engine::GameObject* object = Multiplayer::player2Object();
        return object ? object->GetComponent<Actor>() : nullptr;
    }

    // The content rectangle of a player's HUD: its offsets tell which part of the screen it covers.
    static engine::RectTransform* Scaler(Actor* player) {
        HUD* hud = HUD::GetHUD(player);
        HUD_Multiplayer* layout = hud ? hud->GetElement<HUD_Multiplayer>() : nullptr;
        return layout ? layout->GetComponent<engine::RectTransform>() : nullptr;
    }

    static std::vector<float> Offsets(Actor* player) {
        engine::RectTransform* scaler = Scaler(player);
        if (!scaler) return {};
        return {scaler->offsetMin().x, scaler->offsetMin().y, scaler->offsetMax().x, scaler->offsetMax().y};
    }

    static std::vector<float> Whole() { return {0, 0, 0, 0}; }
    static std::vector<float> LeftHalf() { return {0, 0, -960, 0}; }
    static std::vector<float> RightHalf() { return {960, 0, 0, 0}; }
    static std::vector<float> OffScreen() { return {10000, 0, 0, 0}; }

    GlobalReferences* globals = nullptr;
};

}  // namespace two_player_test
