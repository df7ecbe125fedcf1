#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class Prefab;
}

// One piece of a bridge: the seconds it has left to stand (it grows while above 0, then shrinks for
// a second and goes) and the spawned object.
struct BridgePiece {
    float lifetime = 2;  // seconds
    engine::Ref<engine::GameObject> piece;
};

// A crystal bridge: the pieces its builder lays under him, each growing for two seconds, shrinking
// for one and then removed. It outlives its builder and removes itself, whole, once no piece has
// been added for `_lifetime` seconds.
class CrystalBridge : public engine::Component {
public:
    static constexpr float kPieceLifetime = 2;  // seconds a piece grows
    static constexpr float kShrinkTime = 1;     // seconds it then shrinks before it goes
    static constexpr float kScaleFollow = 6;    // per second, of the remaining difference
    static constexpr float kSettled = 0.001f;   // of scale: closer than this, a piece snaps to its size

    // ---- Operations -------------------------------------------------------------------------------
    // A randomly chosen piece template at that pose, as a child of the bridge; no piece without
    // templates (logged once per bridge).
    void AddSection(const engine::Vector3& position, const engine::Quaternion& rotation);

    // ---- Queries ----------------------------------------------------------------------------------
    const std::vector<BridgePiece>& bridgePieces() const { return _bridgePieces; }
    float lifeTimer() const { return _lifeTimer; }  // seconds since the last piece

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBridgePiecePrefabs(std::vector<const engine::Prefab*> prefabs) {
        _bridgePiecePrefabs = std::move(prefabs);
    }
    void SetLifetime(float seconds) { _lifetime = seconds; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<const engine::Prefab*> _bridgePiecePrefabs;  // assets: they outlive every bridge
    float _lifetime = 3;                                     // seconds after the last piece
    std::vector<BridgePiece> _bridgePieces;                  // oldest first
    float _lifeTimer = 0;
    bool _reportedNoPieces = false;
};
