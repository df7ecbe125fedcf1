#pragma once

#include <string>

#include "conversation_world.h"
#include "engine/scene/game_object.h"
#include "ui/hud/hud.h"

namespace conversation_test {

// A lead player and a townsperson to talk to, and the player's HUD, to which a test adds its widgets.
class HUDWorld : public ConversationWorld {
protected:
    HUDWorld() {
        elder = engine::Assets::Create<CharacterData>("Elder", "Elder Rowan");
        hero = engine::Assets::Create<CharacterData>("PlayerJory", "Jory");
        player = MakePlayer("Jory", hero);
        npc = MakeSpeaker("Rowan", elder, false);
        hud = engine::GameObject::Create("HUD")->AddComponent<HUD>();
    }

    // The widget on its own object under the HUD; the HUD starts on the next frame.
    template <class T>
    T* AddWidget(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(&hud->transform(), false);
        return object->AddComponent<T>();
    }
    void StartHUD() {
        hud->SetCurrentActor(player.actor);
        StepFrames(1);
    }
    // An object of the widget's layout, under the HUD.
    engine::GameObject* Part(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(&hud->transform(), false);
        return object;
    }

    void Tap(Corvo::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }

    CharacterData* elder = nullptr;
    CharacterData* hero = nullptr;
    Speaker player, npc;
    HUD* hud = nullptr;
};

}  // namespace conversation_test
