#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

// Something on a scene object that would be drawn with a material. Data only: nothing is drawn.
// A renderer has one material slot, or as many as its mesh has parts; slot 0 is "the" material.
class Renderer : public Component {
public:
    Material* sharedMaterial() const { return sharedMaterials_.front().Get(); }
    void SetSharedMaterial(Material* material) {
        sharedMaterials_.front() = material;
        instance_.reset();
    }
    // This renderer's own copy of its material, made from the shared one on first use, so that a
    // change here reaches no other renderer. Null while there is no shared material.
    Material* material() {
        if (!instance_ && sharedMaterial()) instance_ = sharedMaterial()->MakeInstance();
        return instance_.get();
    }

    // ---- Material slots ---------------------------------------------------------------------------
    int materialCount() const { return static_cast<int>(sharedMaterials_.size()); }  // at least 1
    const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
    // One material per slot; the count of slots follows. An empty list leaves one empty slot.
    void SetSharedMaterials(std::vector<Ref<Material>> materials) {
        sharedMaterials_ = std::move(materials);
        if (sharedMaterials_.empty()) sharedMaterials_.emplace_back();
        instance_.reset();
    }

private:
    std::vector<Ref<Material>> sharedMaterials_{Ref<Material>()};  // never empty
    std::unique_ptr<Material> instance_;                           // of slot 0
};

}  // namespace engine
