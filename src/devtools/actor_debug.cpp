#include "devtools/actor_debug.h"

#include <utility>

namespace {
constexpr size_t kTypicalTextLength = 512;  // a dozen lines: reserved so a frame's lines never allocate
}

void Actor_Debug::DisplayText(std::string_view text) {
    _debugInfo.append(text);
    _debugInfo.push_back('\n');
}

void Actor_Debug::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    _lastDebugInfo.reserve(kTypicalTextLength);
    _debugInfo.reserve(kTypicalTextLength);
}

void Actor_Debug::UpdateBehaviour() {
    // Swapping keeps both buffers' capacity, so the frames after the first allocate nothing.
    std::swap(_lastDebugInfo, _debugInfo);
    _debugInfo.clear();
}
