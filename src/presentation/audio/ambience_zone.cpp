/*
 * Runs one emitter from two trigger callbacks and a per-frame countdown, which share the left flag
 * and the timer. Entry and exit both zero the timer, so each exit grants the full lingering time.
 */
#include "presentation/audio/ambience_zone.h"

#include <algorithm>

#include "engine/runtime/time.h"

void AmbienceZone::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    engine::AudioEmitter* emitter = _studioEventEmitter.Get();
    if (emitter && !emitter->IsPlaying()) emitter->Play();
    _exitedZone = false;
    _extraTimer = 0;
}

void AmbienceZone::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    _exitedZone = true;
    _extraTimer = 0;
}

void AmbienceZone::Update() {
    engine::AudioEmitter* emitter = _studioEventEmitter.Get();
    if (!emitter || !emitter->IsPlaying() || !_exitedZone) return;
    // The cap keeps the timer bounded yet above the threshold: a length of 10 holds it at 11 at
    // most.
    _extraTimer = std::min(_extraTimer + engine::Time::deltaTime(), _extraTimeLength + 1);
    if (_extraTimer >= _extraTimeLength) emitter->Stop();
}

void AmbienceZone::OnDestroy() {
    engine::AudioEmitter* emitter = _studioEventEmitter.Get();
    if (emitter && emitter->IsPlaying()) emitter->Stop();
}
