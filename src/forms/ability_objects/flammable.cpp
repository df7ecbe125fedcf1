#include "forms/ability_objects/flammable.h"

void Flammable::SetOnFire(float time) {
    if (_flammableState != FlammableState::Normal) return;
    _fireHasOccurred = true;
    _flammableState = FlammableState::OnFire;
    _currentBurnLength = time;
    _burnTimer = 0;
    _burnStartEvent.Invoke();
}
