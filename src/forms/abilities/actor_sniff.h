#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/events/secure_event.h"
#include "player/actor/actor_behaviour.h"
#include "player/movement/movement_source.h"
#include "player/movement/rotation_source.h"
#include "story/interaction/button_prompt.h"

namespace engine {
class Camera;
}
class Actor_ButtonPrompt;
class Actor_Camera2;
class Actor_Input;
class Actor_Movement;
class DigSpot;

// The beast form's sniffing and digging (ability 2). Away from a dig spot the form stops and sniffs:
// for a while a scent sense fades in two global shader values that the world's materials use to
// reveal the scent trails, and only in this player's view. Standing in a dig spot the button digs
// instead: the form stops, and part way through the dig the spot gives up its reward. While the
// sniff plays or a dig runs, the roar and the interaction hold back.
class Actor_Sniff : public ActorBehaviour {
public:
    using SniffEvent = Corvo::Common::Utility::SecureEvent<>;

    static constexpr float kTimerCap = 1000;     // seconds
    static constexpr float kRewardFrom = 0.5f;   // seconds into a dig from which the spot gives up
    static constexpr float kTurnSmoothing = 10;  // hundredths of a second, the yaw request's
    static constexpr const char* kSniffTag = "Sniff";
    static constexpr const char* kDigTag = "Dig";
    static constexpr const char* kButton = "Character.AlienAbility2";
    // The global shader values, and their idle form: no scent, far below the world.
    static constexpr const char* kAlphaName = "_SniffAlpha";
    static constexpr const char* kPositionName = "_SniffPosition";
    static constexpr float kIdleHeight = -10000;  // metres: "_SniffPosition" is (0, this, 0, 0) when idle

    // ---- Queries ----------------------------------------------------------------------------------
    bool sniffAnimationPlaying() const { return _timeSinceSniff < _sniffAnimationLength; }
    bool sniffSenseActive() const { return _timeSinceSniff < _sniffSenseActiveLength; }
    bool digging() const { return _digTimer < _digLength; }
    float sniffAlpha() const { return _sniffAlpha; }  // 0..1: how much of the scent shows
    DigSpot* currentDigSpot() const;                  // the spot he stands in, or none
    MovementSource* movementSource() const { return _movementSource.get(); }
    RotationSource* rotationSource() const { return _rotationSource.get(); }
    ButtonPrompt* digButtonPrompt() const { return _digButtonPrompt.get(); }

    // ---- Events -----------------------------------------------------------------------------------
    SniffEvent& sniffEvent() { return _sniffEvent; }
    SniffEvent& digEvent() { return _digEvent; }

    // ---- Operations -------------------------------------------------------------------------------
    bool CanSniff() const;         // on the ground, neither sniffing nor digging, gate open
    bool CanDig() const;           // CanSniff's rules, at a spot not yet dug
    static const Gate kSniffGate;  // the states that refuse a sniff and a dig
    void Sniff();                  // ungated: the sense starts again and the form stands
    void Dig();                    // ungated: the dig starts and the form stands
    void TrySniff();
    void TryDig();
    void SetCurrentDigSpot(DigSpot* spot);  // by the spot's volume: entering (the spot) and leaving (none)
    // The idle form of the global values (no scent anywhere), once after the first scene has loaded.
    static void InitializeSniffVariables();

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;  // also hooks this player's camera
    void UpdateBehaviour() override;  // the prompt, a press, the timers, the sense and the reward
    void TerminateBehaviour() override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSniffAnimationLength(float seconds) { _sniffAnimationLength = seconds; }
    void SetSniffSenseActiveLength(float seconds) { _sniffSenseActiveLength = seconds; }
    void SetFadeLengths(float in, float out) {  // seconds
        _fadeInLength = in;
        _fadeOutLength = out;
    }
    void SetDigLength(float seconds) { _digLength = seconds; }

private:
    void Stand(const char* tag);  // replaces the held requests with a standstill under `tag`
    void DestroyRequests();
    void UpdatePrompt();
    void WriteGlobals() const;  // this sniffer's scent, at this behaviour's position
    static void WriteIdleGlobals();
    void HookCamera();
    void UnhookCamera();

    // Authored.
    float _sniffAnimationLength = 1.8f;  // seconds the form stands still while sniffing
    float _sniffSenseActiveLength = 10;  // seconds from the press that the scent shows
    float _fadeInLength = 0.5f;          // seconds
    float _fadeOutLength = 2;            // seconds
    float _digLength = 2.2f;             // seconds

    // Siblings, cached by AssignActorReferences; each may be none.
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Movement> _movement;
    engine::Ref<Actor_ButtonPrompt> _buttonPrompts;
    engine::Ref<engine::Camera> _hookedCamera;  // whose renders show this player's scent
    int _preRenderHook = 0;                     // ids in that camera's lists; 0: none
    int _postRenderHook = 0;

    // Requests it owns.
    std::unique_ptr<MovementSource> _movementSource;
    std::unique_ptr<RotationSource> _rotationSource;
    std::unique_ptr<ButtonPrompt> _digButtonPrompt;

    engine::Ref<DigSpot> _currentDigSpot;
    float _sniffAlpha = 0;
    float _timeSinceSniff = kTimerCap;  // seconds, capped
    float _digTimer = kTimerCap;        // seconds, capped at _digLength + 1 once a dig has run

    SniffEvent _sniffEvent;
    SniffEvent _digEvent;
};
