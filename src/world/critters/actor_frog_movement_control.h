#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/runtime/manager_state.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/char_control_events_actor.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"

class Actor_MovementSimple;

// The critters' own draws (hop directions, powers, waits, bodies), apart from the global sequence:
// how many critters hop near a road must never shift the draws of the fights scripted there.
// A fresh runtime starts it over.
class CritterRandom {
public:
    static engine::RandomStream& stream() { return state->_random; }

private:
    struct State {
        engine::RandomStream _random{kSeed};
    };
    static constexpr uint32_t kSeed = 0xf409;
    static engine::ManagerState<State> state;
};

// A hopping critter's movement: it waits, then hops away from the nearer of the first two players
// when one is within 15 m, and slides down while it waits on a slope. The two kinds differ only in
// where the hop's height, speed and wait come from (a random range, or one fixed value).
class CritterMovementControl : public ActorBehaviour {
public:
    static constexpr float kThreatRange = 15;    // metres
    static constexpr float kJumpingTime = 0.1f;  // seconds before a hop may end
    static constexpr float kSlideFactor = 0.9f;  // of the horizontal normal, scaled by (1 - n.y)
    static constexpr float kYawSmoothing = 16;   // hundredths of a second
    static constexpr const char* kTag = "Frog";

    enum class State : int32_t { Waiting = 0, Jumping = 1 };

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;

    // ---- Operations -------------------------------------------------------------------------------
    void Jump();
    void Wait();

    // ---- Queries ----------------------------------------------------------------------------------
    State currentState() const { return _currentState; }
    float waitTimer() const { return _waitTimer; }
    const MovementSource* movementSource() const { return _movementSource.get(); }
    const RotationSource* rotationSource() const { return _rotationSource.get(); }

protected:
    virtual float DrawJumpHeight() = 0;
    virtual float DrawJumpSpeed() = 0;
    virtual float DrawWaitLength() = 0;

private:
    Actor* NearestThreat() const;  // the nearer of the first two players; the first on a tie
    engine::Vector3 SlideVelocity() const;

    engine::Ref<CharControlEvents_Actor> _characterControllerEvents;  // found beside the mover
    engine::Ref<Actor_MovementSimple> _movementSimple;
    State _currentState = State::Waiting;
    float _waitTimer = 0;  // seconds
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    bool _firstJump = true;
    engine::LogOnce _noMover;
};

// Draws each hop's height, speed and wait uniformly from its range (x to y).
class Actor_FrogMovementControl : public CritterMovementControl {
public:
    using FrogState = State;

    void SetRanges(const engine::Vector2& jumpHeight, const engine::Vector2& jumpSpeed,
                   const engine::Vector2& waitLength) {
        _jumpHeight = jumpHeight;
        _jumpSpeed = jumpSpeed;
        _waitLength = waitLength;
    }

    static float GetRandomBetweenVector2(const engine::Vector2& range);  // from the critters' stream

protected:
    float DrawJumpHeight() override { return GetRandomBetweenVector2(_jumpHeight); }
    float DrawJumpSpeed() override { return GetRandomBetweenVector2(_jumpSpeed); }
    float DrawWaitLength() override { return GetRandomBetweenVector2(_waitLength); }

private:
    engine::Vector2 _jumpHeight{4, 6};  // upward m/s
    engine::Vector2 _jumpSpeed{2, 4};   // m/s
    engine::Vector2 _waitLength{1, 3};  // seconds
};

// Hops with one fixed height, speed and wait.
class Actor_MushroomMovementControl : public CritterMovementControl {
public:
    using MushroomState = State;

    void SetValues(float jumpHeight, float jumpSpeed, float waitLength) {
        _jumpHeight = jumpHeight;
        _jumpSpeed = jumpSpeed;
        _waitLength = waitLength;
    }

protected:
    float DrawJumpHeight() override { return _jumpHeight; }
    float DrawJumpSpeed() override { return _jumpSpeed; }
    float DrawWaitLength() override { return _waitLength; }

private:
    float _jumpHeight = 5;  // upward m/s
    float _jumpSpeed = 3;   // m/s
    float _waitLength = 2;  // seconds
};
