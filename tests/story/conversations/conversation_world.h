/*
 * Supplies the fixture that conversation tests build on. Its constructor registers the global
 * assets and the fade listeners; a test then makes speakers, builds a conversation as a parent
 * object with a child object for each node, links nodes by exit number and starts the conversation
 * with a speaker's actor. The raw pointers held here and in Speaker own nothing, so they are good
 * only while the engine objects they point to exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/input/actor_input.h"
#include "progression/application_config_data.h"
#include "story/conversations/actor_conversation.h"
#include "story/conversations/character_data.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_action.h"
#include "support/runtime_fixture.h"

namespace conversation_test {

using Type = Conversation::ConversationType;

// A node that waits at least one frame, then until the test lets it go; counts its stops (also in
// `stopsSeen`, which outlives the node).
class HoldNode : public ConversationAction {
public:
    bool release = false;
    int stops = 0;
    int* stopsSeen = nullptr;
    // Yields one frame before looking at `release`, so a node released in advance still lasts into
    // a later frame. The routine ends itself through the same StopAction that an outside caller
    // would use, so both kinds of stop are counted.
    engine::Routine ActionRoutine() override {
        co_await engine::NextFrame{};
        engine::WaitUntil released{[this] { return release; }};
        co_await std::move(released);
        StopAction();
    }
    // The counters move only after the base stop has returned. `stopsSeen` is optional, and its
    // target has to outlive the node.
    void StopAction() override {
        ConversationAction::StopAction();
        ++stops;
        if (stopsSeen) ++*stopsSeen;
    }
};

struct Speaker {
    engine::GameObject* object = nullptr;
    Actor* actor = nullptr;
    Actor_Conversation* conversation = nullptr;
    Actor_Input* input = nullptr;  // players only
    InputSystem_Character* character = nullptr;
    InputSystem_Menu* menu = nullptr;
};

// Players and characters that take part in conversations, the shared fast-fade presets with a log
// of their sends ("to@frame", "from@frame"), and builders of conversation graphs.
class ConversationWorld : public veyran::testing::RuntimeTest {
protected:
    using GameEventData = Corvo::Common::GameEvents::GameEventData;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;

    // The fade assets are made before the triggers and listeners that refer to them. Both handlers
    // append to one vector, so fades read back in the order sent, for example "to@12" then
    // "from@15".
    ConversationWorld() {
        engine::Assets::Create<ApplicationConfigData>("ApplicationConfigData");
        globals = engine::Assets::Create<GlobalReferences>("GlobalReferences");
        globals->xInputDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Gamepad");
        globals->keyboardDevice = engine::Assets::Create<Corvo::Common::Input::InputDeviceData>("Keyboard");
        fadeTo = engine::Assets::Create<GameEventData>("FadeToBlackFast");
        fadeFrom = engine::Assets::Create<GameEventData>("FadeFromBlackFast");
        globals->fadeToBlackFastTrigger = Corvo::Common::GameEvents::GameEventTrigger(fadeTo);
        globals->fadeFromBlackFastTrigger = Corvo::Common::GameEvents::GameEventTrigger(fadeFrom);
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            fadeTo, [this](const GameEventInfo&) { fades.push_back("to@" + std::to_string(Frame())); });
        Corvo::Common::GameEvents::GameEventManager::AddListener(
            fadeFrom, [this](const GameEventInfo&) { fades.push_back("from@" + std::to_string(Frame())); });
    }

    // Every logged line, for failure messages.
    std::string Logged() const {
        std::string all;
        for (const engine::LogEntry& entry : log.entries()) all += entry.text + "\n";
        return all;
    }

    static int64_t Frame() { return engine::Time::frameCount(); }

    // For a speaker that is not a player, `input`, `character` and `menu` stay null. The behaviour
    // list is collected as components are added and goes to the actor last, once it is complete.
    Speaker MakeSpeaker(const std::string& name, CharacterData* character, bool player) {
        Speaker s;
        s.object = engine::GameObject::Create(name);
        // Stays open until the function returns, so it spans all the adding and wiring below.
        engine::CreationBatch batch(world());
        s.actor = s.object->AddComponent<Actor>();
        s.conversation = s.object->AddComponent<Actor_Conversation>();
        s.conversation->SetCharacterData(character);
        std::vector<ActorBehaviour*> behaviours{s.conversation};
        if (player) {
            behaviours.push_back(s.object->AddComponent<Actor_Player>());
            s.input = s.object->AddComponent<Actor_Input>();
            s.character = s.object->AddComponent<InputSystem_Character>();
            s.menu = s.object->AddComponent<InputSystem_Menu>();
            s.input->SetInputSystems(s.character, s.menu);
            behaviours.push_back(s.input);
        }
        s.actor->SetActorBehaviours(behaviours);
        return s;
    }
    Speaker MakePlayer(const std::string& name = "Jory", CharacterData* character = nullptr) {
        return MakeSpeaker(name, character, true);
    }

    Conversation* MakeConversation(Type type, bool fade = true, const std::string& name = "Conversation") {
        auto* conversation = engine::GameObject::Create(name)->AddComponent<Conversation>();
        conversation->SetConversationType(type);
        conversation->SetFadeToBlack(fade);
        return conversation;
    }

    template <class T>
    T* AddNode(Conversation* conversation, const std::string& name = "Node") {
        // A child object per node lets one conversation hold several nodes of the same type.
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform().SetParent(&conversation->transform(), false);
        return object->AddComponent<T>();
    }

    // Exit 0 of each node leads to the next.
    static void Chain(const std::vector<ConversationAction*>& nodes) {
        // Comparing `i + 1` with the size copes with an empty list, where `size() - 1` would wrap
        // around. Three nodes give the links 0 to 1 and 1 to 2, and the last node's exit is left
        // alone.
        for (size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->Connect(0, nodes[i + 1]);
    }

    GlobalReferences* globals = nullptr;
    GameEventData* fadeTo = nullptr;
    GameEventData* fadeFrom = nullptr;
    std::vector<std::string> fades;
};

}  // namespace conversation_test
