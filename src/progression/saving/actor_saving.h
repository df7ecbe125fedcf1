#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "player/actor/actor_behaviour.h"

class Actor_Movement;
class Actor_Player;
class Actor_SafeGroundDetection;
class Actor_Teleport;
class Actor_Transformation;
class LoadedValues;
class MissionData;
class SaveChunk;

// The player's own save chunk and the autosave. Only the lead player's behaviour owns a chunk; it
// holds where he last stood safely, which forms are unlocked, his current form and his four
// favourites, and its every save also writes the store key "slot", whose presence is what tells the
// main menu that a saved game exists. The world-scene change of a continued game waits until the
// chunk has loaded.
//
// The autosave counts game seconds: the first comes 45 s after the player initialises, the next
// every 60 s, each on the first frame the lead player stands on the ground outside a conversation;
// inside a running mission the count restarts at 45 s and only the coins are saved. A mission that
// is not an activity saves the chunk as it starts.
//
// The chunk: "Position" (real list x, y, z), "AliensUnlocked" (flag list, one per entry of the form
// list, in its order), "CurrentAlien" (index in the form list), "LeftFavorite", "RightFavorite",
// "UpFavorite", "DownFavorite" (each the form's stable identifier, "" for an empty slot; saves that
// named forms by their display text still load in the language they were made in). A stored value
// that is missing, out of range or names no form is refused with a warning; that part of the
// player keeps his current state, and the rest loads.
class Actor_Saving : public ActorBehaviour {
public:
    static constexpr float kFirstAutoSaveDelay = 45;  // game seconds, also inside a mission
    static constexpr float kAutoSaveInterval = 60;    // game seconds
    static constexpr float kSafeTimeCap = 10;         // game seconds
    static constexpr float kSafeTimeNeeded = 1;       // game seconds of safety before the position follows
    static constexpr float kLoadedYaw = 90;           // degrees; the chunk keeps no facing
    static constexpr const char* kSlotKey = "slot";   // the store key that says a saved game exists
    // Metres from the origin along any axis past which a stored position is refused: far beyond any
    // region, where a float's step grows towards a centimetre and the physics would break down.
    static constexpr float kMaxStoredCoordinate = 100000;

    Actor_Saving();
    ~Actor_Saving() override;

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;

    // The mission log's start event: a mission that is not an activity saves now and restarts the
    // 60-second count.
    void StartMissionReceived(MissionData* mission);
    // The chunk's events.
    void ChunkSaved();
    void ChunkLoaded();
    // No state of kAutoSaveGate holds, and its own rules: on the ground and the lead player (each
    // checked when the sibling exists).
    bool CanAutoSave() const;
    static const Gate kAutoSaveGate;  // the states that hold a due autosave back

    // Queries
    SaveChunk* saveChunk() const { return _saveChunk.get(); }  // none but on the lead player
    const std::string& fileID() const { return _fileID; }
    float timeUntilAutoSave() const { return _timeUntilAutoSave; }  // game seconds; below 0: due
    float timeSinceSafe() const { return _timeSinceSafe; }          // game seconds, 0 to 10
    const engine::Vector3& lastSafePosition() const { return _lastSafePosition; }
    // Cleared whenever a player's behaviour initialises, set once the lead player's chunk has loaded.
    static bool hasLoadedSaveData() { return state->_hasLoadedSaveData; }

    // Authoring: the chunk identifier, set before the actor initialises its behaviours.
    void SetFileID(std::string fileID) { _fileID = std::move(fileID); }

private:
    void OnDestroy() override;  // disposes the chunk
    void CheckAutoSave();
    void UpdateSafePositionCache();
    void LoadForms(const LoadedValues& loaded);

    std::string _fileID = "player";
    engine::Ref<Actor_Transformation> _transformation;
    engine::Ref<Actor_Player> _player;
    engine::Ref<Actor_Teleport> _teleporter;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_SafeGroundDetection> _safeGroundDetection;
    float _timeUntilAutoSave = kFirstAutoSaveDelay;
    float _timeSinceSafe = 0;
    engine::Vector3 _lastSafePosition{0, 0, 0};
    std::unique_ptr<SaveChunk> _saveChunk;
    struct State {
        bool _hasLoadedSaveData = false;
    };
    static engine::ManagerState<State> state;
};
