#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/events/secure_event.h"

// A machine the electric form overloads: the twin of Smashable. Idle -> Overloading -> Overloaded
// (or back to Idle on a cancel), every change raised, and with `_save` the overload remembered in
// the custom value "Overloadables." + its unique id. Its ambient particles run while it is not
// overloaded. Found through its colliders on the layer "Overloadable".
class Overloadable : public engine::Component {
public:
    enum class OverloadableState : int32_t { Idle = 0, Overloading = 1, Overloaded = 2 };
    using OverloadableEvent = Corvo::Common::Utility::SecureEvent<OverloadableState>;

    static constexpr const char* kSavePrefix = "Overloadables.";

    // ---- Queries ----------------------------------------------------------------------------------
    OverloadableState currentState() const { return _currentState; }
    // Set when the overloaded state came from the save rather than from an overload in this session.
    bool restoredFromSave() const { return _restoredFromSave; }
    engine::Transform* playerPosition() const;          // the player mark (this object without one)
    engine::Transform* cameraPosition() const;          // the camera shot's pose (this object without one)
    engine::Vector3 startButtonPromptPosition() const;  // world space
    engine::Vector3 overchargeButtonPromptPosition() const;  // world space
    std::string SaveKey() const { return kSavePrefix + _uniqueID; }

    // ---- Commands ---------------------------------------------------------------------------------
    void BeginOverloading();   // Overloading, raised
    void CancelOverloading();  // Idle, raised
    void Overload();           // the effect, once: remembered (with `_save`), Overloaded, raised, particles

    // ---- Events -----------------------------------------------------------------------------------
    OverloadableEvent& overloadStateEvent() { return _overloadStateEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetPlayerPosition(engine::GameObject* mark) { _playerPosition = mark; }
    void SetStartButtonPromptPosition(engine::GameObject* mark) { _startButtonPromptPosition = mark; }
    void SetOverchargeButtonPromptPosition(engine::GameObject* mark) {
        _overchargeButtonPromptPosition = mark;
    }
    void SetCameraPosition(engine::GameObject* mark) { _cameraPosition = mark; }
    void SetAmbientParticles(engine::ParticleSystem* particles) { _ambientParticles = particles; }
    void SetOverloadParticles(engine::ParticleSystem* particles) { _overloadParticles = particles; }
    void SetSave(bool save, std::string uniqueID) {
        _save = save;
        _uniqueID = std::move(uniqueID);
    }

private:
    void Start() override;   // reads the saved state
    void Update() override;  // the ambient particles follow the state
    void ChangeState(OverloadableState state);
    bool Saves() const;  // `_save` with a usable id

    // Authored.
    engine::Ref<engine::GameObject> _playerPosition;
    engine::Ref<engine::GameObject> _startButtonPromptPosition;
    engine::Ref<engine::GameObject> _overchargeButtonPromptPosition;
    engine::Ref<engine::GameObject> _cameraPosition;
    engine::Ref<engine::ParticleSystem> _ambientParticles;   // may be none
    engine::Ref<engine::ParticleSystem> _overloadParticles;  // required
    bool _save = false;
    std::string _uniqueID;

    OverloadableState _currentState = OverloadableState::Idle;
    bool _restoredFromSave = false;
    OverloadableEvent _overloadStateEvent;
};
