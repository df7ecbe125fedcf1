#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/raycast_hit.h"
#include "engine/scene/component.h"

// One side of a puzzle room's cart, where the player stands to hold it. The player's puzzle-room
// behaviour sets it pushing or pulling; the cart reads the two flags every frame.
class Thrum_PushCartEdge : public engine::Component {
public:
    static constexpr float kClearance = 0.25f;  // metres of free ground around the spot a grab needs

    bool pushing() const { return _pushing; }
    bool pulling() const { return _pulling; }
    void StartPushing() { _pushing = true, _pulling = false; }
    void StartPulling() { _pushing = false, _pulling = true; }
    void StopPushingAndPulling() { _pushing = _pulling = false; }
    // No collider of the layer "Ground" within 0.25 m of the edge's spot: a side against a wall has
    // no room for the player.
    bool CanBeGrabbed() const;

private:
    bool _pushing = false;
    bool _pulling = false;
};

// A cart in a puzzle room, moved along its forward axis by the player holding one of its two edges:
// edge 0 pushes it forward, edge 1 backward, and pulling either moves it the other way. A box cast
// ahead of each move stops it short of what it would hit (further for a pull, which brings the cart
// at the player). Let go, it coasts to rest within a quarter second. A sound plays while it is moved.
class Thrum_PushCart : public engine::Component {
public:
    static constexpr float kHalfExtent = 0.49f;  // metres, the cast box's half size on every axis
    static constexpr float kCastDistance = 10;   // metres
    static constexpr float kPushBlock = 1.25f;   // a hit nearer than this stops a push that way
    static constexpr float kPullBlock = 2.25f;   // and nearer than this a pull that way
    static constexpr float kCoastRate = 4;       // velocity units per second lost when let go

    Thrum_PushCart();

    void Update() override;
    void OnDestroy() override;  // the sound stops
    void EnableCartPushAudio(bool enable);

    // ---- Queries ----------------------------------------------------------------------------------
    const engine::Vector3& currentVelocity() const { return _currentVelocity; }  // length at most 1
    bool cartPushSoundPlaying() const { return _cartPushSoundPlaying; }

    // ---- Authoring --------------------------------------------------------------------------------
    // Exactly two: index 0 the side whose push moves the cart along its forward, 1 the other.
    void SetPushCartEdges(std::vector<engine::Ref<Thrum_PushCartEdge>> edges) {
        _pushCartEdges = std::move(edges);
    }
    void SetMoveSpeed(float metresPerSecond) { _moveSpeed = metresPerSecond; }
    void SetCartPushEvent(std::string path) { _cartPushEvent = std::move(path); }

private:
    float NearestHit(const engine::Vector3& direction);  // metres to the nearest other solid that way

    std::vector<engine::Ref<Thrum_PushCartEdge>> _pushCartEdges;
    float _moveSpeed = 1;        // m/s at full velocity
    std::string _cartPushEvent;  // may be empty: a silent cart
    engine::AudioEventInstance _cartPushSound;
    bool _cartPushSoundPlaying = false;
    engine::Vector3 _currentVelocity{0, 0, 0};
    engine::LogOnce _badEdges;
    int _groundMask = 0;
    std::vector<engine::RaycastHit> _hits;  // one cast's hits; storage reused
};
