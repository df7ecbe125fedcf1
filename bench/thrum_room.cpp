// A frame of a rhythm puzzle room with every beat-driven piece on the beat, against the same
// per-piece updates made bare.
//
//   BM_RoomFrame:  engine::Runtime::Step of a room at 3000 beats per minute, so that every 0.02 s frame
//                  raises a beat: 8 trance tiles (collider and glow switched by their patterns), 4 pulse
//                  speakers firing one pulse in 16 beats (each pulse flying and overlapping its box on
//                  "Ground"), 2 ring spawners sending a ring one beat in 32 (each ring placing 24 line
//                  points and 12 capsules), a light pulsing every two beats and a cart pushed to and fro
//                  by one edge (two box casts a frame). The pieces' own allocations when they create a
//                  pulse or a ring are counted in allocs_per_frame.
//   BM_BareRoom:   the same patterns, flights, ring geometry, light phase and cart casts on plain arrays,
//                  with raw Bullet for the pulses' box contacts and the cart's two sweeps.
// Ratio that counts: BM_RoomFrame / BM_BareRoom.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "story/activities/thrum_funky_lights.h"
#include "story/activities/thrum_pulses.h"
#include "story/activities/thrum_push_cart.h"
#include "story/activities/thrum_puzzle.h"
#include "story/activities/thrum_tiles.h"
#include "support/allocation_counter.h"

namespace {

using engine::Vector3;

constexpr float kFrame = 0.02f;
// One beat lasts 60 / 3000 = 0.02 s, which is kFrame. BareRoom::Frame adds one beat per call
// without looking at this value, so changing either constant alone puts the two rooms on different
// beats.
constexpr float kBpm = 3000;  // a beat a frame
constexpr int kTiles = 8;
constexpr int kSpeakers = 4;
constexpr int kSpawners = 2;
constexpr int kLinePoints = 24;
constexpr int kRingColliders = 12;
constexpr float kPulseSpeed = 5;
constexpr float kRingGrow = 3;
constexpr float kRingMax = 2.5f;
// At 1.5 m/s a frame moves the cart 0.03 m, so one way is 100 frames or 3 m, and a full cycle of
// 200 frames brings it back to where it began.
constexpr int kCartSwing = 100;  // frames each way

// Builds a pattern of n slots with only slot 0 set. n must be at least 1, since slot 0 is written
// unconditionally.
std::vector<bool> OneIn(int n) {
    std::vector<bool> pattern(static_cast<size_t>(n), false);
    pattern[0] = true;
    return pattern;
}

// Takes the full size of the box, while the Bullet shapes in BareRoom take half extents: the
// wall's {40, 2, 1} here is (20, 1, 0.5) there.
engine::GameObject* Solid(const char* name, const Vector3& at, const Vector3& size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->SetLayer(engine::LayerMask::NameToLayer("Ground"));
    object->transform().SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
}

// Builds the stage through the engine. Positions, patterns, speeds and curves are repeated as
// plain numbers in BareRoom, so a change to one has to be made in the other for the ratio to keep
// its meaning.
struct Room {
    Room() {
        Solid("Far Wall", {0, 1, 20}, {40, 2, 1});
        pulse = engine::Assets::Create<engine::Prefab>("Pulse", [](engine::GameObject& root) {
            root.SetLayer(engine::LayerMask::NameToLayer("Trigger"));
            auto* box = root.AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            // BareRoom's pulseShape is half of this on each axis: (0.5, 0.5, 0.2).
            box->SetSize({1, 1, 0.4f});
            auto* trance = root.AddComponent<Thrum_TrancePulse>();
            trance->SetBoxCollider(box);
            trance->SetMoveSpeed(kPulseSpeed);
        });
        ring = engine::Assets::Create<engine::Prefab>("Ring", [](engine::GameObject& root) {
            engine::GameObject* colliders = engine::GameObject::Create("Ring Colliders");
            colliders->transform().SetParent(&root.transform(), false);
            auto* pulseRing = root.AddComponent<Thrum_PulseRing>();
            pulseRing->SetLine(root.AddComponent<engine::LineRenderer>(), kLinePoints);
            pulseRing->SetColliders(&colliders->transform(), kRingColliders);
            // The 0.6 line width and the curve falling from 1 to 0.2 are used again in BareRoom's
            // ring.width.
            pulseRing->SetShape(kRingMax, 0.6f, kRingGrow, engine::AnimationCurve::Linear(0, 1, 1, 0.2f));
        });
        room = engine::GameObject::Create("Room")->AddComponent<ThrumPuzzle>();
        room->SetBpm(kBpm);
        runtime->StepFrames(1, kFrame);  // the room is current before the pieces wake
        for (int i = 0; i < kTiles; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Tile");
            object->transform().SetPosition({-8 + 2.0f * static_cast<float>(i), 0, -6});
            auto* box = object->AddComponent<engine::BoxCollider>();
            box->SetIsTrigger(true);
            auto* tile = object->AddComponent<Thrum_TranceTile>();
            tile->SetCollider(box);
            tile->SetBeatActiveObject(engine::GameObject::Create("Glow"));
            // Tile 0 gets on, on, off, on and tile 1 gets off, on, off, off. At a beat a frame the
            // pattern repeats every four frames, so the tiles keep switching throughout the
            // timing.
            tile->SetActiveBeats({i % 2 == 0, true, false, i % 3 == 0});
        }
        for (int i = 0; i < kSpeakers; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Speaker");
            object->transform().SetPosition({-6 + 4.0f * static_cast<float>(i), 0, -10});
            engine::GameObject* mouth = engine::GameObject::Create("Mouth");
            // The mouth is not parented to the speaker, so this is its own world position.
            // BareRoom starts its pulses at the same points, x = -6, -2, 2 and 6 with y = 1 and z
            // = -9.
            mouth->transform().SetPosition({-6 + 4.0f * static_cast<float>(i), 1, -9});
            auto* speaker = object->AddComponent<Thrum_PulseSpeaker>();
            speaker->SetPulsePrefab(pulse);
            speaker->SetSpawnPoint(&mouth->transform());
            speaker->SetActiveBeats(OneIn(16));
        }
        for (int i = 0; i < kSpawners; ++i) {
            engine::GameObject* object = engine::GameObject::Create("Spawner");
            object->transform().SetPosition({-5 + 10.0f * static_cast<float>(i), 0, 8});
            auto* spawner = object->AddComponent<Thrum_PulseRingSpawner>();
            spawner->SetPulseRingPrefab(ring);
            spawner->SetActiveBeats(OneIn(32));
        }
        auto* lightObject = engine::GameObject::Create("Light");
        auto* lights = lightObject->AddComponent<Thrum_FunkyLights>();
        lights->SetLight(lightObject->AddComponent<engine::Light>());
        lights->SetPulse(3, engine::AnimationCurve::Linear(0, 1, 1, 0));
        lights->SetColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});

        engine::GameObject* cartObject = Solid("Cart", {0, 0.5f, 0}, {1, 1, 1});
        cart = cartObject->AddComponent<Thrum_PushCart>();
        cart->SetMoveSpeed(1.5f);
        std::vector<engine::Ref<Thrum_PushCartEdge>> edges;
        // One edge sits 1.25 m to each side of the cart along z, the second turned half round from
        // the first. The order matters: edges[0], at z = -1.25, is the one that Frame drives.
        for (const float side : {-1.0f, 1.0f}) {
            engine::GameObject* spot = engine::GameObject::Create("Edge");
            spot->transform().SetParent(&cartObject->transform(), false);
            spot->transform().SetLocalPosition({0, 0, 1.25f * side});
            spot->transform().SetLocalRotation(engine::math::YawRotation(side < 0 ? 0 : 180));
            edges.emplace_back(spot->AddComponent<Thrum_PushCartEdge>());
        }
        cart->SetPushCartEdges(edges);
        edge = edges[0].Get();
    }
    // Frames 0 to 99 of each 200 push and frames 100 to 199 pull. The request is made before the
    // step, so the step that follows already runs with it.
    void Frame() {
        if (frame++ % (2 * kCartSwing) < kCartSwing)
            edge->StartPushing();
        else
            edge->StartPulling();
        runtime->Step(kFrame);
    }

    // Declared ahead of the runtime, so it is built first and destroyed last, and is in place
    // while the runtime starts up and shuts down.
    engine::LogCapture quiet;
    // A member initialiser rather than a line in the constructor: the runtime exists before the
    // constructor body creates its first object.
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
    engine::Prefab* pulse = nullptr;
    engine::Prefab* ring = nullptr;
    ThrumPuzzle* room = nullptr;
    Thrum_PushCart* cart = nullptr;
    Thrum_PushCartEdge* edge = nullptr;
    long frame = 0;
};

void BM_RoomFrame(benchmark::State& state) {
    Room room;
    for (int i = 0; i < 600; ++i) room.Frame();  // 12 s: pulses and rings come and go at their steady count
    long allocations = 0;
    {
        // The counter lives only around the timed loop and is read before the scope ends. The
        // warm-up, the object searches below and the filling of state.counters therefore stay out
        // of the count.
        const veyran::testing::AllocationCounter counter;
        for (auto _ : state) room.Frame();
        allocations = counter.count();
    }
    // A beat still at 0 after the warm-up would mean that no piece had been driven, so the run
    // aborts instead of reporting a time for an idle room.
    if (room.room->currentBeat() == 0) std::abort();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["pulses"] =
        benchmark::Counter(static_cast<double>(engine::FindObjectsOfType<Thrum_TrancePulse>().size()));
    state.counters["rings"] =
        benchmark::Counter(static_cast<double>(engine::FindObjectsOfType<Thrum_PulseRing>().size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomFrame);

// ---- bare ---------------------------------------------------------------------------------------

btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// Counts reported contact points, not objects, and never clears itself: the caller must set found
// to 0 before each contactTest or an earlier pulse's contact would carry over.
struct AnyContact final : btCollisionWorld::ContactResultCallback {
    int found = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        ++found;
        return 0;
    }
};

// Does the room's work on plain arrays, with a Bullet world that holds just the wall and the cart.
// Frame must be called once per benchmark frame, as beat, time and cart position all advance
// inside it.
struct BareRoom {
    BareRoom()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &configuration),
          wallShape(btVector3(20, 1, 0.5f)),
          cartShape(btVector3(0.5f, 0.5f, 0.5f)),
          castShape(btVector3(0.49f, 0.49f, 0.49f)),
          pulseShape(btVector3(0.5f, 0.5f, 0.2f)) {
        wall.setCollisionShape(&wallShape);
        // Set before the wall is added, because Bullet takes the object's broadphase bounds from
        // its transform at that moment.
        wall.getWorldTransform().setOrigin(btVector3(0, 1, 20));
        world.addCollisionObject(&wall);
        cartBody.setCollisionShape(&cartShape);
        world.addCollisionObject(&cartBody);
        for (int i = 0; i < kTiles; ++i)
            tiles[static_cast<size_t>(i)].pattern = {i % 2 == 0, true, false, i % 3 == 0};
        pulses.reserve(64);
        rings.reserve(16);
        curve = engine::AnimationCurve::Linear(0, 1, 1, 0.2f);
        lightCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    }
    // Wraps the beat round the pattern: beat 5 in a pattern of four reads slot 1. The pattern must
    // not be empty and the beat must not be negative.
    static bool Active(const std::vector<bool>& pattern, int beat) {
        return pattern[static_cast<size_t>(beat) % pattern.size()];
    }
    void Frame() {
        // Advanced first, so the first frame is beat 1. Speakers then first fire on frame 16 and
        // spawners on frame 32.
        ++beat;
        time += kFrame;
        for (Tile& tile : tiles) tile.lit = Active(tile.pattern, beat);
        for (int i = 0; i < kSpeakers; ++i) {
            float& scale = scales[static_cast<size_t>(i)];
            if (beat % 16 == 0) {
                // The second value is the time of expiry, 5 s or about 250 frames ahead. With a
                // shot every 16 frames, 15 or 16 pulses per speaker are alive at once, which the
                // 64 reserved slots cover for four speakers.
                pulses.push_back({Vector3(-6 + 4.0f * static_cast<float>(i), 1, -9), time + 5});
                scale = 1.1f;
            }
            // Closes 8% of the gap to 1 each frame (4 * 0.02), starting in the frame of the shot:
            // 1.1 becomes 1.092, and about 1.026 is left when the next shot sets it back to 1.1.
            scale += (1 - scale) * std::fmin(4 * kFrame, 1);
        }
        for (int i = 0; i < kSpawners; ++i)
            if (beat % 32 == 0)
                rings.push_back({Vector3(-5 + 10.0f * static_cast<float>(i), 0, 8), 0.25f, time + 10});
        // Pulses fly and test their box against the solids; spent ones go.
        for (size_t i = 0; i < pulses.size();) {
            Pulse& pulse = pulses[i];
            pulse.at.z += kPulseSpeed * kFrame;
            // The probe is never added to the world, so pulses cannot touch one another and are
            // tested against the wall and the cart alone. In their 5 s they fly 25 m, from z = -9
            // to about 16, and so expire short of the wall's face at 19.5.
            btCollisionObject probe;
            probe.setCollisionShape(&pulseShape);
            probe.getWorldTransform().setOrigin(Bt(pulse.at));
            contact.found = 0;
            world.contactTest(&probe, contact);
            if (contact.found > 0 || time >= pulse.dies) {
                pulses[i] = pulses.back();
                pulses.pop_back();
            } else {
                ++i;
            }
        }
        constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
        for (size_t i = 0; i < rings.size();) {
            Ring& ring = rings[i];
            // Grows by 0.06 m a frame from 0.25 and stops at 2.51. The colliders are on from the
            // 13th update (1.03) to the 37th (2.47); after that the ring stays at full size, still
            // computed each frame, until its 10 s are over.
            ring.radius = engine::math::MoveTowards(ring.radius, kRingMax + 0.01f, kRingGrow * kFrame);
            ring.collidersOn = ring.radius >= 1 && ring.radius < kRingMax;
            // Halfway out, at radius 1.25, the curve gives 0.6 and the width is 0.36.
            ring.width = 0.6f * curve.Evaluate(ring.radius / kRingMax);
            for (int p = 0; p < kLinePoints; ++p) {
                const float a = kTwoPi * static_cast<float>(p) / kLinePoints;
                ring.line[static_cast<size_t>(p)] =
                    ring.at + Vector3(std::cos(a), 0, std::sin(a)) * ring.radius;
            }
            for (int c = 0; c < kRingColliders; ++c) {
                const float a = kTwoPi * static_cast<float>(c) / kRingColliders;
                // Each capsule is 1.2 times its twelfth of the circumference, so neighbours
                // overlap: at radius 2.5 that is 1.31 * 1.2 = 1.57 m. The yaw falls by 30 degrees
                // as the angle rises by 30, from 450 at the first capsule to 360 at the fourth.
                ring.capsules[static_cast<size_t>(c)] = {
                    ring.at + Vector3(std::cos(a), 0, std::sin(a)) * ring.radius,
                    engine::math::YawRotation(450 - 360.0f * c / kRingColliders),
                    ring.radius * kTwoPi / kRingColliders * 1.2f};
            }
            if (time >= ring.dies) {
                rings[i] = rings.back();
                rings.pop_back();
            } else {
                ++i;
            }
        }
        // A pulse of light lasts two beats, 0.04 s, so each frame adds 0.5. Only values above 1
        // wrap, so the phase alternates between 0.5 and 1 and the intensity between 1.5 and 0.
        if (beat >= 1) phase += kFrame / (2 * 60 / kBpm);
        if (phase > 1) phase -= 1;
        intensity = 3 * engine::math::Clamp01(lightCurve.Evaluate(phase));
        // The cart: a sweep each way, then the move.
        const bool pushing = (beat - 1) % (2 * kCartSwing) < kCartSwing;
        // Both directions are swept every frame, whichever way the cart is going, to match the two
        // casts of the engine's cart. They start from the position the last frame left.
        const float ahead = Sweep(1), behind = Sweep(-1);
        // A push stops when something is nearer than 1.25 m ahead, a pull when it is nearer than
        // 2.25 m behind. Here the cart stays between z = 0 and about 3, so a 10 m sweep ends well
        // before the wall and the cart keeps moving.
        const float move = pushing ? (ahead < 1.25f ? 0.0f : 1.0f) : (behind < 2.25f ? 0.0f : -1.0f);
        cartZ += move * 1.5f * kFrame;
        cartBody.getWorldTransform().setOrigin(btVector3(0, 0.5f, cartZ));
        // Moving the transform does not move the bounds in the broadphase. Without this the next
        // sweeps and pulse tests would look for the cart where it was.
        world.updateSingleAabb(&cartBody);
        benchmark::DoNotOptimize(tiles.data());
        benchmark::DoNotOptimize(rings.data());
        benchmark::DoNotOptimize(intensity);
    }
    // Gives the distance in metres along z to the closest hit, as its fraction of the 10 m path. A
    // miss gives 1e9, and so does a closest hit on the cart itself, from whose centre the sweep
    // starts; both read as a clear way.
    float Sweep(float sign) {
        const btVector3 from(0, 0.5f, cartZ), to(0, 0.5f, cartZ + sign * 10);
        btTransform start, end;
        start.setIdentity();
        end.setIdentity();
        start.setOrigin(from);
        end.setOrigin(to);
        btCollisionWorld::ClosestConvexResultCallback result(from, to);
        world.convexSweepTest(&castShape, start, end, result);
        return result.hasHit() && result.m_hitCollisionObject != &cartBody ? result.m_closestHitFraction * 10
                                                                           : 1e9f;
    }

    struct Tile {
        std::vector<bool> pattern;
        bool lit = false;
    };
    struct Pulse {
        Vector3 at;
        float dies;
    };
    struct Capsule {
        Vector3 at;
        engine::Quaternion turn;
        float height;
    };
    // Frame fills new rings by position in braces, so at, radius and dies must stay the first
    // three fields in this order.
    struct Ring {
        Vector3 at;
        float radius;
        float dies;
        bool collidersOn = false;
        float width = 0;
        std::array<Vector3, kLinePoints> line{};
        std::array<Capsule, kRingColliders> capsules{};
    };
    // The order of these four matters: members are built as declared, and the dispatcher takes the
    // configuration's address and the world those of all three.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    btBoxShape wallShape, cartShape, castShape, pulseShape;
    btCollisionObject wall, cartBody;
    AnyContact contact;
    std::array<Tile, kTiles> tiles{};
    // One starting value per speaker. If kSpeakers grows, the extra scales start at 0 unless the
    // list grows too.
    std::array<float, kSpeakers> scales{1, 1, 1, 1};
    std::vector<Pulse> pulses;
    std::vector<Ring> rings;
    engine::AnimationCurve curve, lightCurve;
    int beat = 0;
    float time = 0, phase = 0, intensity = 0, cartZ = 0;
};

void BM_BareRoom(benchmark::State& state) {
    BareRoom bare;
    // 600 frames are 12 s, longer than the 5 s of a pulse and the 10 s of a ring, so both lists
    // have reached their steady size, and their storage has grown to it, before timing starts.
    for (int i = 0; i < 600; ++i) bare.Frame();
    for (auto _ : state) bare.Frame();
    // Read these beside the same counters of BM_RoomFrame: the ratio compares like with like only
    // while both rooms hold similar numbers. Here about 60 to 64 pulses and 30 to 32 rings are
    // expected.
    state.counters["pulses"] = benchmark::Counter(static_cast<double>(bare.pulses.size()));
    state.counters["rings"] = benchmark::Counter(static_cast<double>(bare.rings.size()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareRoom);

}  // namespace

BENCHMARK_MAIN();
