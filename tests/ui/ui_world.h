#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_behaviour.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "player/input/input_system_character.h"
#include "player/input/input_system_menu.h"
#include "progression/application_config_data.h"
#include "support/runtime_fixture.h"
#include "ui/hud/hud.h"

namespace ui_test {

// One local player as the HUD and the menus see him: the actor, his input with both action sets
// (written by the test, no device polls them), his HUD on its own canvas, and any further behaviours
// the test asks for.
struct Player {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Input* input = nullptr;
    InputSystem_Character* character = nullptr;
    InputSystem_Menu* menu = nullptr;
    HUD* hud = nullptr;
    engine::Canvas* canvas = nullptr;
};

class UIWorld : public veyran::testing::RuntimeTest {
protected:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;
    using GameEventTrigger = Corvo::Common::GameEvents::GameEventTrigger;

    UIWorld() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfigData");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        globals->xInputDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
    }

    // `extra` adds behaviours on the player's object, listed after the input.
    Player MakePlayer(
        const std::string& name,
        const std::function<void(engine::GameObject&, std::vector<ActorBehaviour*>&)>& extra = {}) {
        Player p;
        p.object = engine::GameObject::Create(name);
        {
            engine::CreationBatch batch(world());
            p.actor = p.object->AddComponent<Actor>();
            std::vector<ActorBehaviour*> behaviours{p.object->AddComponent<Actor_Player>()};
            p.input = p.object->AddComponent<Actor_Input>();
            p.character = p.object->AddComponent<InputSystem_Character>();
            p.menu = p.object->AddComponent<InputSystem_Menu>();
            p.input->SetInputSystems(p.character, p.menu);
            behaviours.push_back(p.input);
            if (extra) extra(*p.object, behaviours);
            p.actor->SetActorBehaviours(behaviours);
        }
        engine::GameObject* hudObject = engine::GameObject::Create("HUD " + name);
        p.canvas = hudObject->AddComponent<engine::Canvas>();
        p.hud = hudObject->AddComponent<HUD>();
        p.hud->SetCanvas(p.canvas);
        p.hud->SetCurrentActor(p.actor);
        return p;
    }

    // A widget on its own object under the HUD, made in one batch so `setUp` runs before it wakes.
    template <class T>
    T* AddWidget(HUD& hud, const std::string& name, const std::function<void(T&)>& setUp = {}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(&hud.transform(), false);
        engine::CreationBatch batch(world());
        T* widget = object->AddComponent<T>();
        if (setUp) setUp(*widget);
        return widget;
    }

    GameEventData* Event(const std::string& name) { return engine::Assets::Create<GameEventData>(name); }
    // How many times `event` has been sent so far (a counter the fixture keeps).
    const int* Count(GameEventData* event) {
        auto counter = std::make_shared<int>(0);
        counters_.push_back(counter);
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            event, [counter](const GameEventInfo&) { ++*counter; });
        return counter.get();
    }

    // One frame with the button held for its down edge, then let go.
    void Tap(Corvo::Common::Input::InputButton& button) {
        button.UpdateButton(true);
        StepFrames(1);
        button.UpdateButton(false);
    }
    // Real seconds pass at the fixed frame delta (game time may be frozen meanwhile).
    void StepRealSeconds(float seconds) { StepFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    GlobalReferences* globals = nullptr;

private:
    std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace ui_test
