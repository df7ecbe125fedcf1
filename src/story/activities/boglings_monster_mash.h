#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/runtime/manager_state.h"
#include "engine/runtime/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_data.h"
#include "foundation/gameevents/game_event_trigger.h"

class BoglingsMM_Bucket;
class Conversation;
class Flammable;
namespace Corvo::Common::GameEvents {
class GameEventInfo;
}
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The Boglings' cooking game: the player fills a bucket at the ingredient stations, pours it into
// the pot and lights the fire under it. Each lit recipe makes the pot give a reward; the third
// distinct one wins, and a closing conversation says whether the game goes on. It runs from its
// start until its scene object is destroyed; two-player mode is off meanwhile.
class BoglingsMonsterMash : public engine::Component {
public:
    using GameEventTriggerList = Corvo::Common::GameEvents::GameEventTriggerList;
    using GameEventInfo = Corvo::Common::GameEvents::GameEventInfo;
    static constexpr const char* kGameValue = "BoglingsMM";  // 1 running, 2 won, 0 ended unwon
    static constexpr const char* kQuipValue = "Bogling.MonsterMash.Quip";
    static constexpr int kQuipSingleKind = 1, kQuipPoured = 2, kQuipCookedFirst = 3, kQuipCookedLast = 6,
                         kQuipAfterWin = 8;
    static constexpr int kRecipesToWin = 3;
    static constexpr float kBucketSpacing = 3;   // metres along the spawn point's forward per slot
    static constexpr float kSpawnDelay = 0.75f;  // game seconds from the lighting to the pot's answer
    static constexpr float kCoinHoldSeconds = 1.5f;

    // True while a cooking game exists: interaction and the phone then work with the bucket carried.
    static bool monsterMashActive() { return state->_monsterMashActive; }

    // The recipe text of ingredient indexes: sorted ascending, written without separator.
    static std::string RecipeText(std::vector<int> ingredients);

    // ---- Event handlers ---------------------------------------------------------------------------
    void MixTriggerEvent(const GameEventInfo& payload);
    void MixPouredEvent(const GameEventInfo& payload);
    void MissionContinueEvent(const GameEventInfo& payload);
    void MixtureLitEvent();

    // ---- Queries ----------------------------------------------------------------------------------
    bool CanPour() const;  // some bucket holds an ingredient
    bool CanCook() const;  // a recipe is in the pot and the pot is not busy
    bool running() const { return _running; }
    bool missionComplete() const { return _missionComplete; }
    const std::string& currentMixture() const { return _currentMixture; }
    const std::vector<std::string>& mixturesUsed() const { return _mixturesUsed; }
    BoglingsMM_Bucket* bucket(size_t slot) const;
    Conversation* reactionConversation() const;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBucketPrefab(engine::Prefab* prefab) { _bucketPrefab = prefab; }
    void SetBucketSpawn(engine::Transform* spawn);
    void SetContinueEvent(Corvo::Common::GameEvents::GameEventData* event) { _continueEvent = event; }
    void SetMixEvent(Corvo::Common::GameEvents::GameEventData* event) { _mixEvent = event; }
    void SetPourEvent(Corvo::Common::GameEvents::GameEventData* event) { _pourEvent = event; }
    void SetFlammableObject(Flammable* fire);
    void SetMixInteractables(std::vector<engine::Ref<engine::GameObject>> stations) {
        _mixInteractables = std::move(stations);
    }
    void SetPourInteractable(engine::GameObject* station);
    void SetBoglingInteractable(engine::GameObject* bogling);
    void SetBoglingDialogue(engine::Prefab* conversation) { _boglingDialogue = conversation; }
    void SetBoglingReactions(engine::Prefab* conversation) { _boglingReactions = conversation; }
    void SetEventsOnInitialize(GameEventTriggerList events) { _eventsOnInitialize = std::move(events); }
    void SetEventsOnWin(GameEventTriggerList events) { _eventsOnWin = std::move(events); }
    void SetColors(std::vector<engine::Color> colours) { _colors = std::move(colours); }  // per ingredient
    void SetSpawnables(std::vector<engine::Ref<engine::Prefab>> rewards) { _spawnables = std::move(rewards); }
    void SetSpawnDestroyDelay(float seconds) { _spawnDestroyDelay = seconds; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    std::string MissingPieces() const;  // the authoring the game cannot run without, named
    bool OnlyOneIngredient() const;     // the recipe in the pot is of one kind
    void PlayConvoQuip(int index);
    void SetMixActive(bool active);
    void InstantiateBuckets();
    bool CheckIfBucketsHeld() const;  // the last existing bucket is carried
    static void DisableObjectDuringSpawn(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                         bool disable);
    engine::Routine SpawnItems(int index);
    engine::Routine WinRoutine();
    Conversation* StartConversation(const engine::Prefab* prefab);
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

    engine::Ref<engine::Prefab> _bucketPrefab;
    engine::Ref<engine::GameObject> _bucketSpawn;  // its transform
    engine::Ref<Corvo::Common::GameEvents::GameEventData> _continueEvent, _mixEvent, _pourEvent;
    engine::Ref<Flammable> _flammableObject;
    std::vector<engine::Ref<engine::GameObject>> _mixInteractables;
    engine::Ref<engine::GameObject> _pourInteractable, _boglingInteractable;
    engine::Ref<engine::Prefab> _boglingDialogue, _boglingReactions;
    GameEventTriggerList _eventsOnInitialize, _eventsOnWin;
    std::vector<engine::Color> _colors;
    std::vector<engine::Ref<engine::Prefab>> _spawnables;
    float _spawnDestroyDelay = 5;

    std::array<engine::Ref<BoglingsMM_Bucket>, 1> _buckets;
    std::vector<std::string> _mixturesUsed;
    std::string _currentMixture;
    engine::RoutineHandle _spawnItemsRoutine;
    std::vector<engine::Ref<engine::GameObject>> _heldCoins;  // kept still by the reward routine
    engine::Ref<Conversation> _tempConvo;
    bool _missionComplete = false;
    bool _coopCached = false;
    bool _running = false;  // started with every piece it needs
    bool _bucketFaultLogged = false;

    // The quips draw from their own stream: how often the pot is lit must never shift the global
    // sequence that scripted fights elsewhere depend on. A fresh runtime starts it over.
    static constexpr uint32_t kQuipSeed = 0xb061;
    struct State {
        bool _monsterMashActive = false;
        engine::RandomStream _quips{kQuipSeed};
    };
    static engine::ManagerState<State> state;
};
