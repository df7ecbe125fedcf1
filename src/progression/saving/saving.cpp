#include "progression/saving/saving.h"

#include <algorithm>

#include "engine/runtime/startup.h"
#include "progression/saving/save_chunk.h"

namespace {
const engine::StaticReset kReset(&Saving::ResetState);
}

void Saving::ResetState() {
    _cachedChunks.clear();
}

void Saving::AddSaveChunk(SaveChunk& chunk) {
    if (std::find(_cachedChunks.begin(), _cachedChunks.end(), &chunk) != _cachedChunks.end()) return;
    _cachedChunks.push_back(&chunk);
}

void Saving::ForgetChunk(const SaveChunk& chunk) {
    std::erase(_cachedChunks, &chunk);
}
