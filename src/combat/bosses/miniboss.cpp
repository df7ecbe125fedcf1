/*
 * Runs a boss fight as three routines side by side: the current state, the turning towards a
 * player and the watch over the crystals. Chilling is the hub: attacks and flinches return to it,
 * the next attack is chosen at its end, and only from it does the crystal watch start the death.
 * The turning routine supplies the tracked player that the choice of attack and the punch zone
 * test depend on. Bosses in combat are kept in one holder set shared by all instances, entered at
 * the start and left at the end of the death or on destruction.
 */
#include "combat/bosses/miniboss.h"

#include <algorithm>
#include <cmath>

#include "combat/attacks/attack.h"
#include "combat/bosses/morvane_fight_early_warning_ring.h"
#include "combat/camps/reward_crystal.h"
#include "combat/damage/damage_info.h"
#include "combat/damage/hitbox_collider.h"
#include "combat/damage/hitbox_root.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "foundation/flow/quitting.h"
#include "foundation/gameevents/game_event_manager.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"
#include "player/actor/actor_player.h"

using Corvo::Common::GameEvents::GameEventInfo;
using Corvo::Common::GameEvents::GameEventManager;
using Corvo::Common::Utility::ExtensionFunctions;

engine::ManagerState<Miniboss::State> Miniboss::state;

Miniboss::Miniboss() = default;
Miniboss::~Miniboss() = default;

// Null until the turning routine has first found a player, and again once that player's object has
// gone.
Actor* Miniboss::trackedPlayer() const {
    return _trackedPlayer.Get();
}

// ---- aggro ---------------------------------------------------------------------------------------

void Miniboss::TakeAggro() {
    state->_holders.insert(this);
}

// Called at the end of the death and again on destruction; erasing a boss that is no longer in the
// set does nothing.
void Miniboss::ReleaseAggro() {
    state->_holders.erase(this);
}

// Empties the set for every boss at once, not just one, which is why it is registered without an
// instance.
void Miniboss::QuitReceived() {
    state->_holders.clear();
}

void Miniboss::OnDestroy() {
    // An arena unloaded mid-fight takes its boss along; the combat music must not play on for it.
    ReleaseAggro();
}

// ---- curves --------------------------------------------------------------------------------------

engine::AnimationCurve Miniboss::InvertCurve(const engine::AnimationCurve& curve) {
    const std::vector<engine::AnimationCurve::Key>& source = curve.keys();
    std::vector<engine::AnimationCurve::Key> inverted;
    inverted.reserve(source.size());
    for (const engine::AnimationCurve::Key& key : source) {
        const float a = key.inTangent;
        const float b = key.outTangent;
        engine::AnimationCurve::Key flipped;
        flipped.time = key.value;
        flipped.value = key.time;
        // On a falling curve the swapped keys run backwards in time, so what arrived at a key now
        // leaves it. The two tangents trade places: -2 in and -4 out become -0.25 in and -0.5 out.
        flipped.inTangent = a < 0 ? 1 / b : 1 / a;
        flipped.outTangent = a < 0 ? 1 / a : 1 / b;
        inverted.push_back(flipped);
    }
    // The slope of the chord from key i to key j, or 0 where that is not finite either.
    const auto chord = [&inverted](size_t i, size_t j) {
        const float slope = (inverted[j].value - inverted[i].value) / (inverted[j].time - inverted[i].time);
        return std::isfinite(slope) ? slope : 0.0f;
    };
    // A flat tangent of 0 has turned into an infinite one. It is replaced by the straight line to
    // the neighbouring key: from (0, 0) to (3, 0.6) that is 0.2. The outer sides of the first and
    // last key have no neighbour and get 0.
    for (size_t i = 0; i < inverted.size(); ++i) {
        if (!std::isfinite(inverted[i].inTangent)) inverted[i].inTangent = i > 0 ? chord(i - 1, i) : 0;
        if (!std::isfinite(inverted[i].outTangent))
            inverted[i].outTangent = i + 1 < inverted.size() ? chord(i, i + 1) : 0;
    }
    return engine::AnimationCurve(std::move(inverted));
}

// ---- start ---------------------------------------------------------------------------------------

void Miniboss::Start() {
    TakeAggro();
    GameEventManager::ExecuteTriggerList(_triggersOnStartBigGuy);
    // Built once here, before any state runs, so changes made to the source curve later do not
    // reach the punch.
    _inversePunchDistanceCurve = InvertCurve(_punchDistanceCurve);
    Quitting::quitToMenuEvent().AddListener(&Miniboss::QuitReceived);
    if (auto* startEvent = _minibossStartEvent.Get())
        GameEventManager::AddListener(startEvent, this, &Miniboss::ReceiveMinibossStartEvent);
    else
        engine::Log::Error(
            "Miniboss on \"{}\" has no start event, so it never leaves its intro. Give it the game event "
            "that starts the fight.",
            gameObject().name());
    // This event is optional: without it he simply never flinches, and nothing is reported.
    if (auto* getHitEvent = _minibossGetHitEvent.Get())
        GameEventManager::AddListener(getHitEvent, this, &Miniboss::ReceiveMinibossGetHitEvent);
    ChangeState(MinibossState::Intro);
    _trackingRoutine = StartRoutine(TrackingRoutine());
    _crystalRoutine = StartRoutine(CheckCrystalsRoutine());
}

void Miniboss::ReceiveMinibossStartEvent(const GameEventInfo&) {
    // Only raises a flag, which State_Intro polls each frame; an event that arrives before the
    // intro begins is therefore not lost.
    _minibossStarted = true;
}

// Cuts the running state off at its current wait. A rain loses the drops it has not yet made, and
// a punch that has not swung never does.
void Miniboss::ReceiveMinibossGetHitEvent(const GameEventInfo&) {
    ChangeState(MinibossState::GetHit);
}

// ---- the state machine ---------------------------------------------------------------------------

engine::Routine Miniboss::MakeState(MinibossState newState) {
    switch (newState) {
        case MinibossState::Chilling:
            return State_Chilling();
        case MinibossState::Punching:
            return State_Punching();
        case MinibossState::Intro:
            return State_Intro();
        case MinibossState::Dead:
            return State_Dead();
        case MinibossState::Raining:
            return State_Raining();
        case MinibossState::AOE:
            return State_AOE();
        case MinibossState::GetHit:
            return State_GetHit();
    }
    return State_Chilling();
}

// Usually called from within the very routine it stops, so a state makes this call its last act
// and does no work after it.
void Miniboss::ChangeState(MinibossState newState) {
    StopCurrentState();
    engine::Routine routine = MakeState(newState);
    // Stored before the routine starts, because a nested change would otherwise have its newer
    // state overwritten by this older one.
    _currentState = newState;
    // A state that changes again on its first step does so inside StartRoutine: that change has
    // stored its own routine by the time this one returns, and keeps it.
    const uint64_t change = ++_stateChanges;
    const engine::RoutineHandle started = StartRoutine(std::move(routine));
    // If the intro finds the start flag already raised, it changes to Chilling on its first step.
    // The outer change holds number 1, the counter stands at 2, and so the outer one leaves the
    // handle alone.
    if (change == _stateChanges) _currentStateRoutine = started;
}

void Miniboss::StopCurrentState() {
    if (_currentStateRoutine) StopRoutine(_currentStateRoutine);
    _currentStateRoutine = {};
}

engine::Routine Miniboss::State_Intro() {
    _windingUpPunch = false;
    while (!_minibossStarted) co_await engine::NextFrame{};
    ChangeState(MinibossState::Chilling);
}

// The wait also gives the turning routine time to find a player. With none to track he chills
// again instead of attacking.
engine::Routine Miniboss::State_Chilling() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Reset");
    _windingUpPunch = false;
    co_await engine::WaitSeconds{kChillSeconds};
    if (_trackedPlayer)
        ChooseAttack();
    else
        ChangeState(MinibossState::Chilling);
}

// The punch is entered twice to double its weight. With the player in a punch zone it gets 2
// chances in 4, and rain and area strike 1 each; with nobody there those two share the choice
// evenly.
void Miniboss::ChooseAttack() {
    std::vector<MinibossState> candidates;
    candidates.reserve(4);
    if (CanPerformAttack(MinibossState::Punching)) {
        candidates.push_back(MinibossState::Punching);
        candidates.push_back(MinibossState::Punching);
    }
    if (CanPerformAttack(MinibossState::Raining)) candidates.push_back(MinibossState::Raining);
    if (CanPerformAttack(MinibossState::AOE)) candidates.push_back(MinibossState::AOE);
    ChangeState(candidates.empty() ? MinibossState::Chilling : ExtensionFunctions::Random(candidates));
}

bool Miniboss::CanPerformAttack(MinibossState attack) {
    switch (attack) {
        case MinibossState::Raining:
        case MinibossState::AOE:
            return true;
        case MinibossState::Punching:
            return PlayerInPunchZone();
        default:
            return false;
    }
}

// Compares against the tracked player alone, so another actor standing in a zone does not count.
// Besides the choice of attack, the turning routine asks this on each physics step of a punch's
// wind-up.
bool Miniboss::PlayerInPunchZone() {
    const Actor* tracked = _trackedPlayer.Get();
    if (!tracked) return false;
    const int mask = engine::LayerMask::GetMask(kPunchZoneLayer);
    for (const engine::Ref<engine::BoxCollider>& zone : _punchZones) {
        const engine::BoxCollider* box = zone.Get();
        if (!box) continue;
        ExtensionFunctions::OverlapBox(*box, _zoneHits, mask);
        for (const engine::Collider* collider : _zoneHits)
            if (collider && collider->gameObject().GetComponent<Actor>() == tracked) return true;
    }
    return false;
}

// ---- the punch -----------------------------------------------------------------------------------

engine::Routine Miniboss::State_Punching() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Attack");
    _startPunchWindupEvent.Invoke();
    _windingUpPunch = true;
    // Lives as long as the whole punch, so a target is hurt once even though a cast is made on
    // every step of the window.
    std::vector<engine::Ref<HitboxRoot>> hitRoots;
    bool swung = false;
    float t = 0;
    for (;;) {
        if (engine::TimeReached(t, 1)) {
            ChangeState(MinibossState::Chilling);
            co_return;
        }
        const float elapsed = t * kPunchSeconds;
        // Once the wind-up is over the turning routine stops updating its aim, which lets a player
        // step out of the punch's line.
        if (engine::TimeExceeds(elapsed, kPunchWindupSeconds)) _windingUpPunch = false;
        if (ExtensionFunctions::InRange({kPunchWindowStart, kPunchWindowEnd}, elapsed)) {
            // The voice's punch sound goes with the swing itself, once per punch.
            if (!swung) {
                swung = true;
                _startPunchAttackEvent.Invoke();
            }
            PunchCast(hitRoots, elapsed);
        }
        t += engine::Time::fixedDeltaTime() / kPunchSeconds;
        co_await engine::WaitFixedStep{};
    }
}

void Miniboss::PunchCast(std::vector<engine::Ref<HitboxRoot>>& hitRoots, float elapsedSeconds) {
    const engine::GameObject* source = _punchCheckSource.Get();
    if (!source) return;
    const engine::Transform& from = source->transform();
    const engine::Vector3 direction = from.forward();
    // The authored curve gives a time for each distance; its inverse gives the reach at this
    // moment, so the cast follows the arm as it extends.
    const float distance = _inversePunchDistanceCurve.Evaluate(elapsedSeconds);
    engine::RaycastHit hit;
    if (!engine::Physics::BoxCast(from.position(), {_punchSize.x, _punchSize.y, kPunchBoxDepth}, direction,
                                  hit, from.rotation(), distance, engine::LayerMask::GetMask(kPunchLayer)))
        return;
    HitboxCollider* hitbox =
        hit.collider ? hit.collider->gameObject().GetComponent<HitboxCollider>() : nullptr;
    HitboxRoot* root = hitbox ? hitbox->root() : nullptr;
    if (!root) return;
    // Compared by root and not by collider, so two hitboxes of one body count as one target. One
    // cast reports one collider, so a target already struck ends this step without a look behind
    // it.
    if (std::any_of(hitRoots.begin(), hitRoots.end(),
                    [root](const engine::Ref<HitboxRoot>& done) { return done.Get() == root; }))
        return;
    _punchCameraShakeTrigger.Trigger(true);
    DamageInfo damage;
    damage.amount = kPunchDamage;
    damage.force = direction * kPunchForce;
    hitbox->Hit(damage);
    hitRoots.emplace_back(root);
}

// ---- rain and the area strike --------------------------------------------------------------------

engine::Vector3 Miniboss::RainAimPoint() const {
    engine::Vector3 aim{0, 0, 0};
    const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
    if (!players.empty()) {
        // An entry whose player has gone aims at the origin, as having no player does.
        if (const Actor* player = ExtensionFunctions::Random(players).Get())
            aim = player->transform().position();
    }
    aim.x += engine::Random::Range(-kRainScatter, kRainScatter);
    aim.z += engine::Random::Range(-kRainScatter, kRainScatter);
    return aim;
}

engine::Routine Miniboss::State_Raining() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Roar");
    _startRainAttackEvent.Invoke();
    co_await engine::WaitSeconds{kRoarWindupSeconds};
    // The ring and the rain share one aim point, so the warning marks the spot beneath the drop. A
    // missing template skips only its own part and keeps the rhythm. The gap follows the last drop
    // too, so the state lasts the wind-up plus kRainDrops gaps.
    for (int drop = 0; drop < kRainDrops; ++drop) {
        const engine::Vector3 aim = RainAimPoint();
        if (const engine::Prefab* ring = _earlyWarningPrefab.Get())
            MorvaneFight_EarlyWarningRing::Place(*ring, aim, "Miniboss on \"" + gameObject().name() + "\"");
        if (const engine::Prefab* rain = _rainPrefab.Get()) {
            engine::GameObject* parent = _instanceParent.Get();
            engine::Instantiate(*rain, aim + engine::Vector3(0, kRainHeight, 0),
                                engine::math::Euler(90, 0, 0), parent ? &parent->transform() : nullptr);
        }
        co_await engine::WaitSeconds{kRainDropGapSeconds};
    }
    ChangeState(MinibossState::Chilling);
}

// Without a template the roar and both waits still play, so the state keeps its length. Without a
// spawn object the strike appears at the boss himself.
engine::Routine Miniboss::State_AOE() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Roar");
    _startRoarWindupEvent.Invoke();
    co_await engine::WaitSeconds{kRoarWindupSeconds};
    _startRoarAttackEvent.Invoke();
    const engine::Prefab* prefab = _aoePrefab.Get();
    const engine::GameObject* at = _aoeSpawnPosition.Get();
    if (prefab) {
        engine::GameObject* parent = _instanceParent.Get();
        engine::GameObject* strike =
            engine::Instantiate(*prefab, at ? at->transform().position() : transform().position(),
                                engine::math::Identity(), parent ? &parent->transform() : nullptr);
        if (Attack* attack = strike ? strike->GetComponent<Attack>() : nullptr)
            attack->PlayAttack(nullptr);
        else
            engine::Log::Error("Miniboss on \"{}\": its area strike template \"{}\" has no Attack to play.",
                               gameObject().name(), prefab->name());
    }
    co_await engine::WaitSeconds{kAoeSeconds};
    ChangeState(MinibossState::Chilling);
}

// ---- flinch and death ----------------------------------------------------------------------------

engine::Routine Miniboss::State_GetHit() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("GetHit");
    GameEventManager::ExecuteTriggerList(_triggersOnGetHit);
    co_await engine::WaitSeconds{kGetHitSeconds};
    ChangeState(MinibossState::Chilling);
}

// Runs beside the states, so a state change does not stop it. Breaking the last crystal in the
// middle of an attack lets that attack finish first, since death is only started from Chilling. An
// empty crystal list counts as all broken and kills him at his first chill.
engine::Routine Miniboss::CheckCrystalsRoutine() {
    for (;;) {
        if (_currentState == MinibossState::Chilling) {
            // A crystal whose object has gone can no longer be broken, so it stands in no one's way.
            const bool standing = std::any_of(_crystals.begin(), _crystals.end(), [](const auto& crystal) {
                const RewardCrystal* c = crystal.Get();
                return c && !c->broken();
            });
            if (!standing) {
                ChangeState(MinibossState::Dead);
                co_return;
            }
        }
        co_await engine::NextFrame{};
    }
}

// Plays the death in two parts: the big body shrinks away, then the little one is fought until its
// object is gone. No state change follows, so he stays in Dead and the turning routine leaves him
// alone.
engine::Routine Miniboss::State_Dead() {
    co_await engine::WaitSeconds{0.5f};
    GameEventManager::ExecuteTriggerList(_triggersOnKillBigGuy);
    co_await engine::WaitSeconds{0.1f};
    if (engine::GameObject* rotator = _yawRotator.Get())
        rotator->transform().SetLocalRotation(engine::math::Identity());
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger("Roar");
    float s = 0;
    // Both bodies read the same curve value but scale within their own ranges, so they change in
    // step.
    while (!engine::TimeExceeds(s, 1)) {
        _punchCameraShakeTrigger.Trigger(true);
        const float shrink = _shrinkCurve.Evaluate(s);
        if (engine::GameObject* body = _shrinkObject.Get()) {
            const float scale = ExtensionFunctions::Lerp(_shrinkRange, shrink);
            body->transform().SetLocalScale({scale, scale, scale});
        }
        if (engine::GameObject* little = _littleGuy.Get()) {
            const float scale = ExtensionFunctions::Lerp(_shrinkRangeLittleGuy, shrink);
            little->transform().SetLocalScale({scale, scale, scale});
        }
        s += engine::Time::deltaTime() / kShrinkSeconds;
        co_await engine::NextFrame{};
    }
    GameEventManager::ExecuteTriggerList(_triggersOnStartLittleGuy);
    while (_littleGuy) co_await engine::NextFrame{};
    co_await engine::WaitSeconds{0.5f};
    // Released before the final triggers run, so whatever they start already finds this boss out
    // of the holder set.
    ReleaseAggro();
    GameEventManager::ExecuteTriggerList(_triggersOnKillLittleGuy);
}

// ---- facing the player ---------------------------------------------------------------------------

engine::Routine Miniboss::TrackingRoutine() {
    for (;;) {
        // The wait stands at the top so that each continue below still yields; otherwise the loop
        // would spin without end inside one step.
        co_await engine::WaitFixedStep{};
        if (_currentState != MinibossState::Chilling && _currentState != MinibossState::Punching) continue;
        const std::vector<engine::Ref<Actor>>& players = Actor_Player::players();
        // Follows the first player in the list. When the list is empty the previous one is kept
        // for as long as his object exists.
        if (!players.empty()) _trackedPlayer = players.front();
        const Actor* player = _trackedPlayer.Get();
        engine::GameObject* rotator = _yawRotator.Get();
        if (!player || !rotator) continue;
        const engine::Vector3 to = player->transform().position() - rotator->transform().position();
        // While chilling the aim follows the player constantly; in a punch only during the wind-up
        // and only while he is in a zone. Otherwise the last aim stays, and the smoothing below
        // still finishes the turn towards it.
        if (_currentState == MinibossState::Chilling || (_windingUpPunch && PlayerInPunchZone()))
            _targetYawRotation = std::atan2(to.x, to.z) * engine::math::kRad2Deg;
        // Turns the short way round, so going from 350 to 10 degrees covers 20 and not 340. The
        // velocity field carries the turning speed from one step to the next and must not be reset
        // in between.
        _currentYawRotation = engine::math::SmoothDampAngle(
            _currentYawRotation, _targetYawRotation, _yawRotationVelocity, kTrackingSmoothTime,
            engine::Physics::kInfinity, engine::Time::fixedDeltaTime());
        rotator->transform().SetLocalRotation(engine::math::YawRotation(_currentYawRotation));
    }
}
