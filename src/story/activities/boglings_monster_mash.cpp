/*
 * Runs the cooking game through event handlers, a per-frame Update and two routines. Start checks
 * the authored pieces, ends multiplayer and registers the handlers; OnDestroy takes this back. A
 * mix event adds to the carried bucket, a pour event turns its contents into _currentMixture, and
 * lighting the fire starts SpawnItems or WinRoutine, which empties the pot when done.
 * _currentMixture and _spawnItemsRoutine together are the pot's state: from them Update decides
 * whether a missing bucket is replaced and whether the fire object is active.
 */
#include "story/activities/boglings_monster_mash.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/routines.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "forms/ability_objects/flammable.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_info.h"
#include "foundation/gameevents/game_event_manager.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"
#include "player/multiplayer/multiplayer.h"
#include "progression/economy/coin_explosion.h"
#include "story/activities/boglings_mm_bucket.h"
#include "story/conversations/conversation.h"
#include "story/conversations/conversation_receiver.h"

using Corvo::Common::GameEvents::GameEventManager;

engine::ManagerState<BoglingsMonsterMash::State> BoglingsMonsterMash::state;

// Takes its own copy, so the caller's list keeps its order. {2, 0, 1} and {1, 2, 0} both become
// "012", which makes the order of adding irrelevant when recipes are compared.
std::string BoglingsMonsterMash::RecipeText(std::vector<int> ingredients) {
    std::sort(ingredients.begin(), ingredients.end());
    std::string text;
    for (int ingredient : ingredients) text += std::to_string(ingredient);
    return text;
}

void BoglingsMonsterMash::SetBucketSpawn(engine::Transform* spawn) {
    _bucketSpawn = spawn ? &spawn->gameObject() : nullptr;
}
Conversation* BoglingsMonsterMash::reactionConversation() const {
    return _tempConvo.Get();
}
void BoglingsMonsterMash::SetFlammableObject(Flammable* fire) {
    _flammableObject = fire;
}
void BoglingsMonsterMash::SetPourInteractable(engine::GameObject* station) {
    _pourInteractable = station;
}
void BoglingsMonsterMash::SetBoglingInteractable(engine::GameObject* bogling) {
    _boglingInteractable = bogling;
}

// Null stands both for a slot out of range and for a slot whose bucket no longer exists, so
// callers need a single test.
BoglingsMM_Bucket* BoglingsMonsterMash::bucket(size_t slot) const {
    return slot < _buckets.size() ? _buckets[slot].Get() : nullptr;
}

// ---- Start and end ----------------------------------------------------------------------------------

std::string BoglingsMonsterMash::MissingPieces() const {
    std::string missing;
    auto need = [&missing](bool present, const char* name) {
        if (present) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    need(_bucketPrefab.Get(), "bucket template");
    need(_bucketSpawn.Get(), "bucket spawn point");
    need(_mixEvent.Get(), "mix event");
    need(_pourEvent.Get(), "pour event");
    need(_continueEvent.Get(), "continue event");
    need(_flammableObject.Get(), "fire under the pot");
    // The emptiness test is needed because all_of is true for an empty list; one dead station also
    // counts as missing.
    need(!_mixInteractables.empty() && std::all_of(_mixInteractables.begin(), _mixInteractables.end(),
                                                   [](const auto& station) { return station.Get(); }),
         "ingredient stations");
    need(_pourInteractable.Get(), "pouring station");
    need(_boglingDialogue.Get(), "closing conversation");
    need(_boglingReactions.Get(), "reaction conversation");
    need(!_spawnables.empty(), "reward templates");
    return missing;
}

void BoglingsMonsterMash::Start() {
    // A game missing a piece could leave the pot full or the player stuck in one-player mode with
    // nothing to cook: it does not start at all.
    if (const std::string missing = MissingPieces(); !missing.empty()) {
        engine::Log::Error("BoglingsMonsterMash on \"{}\" does not start: it has no {}.", gameObject().name(),
                           missing);
        return;
    }
    // Set once the pieces are known to be there and before anything is changed, because OnDestroy
    // undoes the changes below just when this flag is set.
    _running = true;
    // Must be read before EndMultiplayer, since OnDestroy uses it to decide whether multiplayer
    // has to begin again.
    _coopCached = Multiplayer::multiplayer();
    if (_coopCached) Multiplayer::EndMultiplayer();
    CustomValues::SetCustomValue(kGameValue, 1);
    _buckets = {};
    GameEventManager::AddListener(_mixEvent.Get(), this, &BoglingsMonsterMash::MixTriggerEvent);
    GameEventManager::AddListener(_pourEvent.Get(), this, &BoglingsMonsterMash::MixPouredEvent);
    GameEventManager::AddListener(_continueEvent.Get(), this, &BoglingsMonsterMash::MissionContinueEvent);
    _flammableObject->burnStartEvent().AddListener(this, &BoglingsMonsterMash::MixtureLitEvent);
    // Runs after the listeners are in place, so a mix, pour or continue event raised by these
    // triggers already finds its handler.
    GameEventManager::ExecuteTriggerList(_eventsOnInitialize);
    state->_monsterMashActive = true;
    Multiplayer::UnsplitCamera();
}

void BoglingsMonsterMash::OnDestroy() {
    // A game that Start turned down registered nothing and changed no mode, so there is nothing to
    // take back.
    if (!_running) return;
    _running = false;
    using Handler = GameEventManager::Handler;
    // The event assets and the fire may be gone before the game is, so each one is tested again.
    // The handler is rebuilt from the same object and method that were registered.
    if (auto* event = _mixEvent.Get())
        GameEventManager::RemoveListener(event, Handler(this, &BoglingsMonsterMash::MixTriggerEvent));
    if (auto* event = _pourEvent.Get())
        GameEventManager::RemoveListener(event, Handler(this, &BoglingsMonsterMash::MixPouredEvent));
    if (auto* event = _continueEvent.Get())
        GameEventManager::RemoveListener(event, Handler(this, &BoglingsMonsterMash::MissionContinueEvent));
    if (Flammable* fire = _flammableObject.Get())
        fire->burnStartEvent().RemoveListener(this, &BoglingsMonsterMash::MixtureLitEvent);
    // The coins are not the game's children: a game ended while it holds them back lets them go,
    // or they would hang in the air for good.
    DisableObjectDuringSpawn(_heldCoins, false);
    _heldCoins.clear();
    if (_coopCached) Multiplayer::BeginMultiplayer();
    Multiplayer::SplitCamera();
    state->_monsterMashActive = false;
    // Only a running game's 1 goes back to 0; the 2 set by WinRoutine stays, so a win outlasts the
    // game object.
    if (CustomValues::GetCustomValue(kGameValue) == 1) CustomValues::SetCustomValue(kGameValue, 0);
}

// ---- Every frame --------------------------------------------------------------------------------------

void BoglingsMonsterMash::Update() {
    if (!_running) return;
    // A missing bucket is replaced while the pot is empty or its routine is running. Between
    // pouring and lighting neither holds, so no new bucket appears until the fire is lit.
    if (_currentMixture.empty() || engine::Routines::IsRunning(_spawnItemsRoutine)) InstantiateBuckets();
    // The box is off while the bucket is carried and comes back on the first frame after it leaves
    // the hands.
    for (const auto& slot : _buckets)
        if (BoglingsMM_Bucket* live = slot.Get())
            if (auto* box = live->GetComponent<engine::BoxCollider>()) box->SetEnabled(!live->IsHeld());
    SetMixActive(CheckIfBucketsHeld());
    SetActive(_pourInteractable, CanPour());
    if (Flammable* fire = _flammableObject.Get()) fire->gameObject().SetActive(CanCook());
}

void BoglingsMonsterMash::InstantiateBuckets() {
    const engine::GameObject* point = _bucketSpawn.Get();
    const engine::Prefab* prefab = _bucketPrefab.Get();
    if (!point || !prefab) return;
    const engine::Transform* spawn = &point->transform();
    for (size_t i = 0; i < _buckets.size(); ++i) {
        // A slot whose bucket still exists is left alone, which makes it fine to call this every
        // frame.
        if (_buckets[i].Get()) continue;
        // Slot 0 lands on the spawn point itself; a slot i would stand 3 * i metres along its
        // forward direction.
        const engine::Vector3 at =
            spawn->position() + spawn->forward() * (kBucketSpacing * static_cast<float>(i));
        engine::GameObject* made = engine::Instantiate(*prefab, at, engine::math::Identity(), &transform());
        BoglingsMM_Bucket* bucket = made ? made->GetComponent<BoglingsMM_Bucket>() : nullptr;
        if (!bucket) {
            // The slot stays empty after a failure, so the next frame tries again; the flag keeps
            // the error from being logged each time.
            if (!_bucketFaultLogged)
                engine::Log::Error(
                    "BoglingsMonsterMash on \"{}\": its bucket template \"{}\" has no "
                    "BoglingsMM_Bucket; no bucket is offered.",
                    gameObject().name(), prefab->name());
            _bucketFaultLogged = true;
            // Without this, each retry would leave another useless object under the game.
            if (made) engine::Destroy(made);
            continue;
        }
        // Hands over the ingredient colours; without them the bucket's mixed colour would stay
        // black.
        bucket->Initialize(_colors);
        _buckets[i] = bucket;
    }
}

bool BoglingsMonsterMash::CheckIfBucketsHeld() const {
    // Later slots overwrite earlier ones, so the last live bucket decides. With no live bucket the
    // answer is false and the ingredient stations go off.
    const BoglingsMM_Bucket* last = nullptr;
    for (const auto& slot : _buckets)
        if (const BoglingsMM_Bucket* live = slot.Get()) last = live;
    return last && last->IsHeld();
}

void BoglingsMonsterMash::SetMixActive(bool active) {
    for (const auto& station : _mixInteractables) SetActive(station, active);
}

void BoglingsMonsterMash::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    // Update calls this every frame, so SetActive is passed on only when the state really changes.
    // Dead references are skipped.
    if (engine::GameObject* live = object.Get(); live && live->activeSelf() != active)
        live->SetActive(active);
}

bool BoglingsMonsterMash::CanPour() const {
    return std::any_of(_buckets.begin(), _buckets.end(), [](const auto& slot) {
        const BoglingsMM_Bucket* live = slot.Get();
        return live && !live->mixture.empty();
    });
}

bool BoglingsMonsterMash::CanCook() const {
    // The recipe stays in _currentMixture while a routine works on it, so the text alone is not
    // enough: the routine test stops the same pot from being lit twice.
    return !_currentMixture.empty() && !engine::Routines::IsRunning(_spawnItemsRoutine);
}

bool BoglingsMonsterMash::OnlyOneIngredient() const {
    // Compares the text character by character: "11" and "1" are of one kind, "12" is not. The
    // emptiness test keeps an empty pot from counting as one kind, as all_of would be true for it.
    return !_currentMixture.empty() &&
           std::all_of(_currentMixture.begin(), _currentMixture.end(),
                       [this](char ingredient) { return ingredient == _currentMixture.front(); });
}

// ---- The cooking ---------------------------------------------------------------------------------------

void BoglingsMonsterMash::MixTriggerEvent(const GameEventInfo& payload) {
    // A negative index turns into a huge size_t here, which bucket() answers with null, so the
    // cast does no harm before the sign is tested.
    BoglingsMM_Bucket* live = bucket(static_cast<size_t>(payload.GetInt("playerIndex")));
    if (payload.GetInt("playerIndex") < 0 || !live || !live->CanMix()) return;
    live->AddMixture(payload.GetInt("colorIndex"));
    // Shows the pouring station at once; Update sets it again from CanPour on its next run.
    SetActive(_pourInteractable, true);
}

void BoglingsMonsterMash::MixPouredEvent(const GameEventInfo& payload) {
    if (!CanPour()) return;
    const int player = payload.GetInt("playerIndex");
    BoglingsMM_Bucket* live = player < 0 ? nullptr : bucket(static_cast<size_t>(player));
    if (!live) return;
    // Must come before OnlyOneIngredient, which looks at _currentMixture and not at the bucket.
    _currentMixture = RecipeText(live->MixtureSorted());
    if (OnlyOneIngredient()) {
        PlayConvoQuip(kQuipSingleKind);
        return;
    }
    PlayConvoQuip(kQuipPoured);
    live->ThrowBucket();
    SetActive(_pourInteractable, false);
    // Makes the fire available in the same frame. Update keeps it so for as long as CanCook holds.
    if (Flammable* fire = _flammableObject.Get()) fire->gameObject().SetActive(true);
}

void BoglingsMonsterMash::MixtureLitEvent() {
    if (!CanCook()) return;
    int index = 0;
    // A recipe already in the list keeps its place and adds nothing, so repeating it brings the
    // win no closer. A new one is appended and takes the new last place, limited to the last
    // reward template: with two templates, a fourth recipe gives min(3, 1) = 1.
    if (auto known = std::find(_mixturesUsed.begin(), _mixturesUsed.end(), _currentMixture);
        known != _mixturesUsed.end()) {
        index = static_cast<int>(known - _mixturesUsed.begin());
    } else {
        _mixturesUsed.push_back(_currentMixture);
        index =
            std::min(static_cast<int>(_mixturesUsed.size()) - 1, static_cast<int>(_spawnables.size()) - 1);
    }
    // The third distinct recipe leads to the win instead of a reward. WinRoutine sets
    // _missionComplete, so lighting one of the three again later takes the reward path although
    // the count is still 3.
    if (!_missionComplete && static_cast<int>(_mixturesUsed.size()) == kRecipesToWin) {
        _spawnItemsRoutine = StartRoutine(WinRoutine());
        return;
    }
    PlayConvoQuip(state->_quips.Range(kQuipCookedFirst, kQuipCookedLast + 1));
    // Puts the fire out straight away; from the next Update on, CanCook is false while the routine
    // runs and keeps it out.
    if (Flammable* fire = _flammableObject.Get()) fire->gameObject().SetActive(false);
    _spawnItemsRoutine = StartRoutine(SpawnItems(index));
}

// Answers a lit recipe: waits, creates the reward, holds its coins still for a moment, then
// empties the pot. CanCook stays false throughout, and each path through the routine reaches the
// clearing of _currentMixture, as otherwise the pot would never take another recipe.
engine::Routine BoglingsMonsterMash::SpawnItems(int index) {
    co_await engine::WaitSeconds{kSpawnDelay};
    std::vector<engine::Ref<engine::GameObject>> coins;
    // An index outside the list or a dead template gives no reward, but the routine still goes on
    // to empty the pot.
    const engine::Prefab* prefab =
        index >= 0 && index < static_cast<int>(_spawnables.size()) ? _spawnables[index].Get() : nullptr;
    const Flammable* fire = _flammableObject.Get();
    engine::GameObject* reward =
        prefab ? engine::Instantiate(*prefab, fire ? fire->transform().position() : transform().position(),
                                     engine::math::Identity(), &transform())
               : nullptr;
    // Kept as a reference because the explosion can be destroyed during any of the waits below; it
    // is tested again after each of them.
    const engine::Ref<CoinExplosion> explosion = reward ? reward->GetComponent<CoinExplosion>() : nullptr;
    if (explosion) {
        // An explosion that ends, or is removed, without a coin leaves nothing to hold back; waiting
        // on would keep the pot full for ever.
        auto gaveUp = [&explosion] {
            return !explosion || (explosion->coinsMade() && explosion->coins()->empty());
        };
        // There are two stages: coins() is null until the list exists, and the list may then still
        // be empty. Reading it before the first wait ends would dereference null.
        engine::WaitUntil listMade{[&explosion] { return !explosion || explosion->coins(); }};
        co_await std::move(listMade);
        engine::WaitUntil coinMade{
            [&explosion, &gaveUp] { return gaveUp() || !explosion->coins()->empty(); }};
        co_await std::move(coinMade);
        if (!gaveUp()) {
            co_await engine::NextFrame{};
            // The list is copied one frame after the first coin was seen, so coins added in
            // between are held too. The copy also outlives the explosion.
            if (explosion) coins = *explosion->coins();
            // The member lets OnDestroy release the coins if the game ends during the hold; the
            // local copy is still needed for the clean-up at the end.
            _heldCoins = coins;
            DisableObjectDuringSpawn(_heldCoins, true);
            co_await engine::WaitSeconds{kCoinHoldSeconds};
            DisableObjectDuringSpawn(_heldCoins, false);
            _heldCoins.clear();
        }
    }
    _currentMixture.clear();
    // Coins that are already gone are skipped; the rest vanish after _spawnDestroyDelay, 5 seconds
    // unless authored otherwise.
    for (const auto& coin : coins)
        if (engine::GameObject* live = coin.Get()) engine::Destroy(live, _spawnDestroyDelay);
}

// Freezes objects with true and releases them with false. It sets both states outright instead of
// restoring earlier ones, so a released body is non-kinematic whatever it was before.
void BoglingsMonsterMash::DisableObjectDuringSpawn(
    const std::vector<engine::Ref<engine::GameObject>>& objects, bool disable) {
    for (const auto& object : objects) {
        engine::GameObject* live = object.Get();
        if (!live) continue;
        if (Actor* actor = live->GetComponent<Actor>()) actor->SetEnabled(!disable);
        if (auto* body = live->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(disable);
    }
}

engine::Routine BoglingsMonsterMash::WinRoutine() {
    // Set before the wait, so a game destroyed during the delay still counts as won in OnDestroy.
    CustomValues::SetCustomValue(kGameValue, 2);
    co_await engine::WaitSeconds{kSpawnDelay};
    // Ends a quip that is still playing, so that it does not overlap the closing conversation.
    if (Conversation* running = _tempConvo.Get()) running->StopConversation();
    StartConversation(_boglingDialogue.Get());
    _missionComplete = true;
    // Empties the pot so that cooking can go on after the win: Update may offer a bucket again and
    // CanPour decides on the next one.
    _currentMixture.clear();
}

void BoglingsMonsterMash::MissionContinueEvent(const GameEventInfo& payload) {
    // False ends the matter with the win triggers; true keeps the player cooking, with a quip and
    // the bogling made available.
    if (!payload.GetBool("Continue")) {
        GameEventManager::ExecuteTriggerList(_eventsOnWin);
        return;
    }
    PlayConvoQuip(kQuipAfterWin);
    SetActive(_boglingInteractable, true);
}

void BoglingsMonsterMash::PlayConvoQuip(int index) {
    // At most one reaction plays at a time: the earlier one is stopped before _tempConvo is
    // overwritten and its reference lost.
    if (Conversation* running = _tempConvo.Get()) running->StopConversation();
    const engine::Prefab* prefab = _boglingReactions.Get();
    if (!prefab) return;
    Conversation* conversation = ConversationReceiver::InstantiateConversation(*prefab, &transform());
    _tempConvo = conversation;
    // Written before the conversation starts, so the index is already in place when its first line
    // is chosen.
    CustomValues::SetCustomValue(kQuipValue, index);
    if (conversation) conversation->StartConversation(Actor_Player::leadPlayer());
}

Conversation* BoglingsMonsterMash::StartConversation(const engine::Prefab* prefab) {
    if (!prefab) return nullptr;
    return ConversationReceiver::StartFromPrefab(*prefab, &transform(), Actor_Player::leadPlayer());
}
