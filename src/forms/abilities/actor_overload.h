#pragma once

#include "forms/abilities/mash_ability.h"
#include "forms/ability_objects/overloadable.h"
#include "player/camera/camera_source.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"

// What the overload needs to know of an overloadable (see MashAbility).
struct OverloadTraits {
    using Object = Overloadable;
    static constexpr const char* kLayer = "Overloadable";
    static constexpr MovementPriorityLevel kMovementLevel = MovementPriorityLevel::Overloading;
    static constexpr RotationPriorityLevel kRotationLevel = RotationPriorityLevel::Overloading;
    static constexpr CameraPriorityLevel kCameraLevel = CameraPriorityLevel::Overloading;
    static constexpr ButtonPromptPriorityLevel kPromptLevel = ButtonPromptPriorityLevel::Overloading;
    static constexpr const char* kMoveTag = "Overload";
    static constexpr const char* kCameraTag = "Overloading";
    static constexpr const char* kBeginTag = "Start Overload";
    static constexpr const char* kMashTag = "Overload";
    static constexpr float kEffectDelay = 1.25f;  // seconds from the last needed press to the overload
    static constexpr float kRelease = 2;          // seconds from the last needed press to the release

    using State = Overloadable::OverloadableState;
    static bool Idle(const Overloadable& o) { return o.currentState() == State::Idle; }
    static bool InProgress(const Overloadable& o) { return o.currentState() == State::Overloading; }
    static bool Done(const Overloadable& o) { return o.currentState() == State::Overloaded; }
    static void Begin(Overloadable& o) { o.BeginOverloading(); }
    static void Cancel(Overloadable& o) { o.CancelOverloading(); }
    static void Effect(Overloadable& o) { o.Overload(); }
    static const engine::Transform* PlayerMark(const Overloadable& o) { return o.playerPosition(); }
    static const engine::Transform* CameraMark(const Overloadable& o) { return o.cameraPosition(); }
    static engine::Vector3 StartPromptPosition(const Overloadable& o) {
        return o.startButtonPromptPosition();
    }
    static engine::Vector3 MashPromptPosition(const Overloadable& o) {
        return o.overchargeButtonPromptPosition();
    }
    static float EndHold(const Overloadable&) { return kRelease; }
};

// The electric form's overload (ability 2 at an overloadable's mark, then mashing jump). While it
// holds a target the character takes no movement input.
class Actor_Overload : public MashAbility<OverloadTraits> {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    bool overloading() const { return inSequence(); }    // a target is held
    float overchargeAmount() const { return amount(); }  // presses over those needed, not clamped
    Overloadable* currentOverloadable() const { return currentObject(); }
    Overloadable* hoverOverloadable() const { return hoverObject(); }

    // ---- Operations -------------------------------------------------------------------------------
    bool CanOverload() const { return CanStart(); }
    static const Gate kOverloadGate;  // the states that refuse a start
    void BeginOverloading(Overloadable* overloadable) { Begin(overloadable); }
    void CancelOverloading() { Cancel(); }  // also the end of a successful overload

    // ---- Events -----------------------------------------------------------------------------------
    MashEvent& overloadBeginEvent() { return _beginEvent; }
    MashEvent& overloadHitEvent() { return _hitEvent; }
    MashEvent& overloadOverloadEvent() { return _effectEvent; }  // the last needed press
    MashEvent& overloadCancelEvent() { return _cancelEvent; }    // every end, the successful one too

    // ---- Authoring --------------------------------------------------------------------------------
    void SetOverchargeHitsNeeded(int hits) { SetHitsNeeded(hits); }

private:
    const Gate& StartGate() const override { return kOverloadGate; }
};
