#pragma once

#include "engine/core/math.h"
#include "engine/render/render_settings.h"
#include "engine/scene/component.h"

// Gives the scene its fog whenever it is enabled: a region's sub-scene brings the air of its place.
class FogChanger : public engine::Component {
public:
    void UpdateFog();  // the scene's fog on or off, with this colour, density and mode

    // ---- Authoring --------------------------------------------------------------------------------
    void SetFog(bool enableFog, const engine::Color& color, float density,
                engine::FogMode mode = engine::FogMode::Exponential) {
        _enableFog = enableFog;
        _fogColor = color;
        _density = density;
        _fogMode = mode;
    }

private:
    void OnEnable() override { UpdateFog(); }

    bool _enableFog = true;
    engine::Color _fogColor{0.5f, 0.5f, 0.5f, 1};
    float _density = 0.01f;  // per metre
    engine::FogMode _fogMode = engine::FogMode::Exponential;
};
