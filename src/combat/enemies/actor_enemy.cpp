/*
 * Decides which player an enemy pursues, drops its loot on death and removes it from the world.
 * Each update picks, switches or drops the target and then tests the removal conditions, while
 * damage and death arrive through the health's events. The target is recorded twice, in the enemy
 * itself and in a shared table of enemies per player; GainAggro and LoseAggro change both
 * together, so target changes should go through them. Removal destroys the actor's object, and
 * TerminateBehaviour takes the enemy out of the shared registries.
 */
#include "combat/enemies/actor_enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/attacks/actor_attack.h"
#include "combat/damage/actor_health_and_death.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scenes/scenes.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/global_references.h"
#include "player/actor/actor_player.h"
#include "progression/economy/stats.h"
#include "story/conversations/actor_conversation.h"

engine::ManagerState<Actor_Enemy::State> Actor_Enemy::state;

namespace {

// Game seconds between timed target switches, drawn at random so that enemies do not all switch
// together.
constexpr float kMinSwitchSeconds = 6;
constexpr float kMaxSwitchSeconds = 20;
// With the half extents below, this gives a box 1 wide, 2 high and 1 deep that stands on the
// enemy's position.
const engine::Vector3 kKillZoneOffset{0, 1, 0};
const engine::Vector3 kKillZoneHalfExtents{0.5f, 1, 0.5f};

void Remove(Actor_Enemy::EnemySet& set, const Actor_Enemy* enemy) {
    // Expired references are swept out along with the enemy, so the sets do not gather dead
    // entries.
    std::erase_if(set,
                  [enemy](const engine::Ref<Actor_Enemy>& entry) { return entry.Get() == enemy || !entry; });
}

float Distance(const Actor& a, const Actor& b) {
    return glm::length(a.transform().position() - b.transform().position());
}

}  // namespace

// ---- registries ----------------------------------------------------------------------------------

bool Actor_Enemy::AddPlayerToAggroTable(Actor& player) {
    // try_emplace leaves an existing set untouched, so enemies already recorded for the player are
    // not lost.
    if (state->_aggroedEnemies.try_emplace(engine::Ref<Actor>(player)).second) return true;
    engine::Log::Error(
        "Actor_Enemy: the aggro table already holds a set for player \"{}\"; the existing set was kept.",
        player.gameObject().name());
    return false;
}

// Null means no player or no set for that player; a player nobody pursues may also have an empty
// set, so callers must handle both.
const Actor_Enemy::EnemySet* Actor_Enemy::AggroedOn(Actor* player) {
    if (!player) return nullptr;
    auto found = state->_aggroedEnemies.find(engine::Ref<Actor>(player));
    return found == state->_aggroedEnemies.end() ? nullptr : &found->second;
}

bool Actor_Enemy::enemiesAreAggroed() {
    // Players with empty sets do not count, so the table having entries is not enough.
    return std::any_of(state->_aggroedEnemies.begin(), state->_aggroedEnemies.end(),
                       [](const auto& entry) { return !entry.second.empty(); });
}

// ---- authoring -----------------------------------------------------------------------------------

void Actor_Enemy::SetAggroDistance(float units) {
    // The finiteness test is needed besides the sign test because NaN is not less than 0 and would
    // slip through.
    if (!std::isfinite(units) || units < 0) {
        engine::Log::Error(
            "Actor_Enemy on \"{}\": the aggro distance {} must be finite and not negative; it keeps {}.",
            gameObject().name(), units, _aggroDistance);
        return;
    }
    _aggroDistance = units;
}

void Actor_Enemy::SetDeathHeightOffset(float units) {
    // Negative values are accepted and put the removal height above the spawn height.
    if (!std::isfinite(units)) {
        engine::Log::Error("Actor_Enemy on \"{}\": the death height offset {} is not finite; it keeps {}.",
                           gameObject().name(), units, _deathHeightOffset);
        return;
    }
    _deathHeightOffset = units;
}

// ---- lifecycle -----------------------------------------------------------------------------------

void Actor_Enemy::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (Actor* owner = actor()) _startingSpawnHeight = owner->transform().position().y;
    // Removing first keeps a single entry if the behaviour is initialised again.
    Remove(state->_allEnemies, this);
    state->_allEnemies.emplace_back(this);
    _timeUntilSwitchAggro = engine::Random::Range(kMinSwitchSeconds, kMaxSwitchSeconds);
    _killZoneHits.reserve(4);
}

void Actor_Enemy::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _health = GetBehaviour<Actor_HealthAndDeath>();
    _attack = GetBehaviour<Actor_Attack>();
    // Without a health the enemy hears of no damage or death, so it neither retaliates nor drops
    // loot.
    if (Actor_HealthAndDeath* health = _health.Get()) {
        health->damageEvent().AddListener(this, &Actor_Enemy::DamageReceived);
        health->dieEvent().AddListener(this, &Actor_Enemy::DieReceived);
    }
    Quitting::quitToMenuEvent().AddListener(&Actor_Enemy::QuitReceived);
    // Looked up quietly: a world without the global references (a test's) has no scene changes to hear.
    const std::vector<GlobalReferences*> globals = engine::Assets::FindAll<GlobalReferences>();
    // Only the first global references asset found is used.
    if (!globals.empty() && globals.front()->changeSceneEvent)
        Corvo::Common::GameEvents::GameEventManager::AddListener(globals.front()->changeSceneEvent.Get(),
                                                                 this, &Actor_Enemy::ChangeSceneReceived);
}

void Actor_Enemy::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // A dead enemy can lose its target but not look for a new one. The removal checks below run
    // whether it is alive or dead.
    if (!Dead()) {
        if (aggroed()) {
            CheckForSwitchAggro();
            CheckForLoseAggro();
        } else {
            CheckForAggro();
        }
    } else if (aggroed()) {
        CheckForLoseAggro();
    }
    CheckForKillCollider();
    Actor* owner = actor();
    // An enemy spawned at height 10 with an offset of 5 is removed once it is below 5.
    if (owner && owner->transform().position().y < _startingSpawnHeight - _deathHeightOffset)
        RemoveFromWorld();
}

void Actor_Enemy::TerminateBehaviour() {
    ActorBehaviour::TerminateBehaviour();
    // Every player's set is searched, not just the current target's, so no set keeps this enemy.
    // The lose-aggro event is not raised here.
    for (auto& entry : state->_aggroedEnemies) Remove(entry.second, this);
    Remove(state->_allEnemies, this);
}

// ---- aggro ---------------------------------------------------------------------------------------

void Actor_Enemy::CheckForAggro() {
    Actor* self = actor();
    if (self == nullptr) return;
    Actor* candidate = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const engine::Ref<Actor>& entry : Actor_Player::players()) {
        Actor* player = entry.Get();
        if (player == nullptr) continue;
        const float distance = Distance(*self, *player);
        // Picks the nearest eligible player strictly inside the aggro distance: at a distance of
        // 10, players 8 and 6 away yield the one at 6. On a tie the earlier in the list wins.
        if (distance < _aggroDistance && distance < best && CanAggro(player)) {
            candidate = player;
            best = distance;
        }
    }
    if (candidate) GainAggro(candidate);
}

void Actor_Enemy::CheckForSwitchAggro() {
    const auto& players = Actor_Player::players();
    if (players.size() < 2) return;
    // The clock runs only while the enemy has a target and at least two players are listed. It
    // stops at -1 and stays due until a switch succeeds, so an attack or an ineligible player only
    // postpones the switch.
    _timeUntilSwitchAggro = engine::math::MoveTowards(_timeUntilSwitchAggro, -1, engine::Time::deltaTime());
    const Actor_Attack* attack = _attack.Get();
    // An enemy without an attack behaviour does not switch on the timer.
    if (_timeUntilSwitchAggro > 0 || attack == nullptr || attack->attacking()) return;
    Actor* self = actor();
    if (self == nullptr) return;
    for (const engine::Ref<Actor>& entry : players) {
        Actor* player = entry.Get();
        if (player == nullptr || player == aggroTarget()) continue;
        if (Distance(*self, *player) < _aggroDistance && CanAggro(player)) {
            // Losing comes first, because it needs the old target to leave the right set and to
            // tell listeners whom it dropped.
            LoseAggro();
            GainAggro(player);
            _timeUntilSwitchAggro = engine::Random::Range(kMinSwitchSeconds, kMaxSwitchSeconds);
            return;  // one switch: walking on would find the old target "other" and switch back
        }
    }
}

bool Actor_Enemy::CanAggro(Actor* target) const {
    if (target == nullptr) return false;
    // A target is refused while a conversation stops its gameplay or while it is dead. Lacking
    // either behaviour does not rule it out.
    if (const Actor_Conversation* conversation = target->GetBehaviour<Actor_Conversation>();
        conversation && conversation->gameplayStopped())
        return false;
    if (const Actor_HealthAndDeath* health = target->GetBehaviour<Actor_HealthAndDeath>();
        health && health->dead())
        return false;
    return true;
}

void Actor_Enemy::CheckForLoseAggro() {
    // Distance is not tested here, so a player who has been noticed cannot shake the enemy off by
    // running away.
    if (!CanAggro(aggroTarget())) LoseAggro();
}

void Actor_Enemy::LoseAggro() {
    Actor* target = _aggroTarget.Get();
    if (target) {
        auto found = state->_aggroedEnemies.find(_aggroTarget);
        if (found != state->_aggroedEnemies.end()) Remove(found->second, this);
    }
    // Raised before the target is cleared, so listeners can still read the old one from the enemy;
    // the shared set has already been updated. It is raised for a null target too.
    _loseAggroEvent.Invoke(target);
    _aggroTarget = nullptr;
}

void Actor_Enemy::GainAggro(Actor* target) {
    _aggroTarget = target;
    if (target) {
        // Indexing creates the player's set if there is none yet, and the removal after it
        // prevents a duplicate entry when the same target is gained twice.
        EnemySet& set = state->_aggroedEnemies[engine::Ref<Actor>(target)];
        Remove(set, this);
        set.emplace_back(this);
    }
    _gainAggroEvent.Invoke(target);
}

void Actor_Enemy::DamageReceived(const DamageInfo& damageInfo) {
    Actor* source = damageInfo.source.Get();
    // Being hit redirects an enemy that already has a target but does not wake an idle one. Hits
    // without a source, or from the current target, change nothing.
    if (source == nullptr || !aggroed() || source == aggroTarget()) return;
    if (source->GetBehaviour<Actor_Player>() == nullptr) return;
    // Neither distance nor eligibility is checked for the new target; a later update drops it if
    // CanAggro refuses it.
    LoseAggro();
    GainAggro(source);
}

void Actor_Enemy::DieReceived(const DamageInfo& damageInfo) {
    // The kill is announced before any loot is created.
    state->_enemyKilledEvent.Invoke(damageInfo);
    GiveLoot();
}

// ---- loot ----------------------------------------------------------------------------------------

void Actor_Enemy::NormalizeLootProbabilities() {
    float sum = 0;
    for (const LootProbability& row : _lootProbabilities) sum += row.probability;
    // Dividing by a zero (or broken) sum would write NaN into the authored table for good.
    if (!(sum > 0) || !std::isfinite(sum)) return;
    // Weights of 2, 1 and 1 become 0.5, 0.25 and 0.25. The authored rows are changed in place, and
    // normalising them again leaves them the same apart from rounding.
    for (LootProbability& row : _lootProbabilities) row.probability /= sum;
}

void Actor_Enemy::GiveLoot() {
    if (_lootProbabilities.empty()) return;
    NormalizeLootProbabilities();
    const float r = engine::Random::Value();
    // The first row is the fallback when the running sum never reaches r, through rounding or
    // because the table could not be normalised.
    const LootProbability* chosen = &_lootProbabilities.front();
    float running = 0;
    for (const LootProbability& row : _lootProbabilities) {
        // With rows of 0.5, 0.25 and 0.25 and r at 0.6, the sum goes 0.5, then 0.75, and the
        // second row is chosen.
        running += row.probability;
        if (running >= r) {
            chosen = &row;
            break;
        }
    }
    // Luck adds to coins only: a coin row of 2 with luck 3 drops 5.
    const int n = chosen->count + (chosen->isCoins ? Stats::luck() : 0);
    // Tested before the template, so a row with count 0 and no template serves as a quiet "nothing
    // drops".
    if (n < 1) return;
    const engine::Prefab* prefab = chosen->prefab.Get();
    Actor* owner = actor();
    if (prefab == nullptr || owner == nullptr) {
        engine::Log::Error("Actor_Enemy on \"{}\": the chosen loot row has no template; nothing drops.",
                           gameObject().name());
        return;
    }
    engine::Scene* scene =
        _sceneSpawnedIn.empty() ? nullptr : engine::Scenes::GetSceneByName(_sceneSpawnedIn);
    const float start = engine::Random::Range(0.0f, 360.0f);
    engine::Transform& parent = owner->transform();
    for (int i = 0; i < n; ++i) {
        const int jitter = engine::Random::Range(-5, 5);
        // Spreads the pieces evenly around the circle with a jitter of up to 5 degrees: 4 pieces
        // from a start of 30 face about 30, 120, 210 and 300.
        const float yaw =
            start + static_cast<float>(jitter) + 360.0f * static_cast<float>(i) / static_cast<float>(n);
        engine::GameObject* copy =
            engine::Instantiate(*prefab, parent.position(), parent.rotation(), &parent);
        if (copy == nullptr) continue;
        // Detached so that the loot does not stay under the transform of an enemy about to go.
        copy->transform().SetParent(nullptr, true);
        // If no scene is named or found, the piece stays where it was created.
        if (scene) engine::Scenes::MoveGameObjectToScene(*copy, *scene);
        // Set last, replacing the rotation the piece took from the enemy.
        copy->transform().SetRotation(engine::math::YawRotation(yaw));
    }
}

// ---- removal -------------------------------------------------------------------------------------

void Actor_Enemy::CheckForKillCollider() {
    const int mask = engine::LayerMask::GetMask("EnemyKillZone");
    // The box keeps to the world axes however the enemy is turned, and a single overlap on the
    // layer is enough.
    if (engine::Physics::OverlapBox(transform().position() + kKillZoneOffset, kKillZoneHalfExtents,
                                    _killZoneHits, engine::math::Identity(), mask) > 0)
        RemoveFromWorld();
}

void Actor_Enemy::ChangeSceneReceived(const Corvo::Common::GameEvents::GameEventInfo&) {
    RemoveFromWorld();
}

void Actor_Enemy::QuitReceived() {
    // The table is shared, so the first enemy to hear the event empties it for all and later calls
    // find nothing to do. The enemies' own target references are left as they are.
    state->_aggroedEnemies.clear();
}

bool Actor_Enemy::Dead() const {
    const Actor_HealthAndDeath* health = _health.Get();
    // An enemy without a health counts as living, so it can still pursue players.
    return health != nullptr && health->dead();
}

void Actor_Enemy::RemoveFromWorld() {
    // Removal is not a death: no kill is announced and no loot is given from here.
    if (Actor* owner = actor()) engine::Destroy(&owner->gameObject());
}
