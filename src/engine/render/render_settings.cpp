/*
 * Static access to the SceneLook that the current runtime's RenderService holds; nothing is stored
 * here.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_service.h"

namespace engine {

const SceneLook& RenderSettings::look() {
    return Runtime::Current().Get<RenderService>().sceneLook();
}

void RenderSettings::SetFog(bool on, const Color& color, float density, FogMode mode) {
    // Bound by reference, so the four writes land in the service's own look; its skybox is left as
    // it was.
    SceneLook& look = Runtime::Current().Get<RenderService>().sceneLook();
    look.fog = on;
    look.fogColor = color;
    look.fogDensity = density;
    look.fogMode = mode;
}

void RenderSettings::SetSkybox(Material* skybox) {
    Runtime::Current().Get<RenderService>().sceneLook().skybox = skybox;
}

}  // namespace engine
