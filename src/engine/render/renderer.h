#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

// Something on a scene object that would be drawn with a material. Data only: nothing is drawn.
class Renderer : public Component {
public:
    Material* sharedMaterial() const { return sharedMaterial_.Get(); }
    void SetSharedMaterial(Material* material) {
        sharedMaterial_ = material;
        instance_.reset();
    }
    // This renderer's own copy of its material, made from the shared one on first use, so that a
    // change here reaches no other renderer. Null while there is no shared material.
    Material* material() {
        if (!instance_ && sharedMaterial_) instance_ = sharedMaterial_->MakeInstance();
        return instance_.get();
    }

private:
    Ref<Material> sharedMaterial_;
    std::unique_ptr<Material> instance_;
};

}  // namespace engine
