/*
 * Saves and restores the player's position, forms and favourites, and times the autosave.
 * InitializeBehaviour gives the lead player a chunk and hooks it to Saving; from then on a save
 * ends in ChunkSaved, which fills the chunk's record, and a load ends in ChunkLoaded, which checks
 * and applies it. Each frame CheckAutoSave counts down and UpdateSafePositionCache may move
 * _lastSafePosition, the position that is written. Form flags and the current form are stored by
 * place in the form list, so the list's order is part of the save format.
 */
#include "progression/saving/actor_saving.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/runtime/time.h"
#include "forms/transformation/actor_transformation.h"
#include "foundation/utility/global_references.h"
#include "foundation/utility/position_data.h"
#include "player/actor/actor_player.h"
#include "player/actor/actor_safe_ground_detection.h"
#include "player/actor/actor_teleport.h"
#include "player/movement/actor_movement.h"
#include "progression/economy/coins.h"
#include "progression/platform/platform_serialization.h"
#include "progression/saving/loaded_values.h"
#include "progression/saving/save_chunk.h"
#include "progression/saving/saving.h"
#include "story/missions/mission_data.h"
#include "story/missions/missions.h"
#include "world/streaming/region_loading.h"

engine::ManagerState<Actor_Saving::State> Actor_Saving::state;

namespace {

using FavoriteDirection = Actor_Transformation::FavoriteDirection;

// Ties a record key to a favourite direction. Saving and loading walk the same table, so the keys
// cannot drift apart; renaming one makes older saves look as if that slot were missing.
struct FavoriteSlot {
    const char* name;
    FavoriteDirection direction;
};
// The order of restoring matters: a form already held by another slot swaps with the target.
constexpr FavoriteSlot kFavorites[] = {{"LeftFavorite", FavoriteDirection::Left},
                                       {"RightFavorite", FavoriteDirection::Right},
                                       {"UpFavorite", FavoriteDirection::Up},
                                       {"DownFavorite", FavoriteDirection::Down}};

constexpr const char* kOverworld = "Overworld";

// The stored position when the player can be put there; otherwise none, with the warning.
std::optional<engine::Vector3> StoredPosition(const SaveChunk::SavableValues& record,
                                              const LoadedValues& loaded) {
    constexpr const char* kKept = "the player stays where he is";
    if (!loaded.Require(record.HasFloatArray("Position"), "Position", kKept)) return std::nullopt;
    const std::shared_ptr<SaveChunk::FloatArray> position = record.GetFloatArray("Position");
    const std::vector<float>& xyz = position->values;
    if (xyz.size() != 3) {
        loaded.Warn("Position", fmt::format("holds {} values, not x, y and z", xyz.size()), kKept);
        return std::nullopt;
    }
    const float limit = Actor_Saving::kMaxStoredCoordinate;
    // One coordinate beyond the limit on either side refuses the whole position: (120000, 0, 5)
    // fails, while exactly 100000 still passes.
    if (std::any_of(xyz.begin(), xyz.end(), [limit](float value) { return std::abs(value) > limit; })) {
        loaded.Warn("Position",
                    fmt::format("is ({}, {}, {}), beyond {} m of the origin", xyz[0], xyz[1], xyz[2], limit),
                    kKept);
        return std::nullopt;
    }
    return engine::Vector3{xyz[0], xyz[1], xyz[2]};
}

}  // namespace

// Defined here because the header only declares SaveChunk, and the unique_ptr to it needs the full
// type to destroy the chunk.
Actor_Saving::Actor_Saving() = default;
Actor_Saving::~Actor_Saving() = default;

// ---- Lifecycle -------------------------------------------------------------------------------------

void Actor_Saving::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _transformation = GetBehaviour<Actor_Transformation>();
    _player = GetBehaviour<Actor_Player>();
    _teleporter = GetBehaviour<Actor_Teleport>();
    _movement = GetBehaviour<Actor_Movement>();
    _safeGroundDetection = GetBehaviour<Actor_SafeGroundDetection>();
}

void Actor_Saving::InitializeBehaviour(Actor* newActor) {
    state->_hasLoadedSaveData = false;
    ActorBehaviour::InitializeBehaviour(newActor);
    _timeUntilAutoSave = kFirstAutoSaveDelay;
    const GlobalReferences* globals = GlobalReferences::instance();
    // The game start stands in until the player has stood safely or a stored position has loaded,
    // so an early save still has a place to write. Without it the member keeps its value, at first
    // the origin.
    if (const PositionData* start = globals ? globals->gameStartPosition.Get() : nullptr)
        _lastSafePosition = start->position;
    const Actor_Player* player = _player.Get();
    // An existing chunk ends the method too, so initialising again neither registers a second
    // chunk nor adds the listeners twice.
    if (!player || !player->isLeadPlayer() || _saveChunk) return;
    _saveChunk = std::make_unique<SaveChunk>(_fileID);
    _saveChunk->chunkSaveEvent().AddListener(this, &Actor_Saving::ChunkSaved);
    _saveChunk->chunkLoadEvent().AddListener(this, &Actor_Saving::ChunkLoaded);
    Saving::AddSaveChunk(*_saveChunk);
    Missions::missionStartEvent().AddListener(this, &Actor_Saving::StartMissionReceived);
}

void Actor_Saving::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    CheckAutoSave();
    UpdateSafePositionCache();
}

void Actor_Saving::OnDestroy() {
    if (_saveChunk) _saveChunk->Dispose();
}

// ---- The autosave ------------------------------------------------------------------------------------

void Actor_Saving::StartMissionReceived(MissionData* mission) {
    if (!_saveChunk || (mission && mission->missionType == MissionType::Passive)) return;
    _timeUntilAutoSave = kAutoSaveInterval;
    Saving::SaveChunk(*_saveChunk);
}

constinit const Gate Actor_Saving::kAutoSaveGate{{GateState::Conversing}};

bool Actor_Saving::CanAutoSave() const {
    if (const Actor_Movement* movement = _movement.Get(); movement && !movement->IsGrounded()) return false;
    if (const Actor_Player* player = _player.Get(); player && !player->isLeadPlayer()) return false;
    return GateAllows(kAutoSaveGate);
}

void Actor_Saving::CheckAutoSave() {
    // The count is due once it has dropped below 0: with 0.01 s left and a frame of 0.016 s it
    // goes to -0.006, and the next frame tries to save. It then stays there, uncounted, until
    // CanAutoSave passes.
    if (!engine::TimeExceeds(0, _timeUntilAutoSave)) {
        _timeUntilAutoSave -= engine::Time::deltaTime();
        return;
    }
    // Due, but not while in the air or talking: the test repeats every frame until it passes.
    if (!CanAutoSave()) return;
    if (Missions::InMission()) {
        // A position inside a mission would be continued outside it; only the purse is kept.
        _timeUntilAutoSave = kFirstAutoSaveDelay;
    } else {
        _timeUntilAutoSave = kAutoSaveInterval;
        if (_saveChunk) Saving::SaveChunk(*_saveChunk);
    }
    Coins::SaveCoins();
}

void Actor_Saving::UpdateSafePositionCache() {
    if (const Actor_Player* player = _player.Get()) {
        const bool safe = !player->HasAggro() && !Missions::InMission() &&
                          Corvo::OpenWorld::RegionLoading::RegionLoading::currentRegionScene() == kOverworld;
        // This counts how long the player has been safe without a break. Aggro, a mission or
        // another region puts it straight back to 0, and 9.99 s plus a 0.016 s frame is held at
        // 10.
        _timeSinceSafe = safe ? std::min(_timeSinceSafe + engine::Time::deltaTime(), kSafeTimeCap) : 0;
    }
    const Actor_SafeGroundDetection* safeGround = _safeGroundDetection.Get();
    // Leaving safe ground does not reset the count, it only freezes the position. A player 4 s
    // into safety who steps off and back on has his position followed again at once, whereas after
    // a fight he first needs a full second.
    if (safeGround && safeGround->onSafeGround() && _timeSinceSafe >= kSafeTimeNeeded)
        if (const Actor* owner = actor()) _lastSafePosition = owner->transform().position();
}

// ---- The chunk -------------------------------------------------------------------------------------

void Actor_Saving::ChunkSaved() {
    if (Corvo::Common::Platform::PlatformSerialization* backEnd = Saving::platformSerializer())
        if (const SaveSlot* slot = Saving::activeSlot()) backEnd->Save(kSlotKey, slot->fullSlotID());

    SaveChunk::SavableValues& record = _saveChunk->savableValues();
    record.SetFloatArray("Position",
                         std::vector<float>{_lastSafePosition.x, _lastSafePosition.y, _lastSafePosition.z});
    const Actor_Transformation* transformation = _transformation.Get();
    if (!transformation) return;
    const std::vector<engine::Ref<AlienData>>& forms = transformation->aliens();
    std::vector<bool> unlocked;
    unlocked.reserve(forms.size());
    for (const engine::Ref<AlienData>& form : forms)
        unlocked.push_back(Actor_Transformation::IsUnlocked(form.Get()));
    // One flag per list entry, matched by index on loading: with the first and third of three
    // forms unlocked this is true, false, true. Reordering the form list would hand old flags to
    // other forms.
    record.SetBoolArray("AliensUnlocked", std::move(unlocked));
    const AlienData* current = transformation->currentAlien();
    const auto found =
        std::find_if(forms.begin(), forms.end(),
                     [current](const engine::Ref<AlienData>& form) { return form.Get() == current; });
    // A form outside the list has no index to give; the last one saved stays.
    if (current && found != forms.end())
        record.SetInt("CurrentAlien", static_cast<int32_t>(found - forms.begin()));
    // By identifier: a display text changes with the language, and would not be found again.
    for (const FavoriteSlot& slot : kFavorites) {
        const AlienData* favorite = transformation->Favorite(slot.direction);
        record.SetString(slot.name, favorite ? favorite->alienID() : std::string());
    }
}

void Actor_Saving::ChunkLoaded() {
    const SaveChunk::SavableValues& record = _saveChunk->savableValues();
    const LoadedValues loaded(*_saveChunk);
    if (Actor_Teleport* teleporter = _teleporter.Get())
        if (const std::optional<engine::Vector3> place = StoredPosition(record, loaded)) {
            teleporter->Teleport(*place, kLoadedYaw, true, false);
            // Safe by design, as it was saved: until he next stands safely, the autosave keeps it
            // rather than putting the game start back in its place.
            _lastSafePosition = *place;
        }
    LoadForms(loaded);
    // Set last and whatever was refused above, so whoever polls hasLoadedSaveData finds the player
    // restored and is not left waiting by a damaged chunk.
    state->_hasLoadedSaveData = true;
}

// Locks are restored before the current form and the favourites, so both are applied to the saved
// set of forms and not to the one from before the load.
void Actor_Saving::LoadForms(const LoadedValues& loaded) {
    Actor_Transformation* transformation = _transformation.Get();
    if (!transformation) return;
    const SaveChunk::SavableValues& record = _saveChunk->savableValues();
    // Copied: unlocking and locking call out, and a listener may change the list.
    const std::vector<engine::Ref<AlienData>> forms = transformation->aliens();

    const std::shared_ptr<SaveChunk::BoolArray> unlockedList = record.GetBoolArray("AliensUnlocked");
    const std::vector<bool>& unlocked = unlockedList->values;
    if (loaded.Require(record.HasBoolArray("AliensUnlocked"), "AliensUnlocked",
                       "every form keeps its state")) {
        // A form list changed since the save: the forms past the stored flags keep their state.
        if (unlocked.size() != forms.size())
            loaded.Warn(
                "AliensUnlocked", fmt::format("holds {} flags for {} forms", unlocked.size(), forms.size()),
                fmt::format("only the first {} are restored", std::min(unlocked.size(), forms.size())));
        // Five flags for seven forms restore forms 0 to 4 and leave 5 and 6 alone; seven flags for
        // five forms ignore the last two. A false flag locks actively, so a form unlocked since
        // the save is locked again.
        for (size_t i = 0; i < std::min(unlocked.size(), forms.size()); ++i) {
            if (unlocked[i])
                transformation->UnlockAlien(forms[i].Get());
            else
                transformation->LockAlien(forms[i].Get());
        }
    }
    transformation->EnableAllAliens();

    // Absent, the index would read as 0 and turn the player into the first form.
    if (loaded.Require(record.HasInt("CurrentAlien"), "CurrentAlien",
                       "the player stays in his current form")) {
        const int32_t index = record.GetInt("CurrentAlien");
        // Valid indices run from 0 to one below the list's size, so 7 is refused for seven forms.
        // An empty entry or the form he already has passes without a transformation or a warning.
        if (index < 0 || static_cast<size_t>(index) >= forms.size()) {
            loaded.Warn("CurrentAlien", fmt::format("is {}, outside the {} forms", index, forms.size()),
                        "the player stays in his current form");
        } else if (AlienData* form = forms[static_cast<size_t>(index)].Get();
                   form && form != transformation->currentAlien()) {
            transformation->TransformActor(transformation->TemplateFor(form), false);
        }
    }

    for (const FavoriteSlot& slot : kFavorites) {
        if (!loaded.Require(record.HasString(slot.name), slot.name, "the slot keeps its form")) continue;
        const std::string name = record.GetString(slot.name);
        // An empty name stands for an empty slot and clears it, unlike a missing key, which leaves
        // the slot's form in place.
        if (name.empty()) {
            transformation->AssignFavorite(nullptr, slot.direction);
            continue;
        }
        AlienData* favorite = transformation->GetAlienDataByName(name);
        const bool listed =
            std::any_of(forms.begin(), forms.end(),
                        [favorite](const engine::Ref<AlienData>& form) { return form.Get() == favorite; });
        // Both tests are needed: a failed lookup gives null, which would count as listed if the
        // form list held an empty entry.
        if (favorite && listed) {
            // With A on the left and B on the right, and a save that has them the other way round,
            // putting B on the left swaps the two; the right slot's turn then finds A already
            // there.
            transformation->AssignFavorite(favorite, slot.direction);
            continue;
        }
        loaded.Warn(slot.name,
                    fmt::format("names \"{}\", no unlocked form of the form list", LoadedValues::Shown(name)),
                    "the slot keeps its form");
    }
}
