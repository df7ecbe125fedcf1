#pragma once

#include "forms/abilities/mash_ability.h"
#include "forms/ability_objects/smashable.h"
#include "player/camera/camera_source.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"

// What the smash needs to know of a smashable (see MashAbility).
struct SmashingTraits {
    using Object = Smashable;
    static constexpr const char* kLayer = "Smashable";
    static constexpr MovementPriorityLevel kMovementLevel = MovementPriorityLevel::Smashing;
    static constexpr RotationPriorityLevel kRotationLevel = RotationPriorityLevel::Smashing;
    static constexpr CameraPriorityLevel kCameraLevel = CameraPriorityLevel::Smashing;
    static constexpr ButtonPromptPriorityLevel kPromptLevel = ButtonPromptPriorityLevel::Smashing;
    static constexpr const char* kMoveTag = "Smashing";
    static constexpr const char* kCameraTag = "Smashing";
    static constexpr const char* kBeginTag = "Start Smash";
    static constexpr const char* kMashTag = "Smashing";
    static constexpr float kEffectDelay = 0.5f;    // seconds from the last needed press to the smash
    static constexpr float kReleaseAfter = 1.25f;  // seconds after the object's own camera hold

    static bool Idle(const Smashable& s) { return s.currentState() == Smashable::SmashableState::Idle; }
    static bool InProgress(const Smashable& s) {
        return s.currentState() == Smashable::SmashableState::Smashing;
    }
    static bool Done(const Smashable& s) { return s.currentState() == Smashable::SmashableState::Smashed; }
    static void Begin(Smashable& s) { s.BeginSmashing(); }
    static void Cancel(Smashable& s) { s.CancelSmashing(); }
    static void Effect(Smashable& s) { s.SMASH(); }
    static const engine::Transform* PlayerMark(const Smashable& s) { return s.playerPosition(); }
    static const engine::Transform* CameraMark(const Smashable& s) { return s.cameraPosition(); }
    static engine::Vector3 StartPromptPosition(const Smashable& s) { return s.startButtonPromptPosition(); }
    static engine::Vector3 MashPromptPosition(const Smashable& s) { return s.smashButtonPromptPosition(); }
    static float EndHold(const Smashable& s) { return s.extraCameraHoldTime() + kReleaseAfter; }
};

// The strong form's smash (ability 2 at a smashable's mark, then mashing jump). From the start of a
// smash until it is cancelled the character takes no movement input; attacks, the dodge,
// interaction and the other abilities stay idle while `smashing`.
class Actor_Smashing : public MashAbility<SmashingTraits> {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool smashing() const { return inSequence(); }  // a current object exists
    float smashAmount() const { return amount(); }  // presses over those needed, not clamped
    Smashable* currentSmashable() const { return currentObject(); }
    Smashable* hoverSmashable() const { return hoverObject(); }

    // ---- Operations -------------------------------------------------------------------------------
    bool CanSmash() const { return CanStart(); }
    static const Gate kSmashGate;  // the states that refuse a start
    void BeginSmashing(Smashable* smashable) { Begin(smashable); }
    void CancelSmashing() { Cancel(); }  // also the end of a successful smash

    // ---- Events -----------------------------------------------------------------------------------
    MashEvent& smashBeginEvent() { return _beginEvent; }
    MashEvent& smashHitEvent() { return _hitEvent; }
    MashEvent& smashSmashEvent() { return _effectEvent; }   // the last needed press
    MashEvent& smashCancelEvent() { return _cancelEvent; }  // every end, the successful one too

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSmashHitsNeeded(int hits) { SetHitsNeeded(hits); }

private:
    const Gate& StartGate() const override { return kSmashGate; }
};
