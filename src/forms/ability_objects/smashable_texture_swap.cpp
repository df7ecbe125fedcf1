/*
 * Puts the first texture in its list on the main texture slot of the listed renderers' materials,
 * once at start.
 */
#include "forms/ability_objects/smashable_texture_swap.h"

#include "engine/render/material.h"

void SmashableTextureSwap::Start() {
    if (Smashable* smashable = _smashable.Get())
        smashable->smashChangeStateEvent().AddListener(this, &SmashableTextureSwap::StateChanged);
    // Later textures are not used. An empty list or an empty first entry leaves the materials
    // untouched.
    const engine::Object* texture = _textures.empty() ? nullptr : _textures.front().Get();
    if (!texture) return;
    for (const engine::Ref<engine::Renderer>& held : _renderers)
        if (engine::Renderer* renderer = held.Get())
            if (engine::Material* material = renderer->material())
                material->SetTexture(engine::Material::kMainTexture, texture);
}
