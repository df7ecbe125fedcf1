#pragma once

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

// Gives the scene its sky when it starts.
class SkyboxChanger : public engine::Component {
public:
    void SetSkybox(engine::Material* skybox) { _skybox = skybox; }

private:
    void Start() override;

    engine::Ref<engine::Material> _skybox;
};
