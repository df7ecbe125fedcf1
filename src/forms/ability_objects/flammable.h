#pragma once

#include "engine/scene/component.h"
#include "foundation/events/secure_event.h"

enum class FlammableState { Normal = 0, OnFire = 1, Burnt = 2 };

// A world object that burns: lit by the fire stream, fire hits and game events, it burns for a
// time. Burning enemies build on it.
class Flammable : public engine::Component {
public:
    // ---- Queries ----------------------------------------------------------------------------------
    FlammableState flammableState() const { return _flammableState; }
    float currentBurnLength() const { return _currentBurnLength; }  // seconds the current fire lasts

    // ---- Commands ---------------------------------------------------------------------------------
    // Lights it for `time` seconds; only a Normal one catches fire. Raises burnStartEvent.
    void SetOnFire(float time);
    void SetOnFire() { SetOnFire(_burnTime); }

    // ---- Events -----------------------------------------------------------------------------------
    Corvo::Common::Utility::SecureEvent<>& burnStartEvent() { return _burnStartEvent; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetBurnTime(float seconds) { _burnTime = seconds; }

private:
    float _burnTime = 5;  // seconds: every lighting road but the fire hit, which passes its own
    FlammableState _flammableState = FlammableState::Normal;
    float _burnTimer = 0;          // seconds on fire
    float _currentBurnLength = 0;  // seconds
    bool _fireHasOccurred = false;
    Corvo::Common::Utility::SecureEvent<> _burnStartEvent;
};
