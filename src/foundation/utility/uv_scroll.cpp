/*
 * Adds each frame's movement to the material's current offset, which itself holds the progress;
 * without a renderer or material nothing happens.
 */
#include "foundation/utility/uv_scroll.h"

#include "engine/render/material.h"
#include "engine/runtime/time.h"

namespace Corvo::Common::Utility {

void UVScroll::Update() {
    engine::Renderer* renderer = myRenderer.Get();
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    material->SetMainTextureOffset(material->mainTextureOffset() + scrollSpeed * engine::Time::deltaTime());
}

}  // namespace Corvo::Common::Utility
