#pragma once

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "player/camera/lod_effect.h"

// Makes a scene draw its near world to a distance of its own: after all frame updates, so it wins
// over the quality distance the far-world pass applies in the frame's update.
class OverrideLodEffect : public engine::Component {
public:
    void SetLod(LODEffect* lod) { _lod = lod; }
    void SetDrawDistance(float metres) { _drawDistance = metres; }
    float drawDistance() const { return _drawDistance; }

private:
    void LateUpdate() override {
        if (LODEffect* lod = _lod.Get()) lod->OverrideDrawDistance(_drawDistance);
    }

    engine::Ref<LODEffect> _lod;  // authored
    float _drawDistance = 0;      // metres; authored
};
