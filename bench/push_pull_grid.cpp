// A frame of a 6 x 6 push-and-pull board with 8 crates being pushed, against the same arithmetic and
// queries made bare.
//
//   BM_BoardFrame:       engine::Runtime::Step of the board: every crate at rest is pushed one cell on
//                        (TryMove: the bounds and occupancy checks), turning back where it is refused;
//                        the 8 crates' glides (timer, motion curve, placement, colour), two goals'
//                        checks and the finish volume's box overlap; the physics step syncs the moved
//                        crates. allocs_per_frame counts heap allocations.
//   BM_BareBoard:        the same pushes, glides and goal checks on plain arrays (the curve evaluated
//                        the same way, cells placed through the board's matrix), and raw Bullet for
//                        the physics: the 8 crates' poses and boxes updated and one box contact test.
//   BM_GrabPointTests:   CanGrabPoint at each of the 4 grab points of all 8 crates, from one metre
//                        outside it (what a hero's hover search asks of the crates in reach).
//   BM_BareGrabRays:     the raw Bullet rays of those tests: an all-hits ray from inside the crate and
//                        a closest-hit line from the hero's chest, 32 of each.
// Ratios that count: BM_BoardFrame / BM_BareBoard and BM_GrabPointTests / BM_BareGrabRays.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "content/puzzles/push_pull_board.h"
#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "player/traversal/push_pull_box.h"
#include "player/traversal/push_pull_grid.h"
#include "support/allocation_counter.h"

namespace {

using engine::Vector2Int;
using engine::Vector3;
using MoveType = PushPullBox::MoveType;

constexpr float kFrame = 0.02f;
constexpr float kMoveLength = 0.3f;  // seconds: a new push every 15 frames or so
constexpr int kCrates = 8;
constexpr float kCrateHalf = veyran::content::kCrateSize / 2;
constexpr float kOutside = 1;  // metres: where the hero stands, past a grab point
constexpr float kChest = 1;    // metres above his feet

// Two crates in each of four rows, all pushed along x, so that they meet, turn back and meet the
// edges; the goals wait on cells the crates pass.
const std::array<Vector2Int, kCrates> kStarts = {
    {{0, 0}, {3, 0}, {1, 1}, {4, 1}, {0, 3}, {5, 3}, {2, 4}, {5, 5}}};

veyran::content::PushPullBoardOptions BoardOptions() {
    veyran::content::PushPullBoardOptions options;
    options.position = {3, 0, -4};
    options.yaw = 30;
    options.size = {6, 6};
    for (int i = 0; i < kCrates; ++i)
        options.crates.push_back({"Crate", kStarts[static_cast<size_t>(i)], {}, kMoveLength});
    options.goals = {{{5, 0}, 0, {}}, {{0, 4}, 6, {}}};
    options.finish = veyran::content::PushPuzzleFinishOptions{{2, 3}, {}};
    return options;
}

struct Board {
    Board() {
        board = veyran::content::BuildPushPullBoard(BoardOptions());
        directions.fill({1, 0});
        runtime->StepFrames(1, kFrame);  // the board's start: every crate on its cell
        for (PushPullBox* crate : board.crates)
            if (!crate->parentGrid()) std::abort();
    }
    void Push() {
        for (size_t i = 0; i < board.crates.size(); ++i) {
            PushPullBox* crate = board.crates[i];
            if (crate->moving()) continue;
            if (!crate->TryMove(directions[i], MoveType::Push)) directions[i] = -directions[i];
        }
    }

    engine::LogCapture quiet;
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    veyran::content::PushPullBoard board;
    std::array<Vector2Int, kCrates> directions{};
};

void BM_BoardFrame(benchmark::State& state) {
    Board board;
    for (int i = 0; i < 200; ++i) {  // every crate's colour written once, the board well stirred
        board.Push();
        board.runtime->Step(kFrame);
    }
    long allocations = 0;
    long moves = 0;
    {
        const veyran::testing::AllocationCounter counter;
        for (auto _ : state) {
            board.Push();
            board.runtime->Step(kFrame);
        }
        allocations = counter.count();
    }
    for (PushPullBox* crate : board.board.crates) moves += crate->moving() ? 1 : 0;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["gliding_at_end"] = benchmark::Counter(static_cast<double>(moves));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardFrame);

// ---- bare ---------------------------------------------------------------------------------------

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

struct AnyContact final : btCollisionWorld::ContactResultCallback {
    int found = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++found;
        return 0;
    }
};

struct RawWorld {
    RawWorld()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration),
          crateShape(Bt(Vector3(kCrateHalf))) {}
    btCollisionObject* Add(btCollisionShape& shape, const Vector3& at) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* object = objects.back().get();
        object->setCollisionShape(&shape);
        object->getWorldTransform().setOrigin(Bt(at));
        world.addCollisionObject(object);
        return object;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape crateShape;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

// The board's data on plain arrays, the crates' bodies in a raw Bullet world.
struct BareBoard {
    BareBoard() : finishShape(btVector3(0.25f, 1, 0.25f)) {
        const veyran::content::PushPullBoardOptions options = BoardOptions();
        curve = options.motionCurve;
        cellToWorld = glm::translate(glm::mat4(1), options.position) *
                      glm::mat4_cast(engine::math::YawRotation(options.yaw));
        for (int i = 0; i < kCrates; ++i) {
            Crate& crate = crates[static_cast<size_t>(i)];
            crate.previous = crate.current = kStarts[static_cast<size_t>(i)];
            crate.body = raw.Add(raw.crateShape, Cell(crate.current));
        }
        goals = {{{{5, 0}, 0}, {{0, 4}, 6}}};
        finish.setCollisionShape(&finishShape);
        finish.getWorldTransform().setOrigin(Bt(Cell({2, 3})));
    }
    Vector3 Cell(Vector2Int cell) const {
        return Vector3(cellToWorld *
                       glm::vec4(2.0f * static_cast<float>(cell.x), 0, 2.0f * static_cast<float>(cell.y), 1));
    }
    bool Taken(Vector2Int cell) const {
        for (const Crate& crate : crates)
            if (crate.current == cell) return true;
        return false;
    }
    void Frame() {
        for (Crate& crate : crates) {
            if (crate.timer < 1) continue;
            const Vector2Int target = crate.current + crate.direction;
            if (target.x < 0 || target.y < 0 || target.x >= 6 || target.y >= 6 || Taken(target)) {
                crate.direction = -crate.direction;
                continue;
            }
            crate.previous = crate.current;
            crate.current = target;
            crate.timer = 0;
        }
        for (Crate& crate : crates) {
            crate.timer = engine::math::MoveTowards(crate.timer, 10, kFrame / kMoveLength);
            const float blend = engine::math::Clamp01(curve.Evaluate(crate.timer));
            crate.position = glm::mix(Cell(crate.previous), Cell(crate.current), blend);
            crate.color = engine::Color(1, 1, 1, 1);
            crate.body->getWorldTransform().setOrigin(Bt(crate.position));
            raw.world.updateSingleAabb(crate.body);
        }
        for (Goal& goal : goals)
            if (!goal.fired && crates[static_cast<size_t>(goal.crate)].current == goal.cell)
                goal.fired = true;
        contact.found = 0;
        raw.world.contactTest(&finish, contact);
        benchmark::DoNotOptimize(contact.found);
        benchmark::DoNotOptimize(crates.data());
    }

    struct Crate {
        Vector2Int previous{0, 0}, current{0, 0}, direction{1, 0};
        float timer = 10;
        Vector3 position{0, 0, 0};
        engine::Color color{1, 1, 1, 1};
        btCollisionObject* body = nullptr;
    };
    struct Goal {
        Vector2Int cell;
        int crate;
        bool fired = false;
    };
    RawWorld raw;
    engine::AnimationCurve curve;
    glm::mat4 cellToWorld{1};
    std::array<Crate, kCrates> crates{};
    std::array<Goal, 2> goals{};
    btBoxShape finishShape;
    btCollisionObject finish;
    AnyContact contact;
};

void BM_BareBoard(benchmark::State& state) {
    BareBoard bare;
    for (int i = 0; i < 200; ++i) bare.Frame();
    for (auto _ : state) bare.Frame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareBoard);

// ---- grab points --------------------------------------------------------------------------------

void BM_GrabPointTests(benchmark::State& state) {
    Board board;
    std::vector<std::pair<PushPullBox*, engine::Transform*>> points;
    std::vector<Vector3> heroes;
    for (PushPullBox* crate : board.board.crates)
        for (const engine::Ref<engine::GameObject>& point : crate->grabPoints()) {
            points.emplace_back(crate, &point->transform());
            const Vector3 out = point->transform().position() - crate->transform().position();
            heroes.push_back(point->transform().position() + glm::normalize(out) * kOutside);
        }
    int allowed = 0;
    for (auto _ : state) {
        allowed = 0;
        for (size_t i = 0; i < points.size(); ++i)
            allowed += points[i].first->CanGrabPoint(*points[i].second, heroes[i]);
        benchmark::DoNotOptimize(allowed);
    }
    state.counters["allowed"] = benchmark::Counter(static_cast<double>(allowed));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_GrabPointTests);

void BM_BareGrabRays(benchmark::State& state) {
    BareBoard bare;
    struct Probe {
        btVector3 rayFrom, rayTo, lineFrom, lineTo;
    };
    std::vector<Probe> probes;
    const Vector3 sides[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    const engine::Quaternion turn = engine::math::YawRotation(BoardOptions().yaw);
    for (const BareBoard::Crate& crate : bare.crates)
        for (const Vector3& side : sides) {
            const Vector3 u = turn * side;
            const Vector3 at = bare.Cell(crate.current);
            const Vector3 grab = at + u * veyran::content::kGrabPointOffset;
            probes.push_back({Bt(at + Vector3(0, 0.25f, 0)),
                              Bt(at + Vector3(0, 0.25f, 0) + u * (veyran::content::kGrabPointOffset + 0.25f)),
                              Bt(grab + u * kOutside + Vector3(0, kChest, 0)), Bt(grab + 0.25f * u)});
        }
    btCollisionWorld::AllHitsRayResultCallback all(btVector3(0, 0, 0), btVector3(0, 0, 0));
    int allowed = 0;
    for (auto _ : state) {
        allowed = 0;
        for (const Probe& p : probes) {
            all.m_rayFromWorld = p.rayFrom;
            all.m_rayToWorld = p.rayTo;
            all.m_closestHitFraction = 1;
            all.m_collisionObject = nullptr;
            all.m_collisionObjects.resize(0);
            all.m_hitFractions.resize(0);
            all.m_hitNormalWorld.resize(0);
            all.m_hitPointWorld.resize(0);
            bare.raw.world.rayTest(p.rayFrom, p.rayTo, all);
            btCollisionWorld::ClosestRayResultCallback line(p.lineFrom, p.lineTo);
            bare.raw.world.rayTest(p.lineFrom, p.lineTo, line);
            allowed += (all.m_collisionObjects.size() == 0 && !line.hasHit()) ? 1 : 0;
        }
        benchmark::DoNotOptimize(allowed);
    }
    state.counters["allowed"] = benchmark::Counter(static_cast<double>(allowed));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_BareGrabRays);

}  // namespace

BENCHMARK_MAIN();
