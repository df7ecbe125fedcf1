#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"

class AlienData;

// A designer's volume that names the form suited to its spot for the ability hint. Its collider sits
// on the layer "AlienAbilityDetection"; a zone wins over every object the hint would otherwise see.
class AbilityDetectionZone : public engine::Component {
public:
    AlienData* alien() const { return _alien.Get(); }
    void SetAlien(AlienData* alien) { _alien = alien; }

private:
    engine::Ref<AlienData> _alien;
};
