/*
 * Runs a boss stage as a chain of reactions to global custom values. Start subscribes three
 * listeners: one tracks the crystal count and closes the bombardment, one moves the boss to his
 * shield spot, and one starts or stops a coroutine that creates a volley, fires it shot by shot
 * and repeats. The stored crystal count is the shared state: it sets the coroutine's pace and
 * volley size, and a count above 2 ends it. From then on control passes through callbacks, from
 * the boss's arrival to the platform value, his death and the stairs event.
 */
#include "combat/bosses/morvane_fight_morvane_attack.h"

#include <glm/glm.hpp>

#include "combat/bosses/actor_enemy_ai_morvane.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/damage/actor_health_and_death.h"
#include "combat/projectiles/projectile_arced.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/transform.h"
#include "foundation/gameevents/custom_values.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/map.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Utility::Map;
using Stage = Actor_EnemyAI_Morvane::MorvaneStage;

// Both are kept as refs and looked up at each use, so without a boss his moves are skipped while
// the rest of the stage goes on.
void MorvaneFight_MorvaneAttack::SetMorvane(Actor_EnemyAI_Morvane* ai, Actor_HealthAndDeath* health) {
    _morvaneAi = ai;
    _morvaneHealth = health;
}

// ---- life cycle ----------------------------------------------------------------------------------

void MorvaneFight_MorvaneAttack::Start() {
    _player = Actor_Player::leadPlayer();
    if (!_projectileParent) {
        engine::GameObject* parent = engine::GameObject::Create(gameObject().name() + " volley");
        parent->transform().SetParent(&transform(), false);
        _projectileParent = parent;
    }
    // UpdateValues comes first so that a new crystal count is stored before InitiateAttack
    // restarts the coroutine that is paced by it.
    CustomValues::valueUpdatedEvent().AddListener(this, &MorvaneFight_MorvaneAttack::UpdateValues);
    CustomValues::valueUpdatedEvent().AddListener(this, &MorvaneFight_MorvaneAttack::UpdateMorvanePosition);
    CustomValues::valueUpdatedEvent().AddListener(this, &MorvaneFight_MorvaneAttack::InitiateAttack);
}

void MorvaneFight_MorvaneAttack::OnDestroy() {
    // A stage unloaded mid-bombardment takes its volley along, in flight or still waiting.
    if (engine::GameObject* parent = _projectileParent.Get()) engine::Destroy(parent);
}

// The fallback is not cached: while the player from Start is missing, each call asks for the
// current lead again.
Actor* MorvaneFight_MorvaneAttack::Player() const {
    if (Actor* player = _player.Get()) return player;
    return Actor_Player::leadPlayer();
}

// ---- custom-value listeners ----------------------------------------------------------------------

void MorvaneFight_MorvaneAttack::UpdateValues() {
    const int crystals = CustomValues::GetCustomValue(kCrystalsSmashed);
    // Only a rise counts, so a custom value that is lowered or reset leaves the stage's progress
    // where it was.
    if (crystals > _previousCrystalsDestroyedValue) {
        _previousCrystalsDestroyedValue = crystals;
        engine::Log::Message("previouscrystaldestroyedvalue updated: {}", _previousCrystalsDestroyedValue);
    }
    if (_previousCrystalsDestroyedValue <= 2) return;
    // Each SetCustomValue below notifies the listeners again; still subscribed, this method would
    // re-enter with a count above 2 and repeat the whole ending.
    CustomValues::valueUpdatedEvent().RemoveListener(this, &MorvaneFight_MorvaneAttack::UpdateValues);
    CustomValues::SetCustomValue(kAttacking, 0);
    CustomValues::SetCustomValue(kShield, 0);
    // With this listener gone, a later kAttacking of 1 cannot bring the volleys back. The
    // coroutine is stopped before its list and parent go, so it never resumes against a destroyed
    // volley.
    CustomValues::valueUpdatedEvent().RemoveListener(this, &MorvaneFight_MorvaneAttack::InitiateAttack);
    StopAttackRoutine();
    _castedProjectiles.clear();
    if (engine::GameObject* parent = _projectileParent.Get()) engine::Destroy(parent);
    if (Actor_EnemyAI_Morvane* ai = _morvaneAi.Get()) {
        const engine::GameObject* spot = _fightStartPos.Get();
        // This component may be destroyed while the boss is still on his way, so the callback
        // holds a ref and checks it on arrival.
        engine::Ref<MorvaneFight_MorvaneAttack> self(this);
        // Without an authored spot the target is the boss's own position, so the move and its
        // arrival step are still requested.
        ai->MoveToPoint(spot ? spot->transform().position() : ai->transform().position(),
                        {"MorvaneCombatSetup",
                         [self] {
                             if (MorvaneFight_MorvaneAttack* s = self.Get()) s->MorvaneCombatSetup();
                         }},
                        kFightStartSpeed);
    }
    // His death is listened for only from the third crystal on; an earlier one does not lead to
    // the stairs.
    if (Actor_HealthAndDeath* health = _morvaneHealth.Get())
        health->dieEvent().AddListener(this, &MorvaneFight_MorvaneAttack::MorvaneDeath);
}

void MorvaneFight_MorvaneAttack::UpdateMorvanePosition() {
    engine::Log::Message("Check UpdateMorvanePosition");
    if (CustomValues::GetCustomValue(kPosition) != 1) return;
    engine::Log::Message("Value is correct, update morvane's position");
    // Unsubscribed before the boss is looked up, so the first 1 seen uses up this step and later
    // value changes do not send him again.
    CustomValues::valueUpdatedEvent().RemoveListener(this,
                                                     &MorvaneFight_MorvaneAttack::UpdateMorvanePosition);
    Actor_EnemyAI_Morvane* ai = _morvaneAi.Get();
    if (ai == nullptr) return;
    const engine::GameObject* spot = _inShieldPos.Get();
    ai->MoveToPoint(spot ? spot->transform().position() : ai->transform().position(),
                    {"MorvaneInShield", [] { CustomValues::SetCustomValue(kShield, 1); }},
                    morvaneMovementSpeedToShield);
}

void MorvaneFight_MorvaneAttack::InitiateAttack() {
    // This runs on a change of any custom value, so while kAttacking stays 1 an unrelated change
    // also restarts the coroutine with a new volley.
    if (CustomValues::GetCustomValue(kAttacking) == 1)
        StartAttackRoutine();
    else
        StopAttackRoutine();
}

void MorvaneFight_MorvaneAttack::ListenForTrigger() {
    if (CustomValues::GetCustomValue(kReachedPlatform) != 1) return;
    CustomValues::valueUpdatedEvent().RemoveListener(this, &MorvaneFight_MorvaneAttack::ListenForTrigger);
    BeginFight();
}

// ---- the platform fight --------------------------------------------------------------------------

void MorvaneFight_MorvaneAttack::MorvaneCombatSetup() {
    // Subscribed before the triggers run, so that a custom value they change already reaches
    // ListenForTrigger.
    CustomValues::valueUpdatedEvent().AddListener(this, &MorvaneFight_MorvaneAttack::ListenForTrigger);
    GameEventManager::ExecuteTriggerList(_Stage_2_StartFight_Triggers);
}

void MorvaneFight_MorvaneAttack::BeginFight() {
    if (Actor_EnemyAI_Morvane* ai = _morvaneAi.Get()) {
        ai->SetCombatZonePoints(_fightPositions);
        ai->SetStage(Stage::Stage2_Fight);
    }
}

void MorvaneFight_MorvaneAttack::MorvaneDeath(const DamageInfo&) {
    Actor_HealthAndDeath* health = _morvaneHealth.Get();
    if (health) {
        // Removed before the revival, so that his next death, which belongs to a later stage, does
        // not end this one again.
        health->dieEvent().RemoveListener(this, &MorvaneFight_MorvaneAttack::MorvaneDeath);
        health->Revive(1);
    }
    if (Actor_EnemyAI_Morvane* ai = _morvaneAi.Get()) ai->SetStage(Stage::Stage3_Stairs);
    GameEventManager::ExecuteTriggerList(_endStage_2_Triggers);
    _stairsEvent.Invoke();
}

// ---- the volleys ---------------------------------------------------------------------------------

void MorvaneFight_MorvaneAttack::StartAttackRoutine() {
    StopAttackRoutine();
    _attackRoutine = StartRoutine(AttackRoutine());
}

void MorvaneFight_MorvaneAttack::StopAttackRoutine() {
    // Clearing the handle turns attacking() false and makes a second stop a no-op.
    if (_attackRoutine) StopRoutine(_attackRoutine);
    _attackRoutine = {};
}

float MorvaneFight_MorvaneAttack::Density(const engine::Vector2& range) const {
    // The range's x belongs to 0 crystals and its y to 2. With the default amounts of 3 and 6, no
    // crystals give 3 projectiles and two give 6; a halfway 4.5 would be cut to 4 by the cast in
    // AttackRoutine.
    return Map::map(static_cast<float>(_previousCrystalsDestroyedValue), 0, 2, range.x, range.y);
}

engine::Routine MorvaneFight_MorvaneAttack::AttackRoutine() {
    for (;;) {
        // Projectiles of an interrupted volley stay where they hang until the bombardment ends.
        _castedProjectiles.clear();
        const auto count = [this] {
            return static_cast<int>(Density(
                {static_cast<float>(_projectileAmtRange.x), static_cast<float>(_projectileAmtRange.y)}));
        };
        // The count is worked out again on each pass, so it follows the stored crystal count. A
        // failed creation still counts as made, which lets the loop end when the template yields
        // nothing.
        for (int made = 0; made < count(); ++made) {
            co_await engine::WaitSeconds{_timeBetweenCreateProjectile};
            if (Projectile_Arced* projectile = CreateProjectile())
                _castedProjectiles.emplace_back(projectile);
        }
        for (size_t i = 0; i < _castedProjectiles.size(); ++i) {
            // Shots leave in the order of creation. The ref is checked after the wait because the
            // projectile may be destroyed meanwhile, in which case the volley moves on to the
            // next.
            const engine::Ref<Projectile_Arced> shot = _castedProjectiles[i];
            for (;;) {
                co_await engine::WaitSeconds{Density(_timeBetweenShotsRange)};
                Projectile_Arced* projectile = shot.Get();
                // A false from FireProjectile keeps the same projectile in line: it is tried again
                // after another full interval, and the later ones wait behind it.
                if (projectile == nullptr || FireProjectile(projectile)) break;
            }
        }
        co_await engine::WaitSeconds{Density(_timeBetweenVolleyRange)};
    }
}

Projectile_Arced* MorvaneFight_MorvaneAttack::CreateProjectile() {
    const engine::Prefab* prefab = _projectilePrefab.Get();
    engine::GameObject* parent = _projectileParent.Get();
    if (prefab == nullptr) {
        _badTemplate.Error(
            "MorvaneFight_MorvaneAttack \"{}\" has no projectile template; its volleys are empty.",
            gameObject().name());
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(*prefab, ReturnRandomPosition(), engine::math::Identity(),
                                                   parent ? &parent->transform() : nullptr);
    auto* projectile = made ? made->GetComponent<Projectile_Arced>() : nullptr;
    if (projectile == nullptr) {
        _badTemplate.Error(
            "MorvaneFight_MorvaneAttack \"{}\": the projectile template \"{}\" has no arced "
            "projectile; its volleys are empty.",
            gameObject().name(), prefab->name());
        // An object without the arc component could never be fired and would stay in the scene, so
        // it is removed at once.
        if (made) engine::Destroy(made);
        return nullptr;
    }
    return projectile;
}

engine::Vector3 MorvaneFight_MorvaneAttack::ReturnRandomPosition() const {
    // The value scales a unit sphere and so acts as a radius: 5 places projectiles up to 5 metres
    // from this component in any direction, below it included.
    return transform().position() + engine::Random::InsideUnitSphere() * _attackDiameter;
}

engine::Quaternion MorvaneFight_MorvaneAttack::GetRotationTowardsPlayer() const {
    const Actor* player = Player();
    if (player == nullptr) return transform().rotation();
    const engine::Vector3 to = player->transform().position() - transform().position();
    // Two coinciding positions give no direction to look along, so the component's own rotation
    // stands in.
    if (glm::length(to) <= 0.00001f) return transform().rotation();
    return engine::math::LookRotation(to, {0, 1, 0});
}

bool MorvaneFight_MorvaneAttack::FireProjectile(Projectile_Arced* projectile) {
    const Actor* player = Player();
    if (player == nullptr) {
        // Nobody to aim at (the lead player left or is not made yet): the shot waits, as over a gap.
        _noPlayer.Warning(
            "MorvaneFight_MorvaneAttack \"{}\": there is no player to aim at; the volley waits.",
            gameObject().name());
        return false;
    }
    // Re-arms the warning, so that a player lost again later is reported again.
    _noPlayer.Reset();
    const engine::Prefab* ringTemplate = _earlyWarningPrefab.Get();
    if (ringTemplate == nullptr) {
        _badTemplate.Error(
            "MorvaneFight_MorvaneAttack \"{}\" has no warning ring template; no shot is fired.",
            gameObject().name());
        return false;
    }
    // The ring is placed before the projectile is touched: where none can be placed, the shot
    // stays unfired and can be retried.
    const MorvaneFight_EarlyWarningRing* ring = MorvaneFight_EarlyWarningRing::Place(
        *ringTemplate, player->transform().position(), "MorvaneFight_MorvaneAttack");
    if (ring == nullptr) return false;
    projectile->transform().SetRotation(GetRotationTowardsPlayer());
    projectile->Fire();
    // The arc ends at the ring's ground point, fixed when the ring was placed, so a player who
    // moves away is not followed.
    const engine::Vector3 ground = ring->ReturnTargetPos();
    projectile->StartArcRoutine(projectile->transform().position(), ground,
                                {transform().position().y, ground.y});
    return true;
}
