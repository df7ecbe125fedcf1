/*
 * Pushes the four stored fog values into the scene-wide render settings in one call.
 */
#include "world/props/fog_changer.h"

void FogChanger::UpdateFog() {
    engine::RenderSettings::SetFog(_enableFog, _fogColor, _density, _fogMode);
}
