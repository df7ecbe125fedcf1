/*
 * Helpers that build conversation content: characters are shared by asset name, while each line
 * becomes a new speaking node under the given root.
 */
#include "content/assets/conversation_nodes.h"

#include <utility>

#include "engine/runtime/runtime.h"
#include "story/conversations/character_data.h"
#include "story/conversations/con_act_speak.h"

namespace veyran::content {

CharacterData* ConversationCharacter(const char* asset, const char* shownName) {
    // An existing character is returned as it is, so shownName matters only for the first request.
    if (auto* found = engine::Assets::Find<CharacterData>(asset)) return found;
    return engine::Assets::Create<CharacterData>(asset, shownName);
}

ConAct_Speak* ConversationLine(engine::GameObject& root, const std::string& name, CharacterData* speaker,
                               CharacterData* listener, std::string text) {
    auto* line = AddConversationNode<ConAct_Speak>(root, name);
    line->SetCharacters(speaker, listener);
    line->SetText(std::move(text));
    return line;
}

}  // namespace veyran::content
