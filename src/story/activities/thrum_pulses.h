#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "foundation/gameevents/game_event_receiver.h"
#include "foundation/gameevents/game_event_trigger.h"
#include "foundation/gameevents/trigger_object.h"
#include "foundation/utility/simple_animation.h"

// The moving pieces of a puzzle room that put the player in a trance: speakers that fire pulses
// down the room on their beats, and spawners that send out growing rings.

class Thrum_PulseSpeaker;

// A pulse fired by a speaker: it flies along its forward until it meets a solid other than its
// speaker (or its speaker goes); touched, it puts the player in a trance.
class Thrum_TrancePulse : public TriggerObject {
public:
    void Initialize(Thrum_PulseSpeaker* speaker) { _parentPulseSpeaker = speaker; }
    void Update() override;
    void TriggerAction(Actor* actor) override;

    void SetMoveSpeed(float metresPerSecond) { _moveSpeed = metresPerSecond; }
    void SetBoxCollider(engine::BoxCollider* box) { _boxCollider = box; }

private:
    float _moveSpeed = 1;  // m/s
    engine::Ref<engine::BoxCollider> _boxCollider;
    engine::Ref<Thrum_PulseSpeaker> _parentPulseSpeaker;
    std::vector<engine::Collider*> _touching;  // one overlap's colliders; storage reused
};

// A speaker that fires a pulse on each active beat (swelling as it does) and plays its pulse and
// rumble sounds on theirs. A sound pattern left empty silences that sound.
class Thrum_PulseSpeaker : public engine::Component {
public:
    static constexpr float kPulseLife = 5;   // game seconds before a pulse goes by itself
    static constexpr float kSwell = 1.1f;    // the scale a fired pulse gives it
    static constexpr float kSettleRate = 4;  // of the gap back to 1, per second

    void Update() override;  // Initialize; the swell settles
    virtual void Initialize();
    void ReceiveBeat(int32_t beat);
    void SpawnPulse();
    void PlayPulseSound();
    void PlayRumbleSound();

    float scale() const { return _scale; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPulsePrefab(engine::Prefab* prefab) { _pulsePrefab = prefab; }
    void SetSpawnPoint(engine::Transform* point) { _spawnPoint = point ? &point->gameObject() : nullptr; }
    void SetActiveBeats(std::vector<bool> beats) { _activeBeats = std::move(beats); }
    void SetSoundBeats(std::vector<bool> pulse, std::vector<bool> rumble) {
        _pulseSoundBeats = std::move(pulse);
        _rumbleSoundBeats = std::move(rumble);
    }
    void SetSoundEvents(std::string pulse, std::string rumble) {
        _pulseEvent = std::move(pulse);
        _rumbleEvent = std::move(rumble);
    }

private:
    engine::Ref<engine::Prefab> _pulsePrefab;  // carries a Thrum_TrancePulse
    engine::Ref<engine::GameObject> _spawnPoint;
    std::vector<bool> _activeBeats;
    std::vector<bool> _pulseSoundBeats;   // may be empty
    std::vector<bool> _rumbleSoundBeats;  // may be empty
    std::string _pulseEvent;              // audio event paths; empty plays nothing
    std::string _rumbleEvent;
    float _scale = 1;
    bool _hasPulseBeats = false;
    bool _hasRumbleBeats = false;
    engine::LogOnce _noBeats;
    engine::LogOnce _noPulse;
};

// Stops the speakers' looping animations when its game event says its id has gone inactive.
class Thrum_Shutdown : public GameEventReceiver {
public:
    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;
    void ShutdownSpeakers();

    void SetID(std::string id) { _id = std::move(id); }
    void SetSpeakerAnimations(std::vector<engine::Ref<Corvo::Common::Utility::SimpleAnimation>> animations) {
        _speakerAnimatons = std::move(animations);
    }

private:
    std::string _id;
    std::vector<engine::Ref<Corvo::Common::Utility::SimpleAnimation>> _speakerAnimatons;
};

// One capsule of a ring: touched, it puts the player in a trance, again after he has left it.
class Thrum_PulseRingSegment : public TriggerObject {
public:
    void Start() override;  // resettable
    void TriggerAction(Actor* actor) override;
};

// A ring growing out from its spawner: a circle of line points and, while its radius is between 1 m
// and its maximum, a circle of overlapping capsules that trance the player.
class Thrum_PulseRing : public engine::Component {
public:
    static constexpr float kStartRadius = 0.25f;  // metres
    static constexpr float kMinColliderRadius = 1;

    void Awake() override;   // the capsules' parent is off
    void Start() override;   // the line's points and the capsules
    void Update() override;  // grows, and places points and capsules on the circle

    float currentRadius() const { return _currentRadius; }
    const std::vector<engine::Ref<engine::CapsuleCollider>>& ringColliders() const { return _ringColliders; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLine(engine::LineRenderer* line, int pointCount) {
        _lineRenderer = line;
        _lineRendererPointCount = pointCount;
    }
    void SetColliders(engine::Transform* parent, int count) {
        _ringCollidersParent = parent ? &parent->gameObject() : nullptr;
        _ringColliderPointCount = count;
    }
    void SetShape(float maxRadius, float secondaryRadius, float growSpeed,
                  engine::AnimationCurve widthCurve) {
        _maxRadius = maxRadius;
        _secondaryRadius = secondaryRadius;
        _growSpeed = growSpeed;
        _secondaryRadiusCurve = std::move(widthCurve);
    }

private:
    engine::Ref<engine::LineRenderer> _lineRenderer;
    int _lineRendererPointCount = 32;
    int _ringColliderPointCount = 16;
    engine::Ref<engine::GameObject> _ringCollidersParent;
    float _maxRadius = 10;       // metres
    float _secondaryRadius = 1;  // metres: the line's width and four times a capsule's radius
    float _growSpeed = 4;        // m/s
    engine::AnimationCurve _secondaryRadiusCurve;  // over radius / maximum
    float _currentRadius = kStartRadius;
    std::vector<engine::Vector3> _linePoints;
    std::vector<engine::Vector3> _colliderPoints;
    std::vector<engine::Ref<engine::CapsuleCollider>> _ringColliders;
};

// Sends out a ring on each active beat, until it is disabled for good.
class Thrum_PulseRingSpawner : public engine::Component {
public:
    static constexpr float kRingLife = 10;  // game seconds

    void Update() override;  // Initialize
    virtual void Initialize();
    void ReceiveBeat(int32_t beat);
    void SpawnRing();
    void Disable() { _disabled = true; }
    bool disabled() const { return _disabled; }

    void SetActiveBeats(std::vector<bool> beats) { _activeBeats = std::move(beats); }
    void SetPulseRingPrefab(engine::Prefab* prefab) { _pulseRingPrefab = prefab; }

private:
    std::vector<bool> _activeBeats;
    engine::Ref<engine::Prefab> _pulseRingPrefab;  // carries a Thrum_PulseRing
    bool _disabled = false;
    engine::LogOnce _noBeats;
    engine::LogOnce _noRing;
};

// Touched, it silences its ring spawner for good and runs its triggers.
class Thrum_PulseRingDisabler : public TriggerObject {
public:
    void TriggerAction(Actor* actor) override;
    void SetPulseRingSpawner(Thrum_PulseRingSpawner* spawner) { _pulseRingSpawner = spawner; }
    Corvo::Common::GameEvents::GameEventTriggerList _triggersOnDisable;

private:
    engine::Ref<Thrum_PulseRingSpawner> _pulseRingSpawner;
};
