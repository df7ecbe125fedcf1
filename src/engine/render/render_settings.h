#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {

// How fog thickens with distance.
enum class FogMode { Linear, Exponential, ExponentialSquared };

// The scene-wide look of the current runtime: its fog and its sky. Data only: nothing is drawn; a
// fresh runtime starts with the fog off and no sky.
struct SceneLook {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.01f;  // per metre, for the exponential modes
    FogMode fogMode = FogMode::Exponential;
    Ref<Material> skybox;  // none: the camera's clear colour
};

class RenderSettings {
public:
    static const SceneLook& look();
    static void SetFog(bool on, const Color& color, float density, FogMode mode);
    static void SetSkybox(Material* skybox);
};

}  // namespace engine
