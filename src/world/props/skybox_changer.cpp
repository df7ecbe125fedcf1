/*
 * Sets the scene-wide skybox once, from the stored material reference.
 */
#include "world/props/skybox_changer.h"

#include "engine/render/render_settings.h"

void SkyboxChanger::Start() {
    engine::RenderSettings::SetSkybox(_skybox.Get());
}
