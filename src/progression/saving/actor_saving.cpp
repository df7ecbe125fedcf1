#include "progression/saving/actor_saving.h"

#include "player/actor/actor_player.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"

engine::ManagerState<Actor_Saving::State> Actor_Saving::state;

Actor_Saving::Actor_Saving() = default;
Actor_Saving::~Actor_Saving() = default;

void Actor_Saving::InitializeBehaviour(Actor* newActor) {
    state->_hasLoadedSaveData = false;
    ActorBehaviour::InitializeBehaviour(newActor);
    const Actor_Player* player = GetBehaviour<Actor_Player>();
    if (!player || !player->isLeadPlayer() || _saveChunk) return;
    _saveChunk = std::make_unique<SaveChunk>(_fileID);
    _saveChunk->chunkLoadEvent().AddListener(this, &Actor_Saving::ChunkLoaded);
    Saving::AddSaveChunk(*_saveChunk);
}

void Actor_Saving::ChunkLoaded() {
    state->_hasLoadedSaveData = true;
}

void Actor_Saving::OnDestroy() {
    if (_saveChunk) _saveChunk->Dispose();
}
