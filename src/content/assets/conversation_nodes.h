#pragma once

#include <string>

#include "engine/scene/game_object.h"

class CharacterData;
class ConAct_Speak;

namespace veyran::content {

// Pieces of the shipped conversations' templates.

// The character asset `asset`, made with its shown name the first time it is asked for.
CharacterData* ConversationCharacter(const char* asset, const char* shownName);

// A node of kind T on its own child object of the template's root.
template <class T>
T* AddConversationNode(engine::GameObject& root, const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&root.transform(), false);
    return object->AddComponent<T>();
}

// A line `speaker` says to `listener`.
ConAct_Speak* ConversationLine(engine::GameObject& root, const std::string& name, CharacterData* speaker,
                               CharacterData* listener, std::string text);

}  // namespace veyran::content
