#pragma once

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"

namespace engine {
class Collider;
}
class Actor_MovementOld;
class MovingPlatform;

// Carries an actor on the older mover with the moving platform under it: each frame a capsule
// overlap from the feet to 1 m above finds the platform, and two additive requests give the
// platform's speed, sideways in the lateral group and upward in the vertical one (where a grounded
// actor's fall speed follows it too). Off a platform both requests are gone.
//
// The platform reports its displacement over one fixed step, so it is divided by the fixed step, not
// by the frame time: the two differ whenever frames and physics steps do, and a frame time of zero
// (game time frozen) would make the speed infinite.
class Actor_MovingPlatformOld : public ActorBehaviour {
public:
    static constexpr float kProbeRadius = 0.6f;  // metres
    static constexpr float kProbeHeight = 1;     // metres above the feet

    void UpdateBehaviour() override;  // finds the platform, then carries

    // ---- Queries ----------------------------------------------------------------------------------
    MovingPlatform* currentPlatform() const { return _currentPlatform.Get(); }
    const MovementSource* movementSourceLateral() const { return _movementSourceLateral.get(); }
    const MovementSource* movementSourceVertical() const { return _movementSourceVertical.get(); }

private:
    void Start() override;  // both requests join the mover's groups
    void CreateSources();
    Actor_MovementOld* Mover() const;

    std::unique_ptr<MovementSource> _movementSourceLateral;   // "MovingPlatform, Lateral"
    std::unique_ptr<MovementSource> _movementSourceVertical;  // "MovingPlatform, Vertical"
    engine::Ref<MovingPlatform> _currentPlatform;
    std::vector<engine::Collider*> _overlaps;  // one frame's overlap; storage reused
};
