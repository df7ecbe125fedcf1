/*
 * Lays and ages the pieces of a temporary bridge. AddSection spawns a piece and restarts the
 * bridge's idle timer; Update then runs each piece's own countdown, eases its scale towards full
 * or nothing, removes the expired ones and finally checks the idle timer. Only a piece really laid
 * keeps the bridge alive.
 */
#include "forms/ability_objects/crystal_bridge.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"

namespace {
// 3 / 0.05 gives 60 pieces alive at once, so a reserve of 64 spares the vector from regrowing at
// that pace.
constexpr int kTypicalPieces = 64;  // 0.05 s apart, each living 3 s
}

void CrystalBridge::Awake() {
    _bridgePieces.reserve(kTypicalPieces);
}

void CrystalBridge::AddSection(const engine::Vector3& position, const engine::Quaternion& rotation) {
    if (_bridgePiecePrefabs.empty()) {
        if (!_reportedNoPieces)
            engine::Log::Error("CrystalBridge '" + gameObject().name() +
                               "' has no piece templates: give it at least one, or it lays nothing");
        _reportedNoPieces = true;
        return;
    }
    const int index = engine::Random::Range(0, static_cast<int>(_bridgePiecePrefabs.size()));
    const engine::Prefab* prefab = _bridgePiecePrefabs[static_cast<size_t>(index)];
    // An empty slot among the templates lays nothing and leaves the idle timer running.
    if (!prefab) return;
    engine::GameObject* piece = engine::Instantiate(*prefab, position, rotation, &transform());
    _bridgePieces.push_back({kPieceLifetime, engine::Ref<engine::GameObject>(piece)});
    _lifeTimer = 0;
}

void CrystalBridge::Update() {
    const float dt = engine::Time::deltaTime();
    // The clamp stops a long frame from overshooting: at 0.02 s a piece closes 0.12 of the gap,
    // from about 0.17 s on all of it.
    const float follow = std::clamp(kScaleFollow * dt, 0.0f, 1.0f);
    for (BridgePiece& piece : _bridgePieces) {
        piece.lifetime -= dt;
        engine::GameObject* object = piece.piece.Get();
        if (!object) continue;
        const engine::Vector3 target =
            piece.lifetime > 0 ? engine::Vector3(1, 1, 1) : engine::Vector3(0, 0, 0);
        engine::Transform& t = object->transform();
        const engine::Vector3 remaining = target - t.localScale();
        // Settled pieces are left alone: every change of scale rebuilds the piece's collider.
        if (glm::dot(remaining, remaining) < kSettled * kSettled) {
            if (t.localScale() != target) t.SetLocalScale(target);
            continue;
        }
        t.SetLocalScale(t.localScale() + remaining * follow);
    }
    // Backwards, so an erase shifts only entries already visited. A piece goes once its countdown
    // passes -1, about 3 s after it was laid.
    for (size_t i = _bridgePieces.size(); i-- > 0;) {
        if (_bridgePieces[i].lifetime >= -kShrinkTime) continue;
        engine::Destroy(_bridgePieces[i].piece.Get());
        _bridgePieces.erase(_bridgePieces.begin() + static_cast<std::ptrdiff_t>(i));
    }
    _lifeTimer += dt;
    if (_lifeTimer > _lifetime) {
        for (BridgePiece& piece : _bridgePieces) engine::Destroy(piece.piece.Get());
        _bridgePieces.clear();
        engine::Destroy(&gameObject());
    }
}
