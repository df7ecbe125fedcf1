/*
 * Drives the final boss through three states that replace one another: standing, travelling to a
 * point and attacking. The current stage steers them: standing ends by asking it whether to stand
 * again or to move or attack, and a finished travel asks it whether to stand or attack. Outside
 * callers change the stage or order a travel, and both go through the same state change as his own
 * decisions. The move speed is shared state: it is written before a travel is entered and read
 * when the travel begins.
 */
#include "combat/bosses/actor_enemy_ai_morvane.h"

#include <cmath>

#include <fmt/format.h>

#include "combat/attacks/actor_attack.h"
#include "combat/bosses/actor_movement_morvane.h"
#include "engine/core/random.h"
#include "engine/physics/character_controller.h"
#include "engine/runtime/time.h"
#include "foundation/utility/extension_functions.h"
#include "player/actor/actor.h"

using Corvo::Common::Utility::ExtensionFunctions;

namespace {

// Travels no longer than this are skipped, because the velocity is found by dividing by the
// distance.
constexpr float kNearlyZero = 0.00001f;

std::string PointText(const engine::Vector3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

}  // namespace

// The health component asks this too, so the answer decides both whether he fights and whether he
// can be hurt. A new stage counts as a fight stage until it is added here; Stage0_Debug is one as
// well.
bool Actor_EnemyAI_Morvane::IsIdleStage(MorvaneStage stage) {
    return stage == MorvaneStage::Stage1_Traversal || stage == MorvaneStage::Stage2_InShield ||
           stage == MorvaneStage::Stage3_Stairs;
}

const char* Actor_EnemyAI_Morvane::StageName(MorvaneStage stage) {
    switch (stage) {
        case MorvaneStage::Stage0_Debug:
            return "Stage0_Debug";
        case MorvaneStage::Stage1_Traversal:
            return "Stage1_Traversal";
        case MorvaneStage::Stage1_Fight:
            return "Stage1_Fight";
        case MorvaneStage::Stage2_InShield:
            return "Stage2_InShield";
        case MorvaneStage::Stage2_Fight:
            return "Stage2_Fight";
        case MorvaneStage::Stage3_Stairs:
            return "Stage3_Stairs";
        case MorvaneStage::Stage3_Fight_A:
            return "Stage3_Fight_A";
        case MorvaneStage::Stage3_Fight_B:
            return "Stage3_Fight_B";
        case MorvaneStage::Stage3_Fight_C:
            return "Stage3_Fight_C";
    }
    // Reached only by a value outside the enumeration, so log lines still get some text.
    return "?";
}

// Replaces the stage's whole list instead of adding to it. The cases must match those in
// AttacksOf, or a stored list would never be picked from.
void Actor_EnemyAI_Morvane::SetAttacks(MorvaneStage stage, AttackList attacks) {
    switch (stage) {
        case MorvaneStage::Stage0_Debug:
            _debugAttacks = std::move(attacks);
            return;
        case MorvaneStage::Stage1_Fight:
            _stage1Attacks = std::move(attacks);
            return;
        case MorvaneStage::Stage2_Fight:
            _stage2Attacks = std::move(attacks);
            return;
        case MorvaneStage::Stage3_Fight_A:
            _stage3aAttacks = std::move(attacks);
            return;
        case MorvaneStage::Stage3_Fight_B:
            _stage3bAttacks = std::move(attacks);
            return;
        case MorvaneStage::Stage3_Fight_C:
            _stage3cAttacks = std::move(attacks);
            return;
        default:
            engine::Log::Error(
                "Actor_EnemyAI_Morvane: the idle stage {} plays no attacks; the list is dropped.",
                StageName(stage));
    }
}

// ---- behaviour calls -----------------------------------------------------------------------------

void Actor_EnemyAI_Morvane::AssignActorReferences(Actor* newActor) {
    Actor_EnemyAI_Base::AssignActorReferences(newActor);
    _movementMorvane = GetBehaviour<Actor_Movement_Morvane>();
}

// The stage is set before standing begins, so a stage chosen earlier does not survive this call.
// The speed is filled in here because random moves use it without setting it themselves.
void Actor_EnemyAI_Morvane::InitializeBehaviour(Actor* newActor) {
    Actor_EnemyAI_Base::InitializeBehaviour(newActor);
    _stage = MorvaneStage::Stage1_Traversal;
    _moveSpeedOverride = runSpeed();
    EnterChilling();
}

// ---- commands ------------------------------------------------------------------------------------

void Actor_EnemyAI_Morvane::SetStage(MorvaneStage newStage) {
    _stage = newStage;
    EnterChilling();
}

void Actor_EnemyAI_Morvane::MoveToPoint(const engine::Vector3& point, Action action) {
    MoveToPoint(point, std::move(action), runSpeed());
}

void Actor_EnemyAI_Morvane::MoveToPoint(const engine::Vector3& point, Action action, float speed) {
    engine::Log::Message("Moving To Point: {} Action: {}", PointText(point), action.name);
    // Must come before the state change, because the travel reads the speed from this field and
    // not from a parameter.
    _moveSpeedOverride = speed;
    EnterMovingToPoint(point, std::move(action));
}

// ---- choices -------------------------------------------------------------------------------------

const Actor_EnemyAI_Morvane::AttackList* Actor_EnemyAI_Morvane::AttacksOf(MorvaneStage stage) const {
    switch (stage) {
        case MorvaneStage::Stage0_Debug:
            return &_debugAttacks;
        case MorvaneStage::Stage1_Fight:
            return &_stage1Attacks;
        case MorvaneStage::Stage2_Fight:
            return &_stage2Attacks;
        case MorvaneStage::Stage3_Fight_A:
            return &_stage3aAttacks;
        case MorvaneStage::Stage3_Fight_B:
            return &_stage3bAttacks;
        case MorvaneStage::Stage3_Fight_C:
            return &_stage3cAttacks;
        default:
            return nullptr;
    }
}

// Returns null for an idle stage, for an empty list and for an entry whose template has gone;
// State_Attacking treats all three alike and goes back to standing.
const engine::Prefab* Actor_EnemyAI_Morvane::ChooseAttack() {
    const AttackList* list = AttacksOf(_stage);
    if (list == nullptr) return nullptr;
    if (list->empty()) {
        // Picking from an empty list is no choice at all: he stands and decides again.
        _noAttacks.Error(
            "Actor_EnemyAI_Morvane on \"{}\": the fight stage {} has no attacks; he only "
            "stands and runs. Give the stage its attack list.",
            gameObject().name(), StageName(_stage));
        return nullptr;
    }
    // Arms the report again, so a later stage with an empty list is reported too.
    _noAttacks.Reset();
    // The upper bound is the list's size, which Range leaves out for whole numbers: three attacks
    // give the indices 0, 1 and 2.
    return (*list)[engine::Random::Range(0, static_cast<int>(list->size()))].Get();
}

// Falling back to his own position makes the travel zero units long, so State_MovingToPoint skips
// the run and goes straight on to facing the target.
engine::Vector3 Actor_EnemyAI_Morvane::ChooseTargetPoint() {
    const engine::Vector3 own = actor() ? actor()->transform().position() : transform().position();
    if (_points.empty()) return own;
    const engine::GameObject* point =
        _points[engine::Random::Range(0, static_cast<int>(_points.size()))].Get();
    return point ? point->transform().position() : own;
}

// ---- states --------------------------------------------------------------------------------------

engine::Routine Actor_EnemyAI_Morvane::State_Chilling() {
    // The rotation is set again each frame, so he keeps turning with a target that moves during
    // the second.
    for (float timer = 0; timer < kChillSeconds; timer += engine::Time::deltaTime()) {
        SetTargetRotation(angleToTarget());
        StopMoving();
        co_await engine::NextFrame{};
    }
    if (IsIdleStage(_stage)) {
        // Re-entering the state makes an idle stage a one-second loop that lasts until a command
        // ends it.
        EnterChilling();
    } else if (engine::Random::Value() < kMoveChance) {
        EnterMovingToPoint(ChooseTargetPoint(), {});
    } else {
        EnterAttacking();
    }
}

// The point and the action are taken by value because the routine outlives the call that made it;
// a reference could dangle after the first wait.
engine::Routine Actor_EnemyAI_Morvane::State_MovingToPoint(engine::Vector3 point, Action action) {
    const Actor* self = actor();
    const engine::Vector3 start = self ? self->transform().position() : transform().position();
    const float distance = glm::length(point - start);
    const engine::Vector3 offset = point - start;
    SetTargetRotation(ExtensionFunctions::AngleInDegrees(ExtensionFunctions::XZ(offset)));
    // A zero, negative, infinite or NaN speed would give a travel that never ends or has no usable
    // direction, so it is caught before the loop.
    if (!(std::isfinite(_moveSpeedOverride) && _moveSpeedOverride > 0)) {
        _badSpeed.Error(
            "Actor_EnemyAI_Morvane on \"{}\": the move speed {} must be positive; he is placed on "
            "the point at once.",
            gameObject().name(), _moveSpeedOverride);
    } else if (distance > kNearlyZero) {
        // The travel lasts distance / speed game seconds, whatever the smoothed movement covers.
        const engine::Vector3 velocity = offset / distance * _moveSpeedOverride;
        // f is the share of the travel time used up. Ten units at speed 5 add deltaTime / 10 * 5
        // per frame, so f reaches 1 after 2 seconds.
        for (float f = 0; f < 1; f += engine::Time::deltaTime() / distance * _moveSpeedOverride) {
            SetTargetMoveDirection(velocity);
            co_await engine::NextFrame{};
        }
    }
    // The loop counts time, not ground covered, so he may stop short of the point or past it; the
    // teleport removes that difference. Without a mover or a controller he stays where the run
    // left him.
    if (Actor_Movement_Morvane* mover = _movementMorvane.Get()) {
        if (engine::CharacterController* controller = mover->characterController())
            ExtensionFunctions::Teleport(*controller, point);
    }
    _moveSpeedOverride = runSpeed();
    for (float f = 0; f < 1; f += engine::Time::deltaTime() * (1 / kArrivalFaceSeconds)) {
        SetTargetRotation(angleToTarget());
        StopMoving();
        co_await engine::NextFrame{};
    }
    // The action runs before the stage is read, so a stage it changes already counts in the choice
    // below.
    if (action) action.run();
    if (IsIdleStage(_stage))
        EnterChilling();
    else
        EnterAttacking();
}

engine::Routine Actor_EnemyAI_Morvane::State_Attacking() {
    const engine::Prefab* chosen = ChooseAttack();
    // Going through the standing state puts a second between tries, so a stage without attacks
    // does not spin from state to state.
    if (chosen == nullptr) {
        EnterChilling();
        co_return;
    }
    StopMoving();
    Actor_Attack* runner = attackRunner();
    if (runner) runner->TryAttack(chosen);
    co_await engine::NextFrame{};
    // The wait can span many frames, so the runner is held through a Ref: if it is destroyed
    // meanwhile, or was null to begin with, the condition turns false and the wait ends.
    engine::Ref<Actor_Attack> held = runner;
    engine::WaitWhile playing{[held] { return held && held->attacking(); }};
    co_await std::move(playing);
    EnterChilling();
}
