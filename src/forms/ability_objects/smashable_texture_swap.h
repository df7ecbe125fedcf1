#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "forms/ability_objects/smashable.h"

// Gives a smashable's renderers the first of its textures when it starts. It listens to the
// smashable's changes but changes nothing on them.
class SmashableTextureSwap : public engine::Component {
public:
    // ---- Authoring --------------------------------------------------------------------------------
    void SetSmashable(Smashable* smashable) { _smashable = smashable; }
    void AddRenderer(engine::Renderer* renderer) { _renderers.emplace_back(renderer); }
    // Any asset a material takes as a texture.
    void AddTexture(engine::Object* texture) { _textures.emplace_back(texture); }

private:
    void Start() override;
    void StateChanged(Smashable::SmashableState) {}

    engine::Ref<Smashable> _smashable;
    std::vector<engine::Ref<engine::Renderer>> _renderers;
    std::vector<engine::Ref<engine::Object>> _textures;
};
