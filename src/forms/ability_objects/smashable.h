#pragma once

#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/events/secure_event.h"

// An obstacle the strong form breaks. It carries the marks the smashing ability uses (where the
// player stands, where the prompts show, where the camera looks from), runs Idle -> Smashing ->
// Smashed (or back to Idle on a cancel), raises every change, and with `_save` remembers the smash in
// the custom value "Smashables." + its unique id, so that a continued game finds it smashed. Found
// through its colliders on the layer "Smashable".
class Smashable : public engine::Component {
public:
    enum class SmashableState : int32_t { Idle = 0, Smashing = 1, Smashed = 2 };
    using SmashableEvent = Corvo::Common::Utility::SecureEvent<SmashableState>;

    static constexpr const char* kSavePrefix = "Smashables.";

    // ---- Queries ----------------------------------------------------------------------------------
    SmashableState currentState() const { return _currentState; }
    // Set when the smashed state came from the save rather than from a smash in this session.
    bool restoredFromSave() const { return _restoredFromSave; }
    engine::Transform* playerPosition() const;          // the player mark (this object without one)
    engine::Transform* cameraPosition() const;          // the camera shot's pose (this object without one)
    engine::Vector3 startButtonPromptPosition() const;  // world space
    engine::Vector3 smashButtonPromptPosition() const;  // world space
    float extraCameraHoldTime() const { return _extraCameraHoldTime; }  // seconds
    std::string SaveKey() const { return kSavePrefix + _uniqueID; }

    // ---- Commands ---------------------------------------------------------------------------------
    void BeginSmashing();   // Smashing, raised
    void CancelSmashing();  // Idle, raised
    // The effect, once: remembered (with `_save`), Smashed, raised, particles, the obstacle hidden.
    void SMASH();

    // ---- Events -----------------------------------------------------------------------------------
    SmashableEvent& smashChangeStateEvent() { return _smashChangeStateEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetSmashableObject(engine::GameObject* object) { _smashableObject = object; }
    void SetPlayerPosition(engine::GameObject* mark) { _playerPosition = mark; }
    void SetStartButtonPromptPosition(engine::GameObject* mark) { _startButtonPromptPosition = mark; }
    void SetSmashButtonPromptPosition(engine::GameObject* mark) { _smashButtonPromptPosition = mark; }
    void SetCameraPosition(engine::GameObject* mark) { _cameraPosition = mark; }
    void SetSmashParticles(engine::ParticleSystem* particles) { _smashParticles = particles; }
    void SetExtraCameraHoldTime(float seconds) { _extraCameraHoldTime = seconds; }
    void SetSave(bool save, std::string uniqueID) {
        _save = save;
        _uniqueID = std::move(uniqueID);
    }

private:
    void Start() override;  // reads the saved state
    void ChangeState(SmashableState state);
    bool Saves() const;  // `_save` with a usable id

    // Authored.
    engine::Ref<engine::GameObject> _smashableObject;  // the intact obstacle, hidden once smashed
    engine::Ref<engine::GameObject> _playerPosition;
    engine::Ref<engine::GameObject> _startButtonPromptPosition;
    engine::Ref<engine::GameObject> _smashButtonPromptPosition;
    engine::Ref<engine::GameObject> _cameraPosition;
    engine::Ref<engine::ParticleSystem> _smashParticles;  // required
    float _extraCameraHoldTime = 0;                       // seconds
    bool _save = false;
    std::string _uniqueID;

    SmashableState _currentState = SmashableState::Idle;
    bool _restoredFromSave = false;
    SmashableEvent _smashChangeStateEvent;
};
