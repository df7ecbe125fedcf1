/*
 * Runs the beat-driven hazards of a puzzle room: pulses that fly straight ahead from a speaker,
 * and rings that grow around a spawner. Speaker and spawner ask for the current beat from Update,
 * and ReceiveBeat creates a template instance on the beats their pattern marks active. Each pulse
 * or ring then moves by itself in its own Update and is destroyed after a fixed life at the
 * latest. Touching a pulse or a ring segment puts the player into a trance. Separate components
 * switch off speaker animations on an event, or a ring spawner on a trigger.
 */
#include "story/activities/thrum_pulses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "foundation/utility/simple_animation.h"
#include "story/activities/actor_lord_thrum.h"
#include "story/activities/thrum_tiles.h"

using Corvo::Common::GameEvents::GameEventTrigger;

namespace {
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kCapsuleOverlap = 1.2f;  // neighbouring capsules reach this far into each other

// Point i of n on the horizontal circle of `radius` around `centre`.
engine::Vector3 OnCircle(const engine::Vector3& centre, float radius, int i, int n) {
    // Point 0 lies at +x and the angle turns toward +z: with radius 2 and n = 4, point 1 is 2
    // units along +z. Point n would fall on point 0 again.
    const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    return {centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius};
}
}  // namespace

// ---- the pulse -------------------------------------------------------------------------------------

void Thrum_TrancePulse::Update() {
    const Thrum_PulseSpeaker* speaker = _parentPulseSpeaker.Get();
    if (!speaker) {
        engine::Destroy(&gameObject());
        return;
    }
    transform().SetPosition(transform().position() +
                            transform().forward() * (_moveSpeed * engine::Time::deltaTime()));
    const engine::BoxCollider* box = _boxCollider.Get();
    if (!box) return;
    // OverlapBox takes half extents: a size of 2 at a scale of 1.5 gives 1.5 on that axis.
    const engine::Vector3 half = box->size() * box->transform().lossyScale() * 0.5f;
    engine::Physics::OverlapBox(box->worldCenter(), half, _touching, box->transform().rotation(),
                                engine::LayerMask::GetMask("Ground"));
    for (const engine::Collider* other : _touching) {
        // A pulse may start inside its speaker, so its own box and the speaker's colliders must
        // not count as hits; anything else on the Ground layer ends it.
        if (other == box || &other->gameObject() == &speaker->gameObject()) continue;
        engine::Destroy(&gameObject());
        return;
    }
}

void Thrum_TrancePulse::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (Actor_LordThrum* player = LordThrumOf(actor)) player->StartTrance();
}

// ---- the speaker -------------------------------------------------------------------------------------

void Thrum_PulseSpeaker::Update() {
    if (ThrumPuzzle::inPuzzle()) {
        Initialize();
        _hasPulseBeats = !_pulseSoundBeats.empty();
        _hasRumbleBeats = !_rumbleSoundBeats.empty();
    }
    // Closes a share of the gap to 1 each frame: at a scale of 1.5 and a share of 0.1 it becomes
    // 1.45. The clamp keeps a long frame from overshooting 1.
    _scale += (1 - _scale) * std::clamp(kSettleRate * engine::Time::deltaTime(), 0.0f, 1.0f);
    transform().SetLocalScale(engine::Vector3(_scale));
}

void Thrum_PulseSpeaker::Initialize() {
    ListenToCurrentBeat(this);
}

void Thrum_PulseSpeaker::ReceiveBeat(int32_t beat) {
    // Reports and goes on, because the two sound patterns are separate and may still have beats to
    // play.
    if (_activeBeats.empty())
        _noBeats.Error(
            "Thrum_PulseSpeaker \"{}\" has no active beats; it fires nothing. Give it a beat pattern.",
            gameObject().name());
    if (ThrumBeatPattern::Active(_activeBeats, beat)) SpawnPulse();
    if (_hasPulseBeats && ThrumBeatPattern::Active(_pulseSoundBeats, beat)) PlayPulseSound();
    if (_hasRumbleBeats && ThrumBeatPattern::Active(_rumbleSoundBeats, beat)) PlayRumbleSound();
}

void Thrum_PulseSpeaker::SpawnPulse() {
    const engine::Prefab* prefab = _pulsePrefab.Get();
    const engine::GameObject* point = _spawnPoint.Get();
    if (!prefab || !point) {
        _noPulse.Error("Thrum_PulseSpeaker \"{}\" has no {}; it fires nothing.", gameObject().name(),
                       prefab ? "spawn point" : "pulse template");
        return;
    }
    engine::GameObject* pulse =
        engine::Instantiate(*prefab, point->transform().position(), point->transform().rotation());
    engine::Destroy(pulse, kPulseLife);
    // Handed over at once, since a pulse without a speaker destroys itself on its next Update.
    if (auto* trance = pulse->GetComponent<Thrum_TrancePulse>()) trance->Initialize(this);
    _scale = kSwell;
}

void Thrum_PulseSpeaker::PlayPulseSound() {
    const engine::GameObject* point = _spawnPoint.Get();
    if (!_pulseEvent.empty())
        engine::Audio::PlayOneShot(_pulseEvent,
                                   point ? point->transform().position() : transform().position());
}

void Thrum_PulseSpeaker::PlayRumbleSound() {
    const engine::GameObject* point = _spawnPoint.Get();
    if (!_rumbleEvent.empty())
        engine::Audio::PlayOneShot(_rumbleEvent,
                                   point ? point->transform().position() : transform().position());
}

// ---- shutdown --------------------------------------------------------------------------------------

void Thrum_Shutdown::ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) {
    GameEventReceiver::ReceiveEvent(payload);
    if (payload.GetString("ID") == _id && !payload.GetBool("Active")) ShutdownSpeakers();
}

void Thrum_Shutdown::ShutdownSpeakers() {
    for (const engine::Ref<Corvo::Common::Utility::SimpleAnimation>& animation : _speakerAnimatons)
        if (Corvo::Common::Utility::SimpleAnimation* live = animation.Get()) live->SetLoop(false);
}

// ---- rings ---------------------------------------------------------------------------------------------

void Thrum_PulseRingSegment::Start() {
    SetResettable(true);
}

void Thrum_PulseRingSegment::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    if (Actor_LordThrum* player = LordThrumOf(actor)) player->StartTrance();
}

void Thrum_PulseRing::Awake() {
    // Keeps the colliders off until Update finds the ring wide enough for them.
    if (engine::GameObject* parent = _ringCollidersParent.Get()) parent->SetActive(false);
}

void Thrum_PulseRing::Start() {
    // A negative count would become a huge size in the casts below.
    _lineRendererPointCount = std::max(_lineRendererPointCount, 0);
    _ringColliderPointCount = std::max(_ringColliderPointCount, 0);
    _linePoints.assign(static_cast<size_t>(_lineRendererPointCount), engine::Vector3(0));
    _colliderPoints.assign(static_cast<size_t>(_ringColliderPointCount), engine::Vector3(0));
    if (engine::LineRenderer* line = _lineRenderer.Get()) {
        line->SetPositionCount(_lineRendererPointCount);
        line->SetWidths(_secondaryRadius, _secondaryRadius);
    }
    engine::GameObject* parent = _ringCollidersParent.Get();
    if (!parent) return;
    const int triggerLayer = engine::LayerMask::NameToLayer("Trigger");
    _ringColliders.reserve(static_cast<size_t>(_ringColliderPointCount));
    for (int i = 0; i < _ringColliderPointCount; ++i) {
        engine::GameObject* piece = engine::GameObject::Create("RingCollider");
        piece->SetLayer(triggerLayer);
        piece->transform().SetParent(&parent->transform(), false);
        piece->AddComponent<Thrum_PulseRingSegment>();
        auto* capsule = piece->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        capsule->SetDirection(engine::CapsuleCollider::kAxisX);
        // A quarter as radius makes the capsule half as thick as the line's base width: 0.4 gives
        // a capsule 0.2 across, before scaling. Update varies the line's width by the curve but
        // leaves this radius alone.
        capsule->SetRadius(_secondaryRadius * 0.25f);
        _ringColliders.emplace_back(capsule);
    }
}

void Thrum_PulseRing::Update() {
    const float dt = engine::Time::deltaTime();
    // The target lies just past the maximum, so growth ends with the collider test below false:
    // with a maximum of 5 the radius halts at 5.01. The line is still drawn then, until the ring's
    // life runs out.
    _currentRadius = engine::math::MoveTowards(_currentRadius, _maxRadius + 0.01f, _growSpeed * dt);
    if (engine::GameObject* parent = _ringCollidersParent.Get())
        parent->SetActive(_currentRadius >= kMinColliderRadius && _currentRadius < _maxRadius);
    const engine::Vector3 centre = transform().position();
    if (engine::LineRenderer* line = _lineRenderer.Get()) {
        const float width =
            _maxRadius > 0 ? _secondaryRadius * _secondaryRadiusCurve.Evaluate(_currentRadius / _maxRadius)
                           : _secondaryRadius;
        line->SetWidths(width, width);
        for (int i = 0; i < _lineRendererPointCount; ++i) {
            _linePoints[static_cast<size_t>(i)] =
                OnCircle(centre, _currentRadius, i, _lineRendererPointCount);
            line->SetPosition(i, _linePoints[static_cast<size_t>(i)]);
        }
    }
    const int m = _ringColliderPointCount;
    // Without a collider parent Start makes no capsules although the count stays above 0, so the
    // list's size bounds the loop too.
    for (int i = 0; i < m && static_cast<size_t>(i) < _ringColliders.size(); ++i) {
        engine::CapsuleCollider* capsule = _ringColliders[static_cast<size_t>(i)].Get();
        if (!capsule) continue;
        // Piece 0 sits at +x and gets a yaw of 450, the same as 90; a quarter of the way round, at
        // +z, the yaw is 360 and the capsule's x axis lies along world x.
        _colliderPoints[static_cast<size_t>(i)] = OnCircle(centre, _currentRadius, i, m);
        capsule->transform().SetPosition(_colliderPoints[static_cast<size_t>(i)]);
        // Tangent to the circle: the capsule's long axis (its x) runs along the ring.
        capsule->transform().SetRotation(
            engine::math::YawRotation(450 - 360 * static_cast<float>(i) / static_cast<float>(m)));
        // The capsule's share of the circumference, lengthened by the overlap: radius 5 with 20
        // capsules gives 1.571 * 1.2, about 1.885. Recomputed each frame because the arc grows
        // with the radius.
        capsule->SetHeight(_currentRadius * kTwoPi / static_cast<float>(m) * kCapsuleOverlap);
    }
}

void Thrum_PulseRingSpawner::Update() {
    Initialize();
}

void Thrum_PulseRingSpawner::Initialize() {
    ListenToCurrentBeat(this);
}

void Thrum_PulseRingSpawner::ReceiveBeat(int32_t beat) {
    if (_disabled) return;
    if (_activeBeats.empty())
        _noBeats.Error(
            "Thrum_PulseRingSpawner \"{}\" has no active beats; it sends no ring. Give it a beat pattern.",
            gameObject().name());
    if (ThrumBeatPattern::Active(_activeBeats, beat)) SpawnRing();
}

void Thrum_PulseRingSpawner::SpawnRing() {
    const engine::Prefab* prefab = _pulseRingPrefab.Get();
    if (!prefab) {
        _noRing.Error("Thrum_PulseRingSpawner \"{}\" has no ring template; it sends no ring.",
                      gameObject().name());
        return;
    }
    // Created as a child of the spawner; the ring reads its own position each frame, so it stays
    // centred on a spawner that moves.
    engine::GameObject* ring =
        engine::Instantiate(*prefab, transform().position(), transform().rotation(), &transform());
    engine::Destroy(ring, kRingLife);
}

void Thrum_PulseRingDisabler::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    // These run on every trigger action, whether or not a spawner is set.
    for (const GameEventTrigger& trigger : _triggersOnDisable) trigger.Trigger(true);
    if (Thrum_PulseRingSpawner* spawner = _pulseRingSpawner.Get()) spawner->Disable();
}
