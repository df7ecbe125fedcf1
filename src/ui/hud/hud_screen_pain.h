#pragma once

#include "combat/damage/damage_info.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "ui/hud/hud_element.h"

class Actor_HealthAndDeath;

// The red flash over the whole screen when the HUD's actor is hit: full at each hit, gone
// _fadeTime game seconds after the last one.
class HUD_ScreenPain : public HUD_Element {
public:
    static constexpr float kShownAbove = 0.001f;  // alpha at which the image is still drawn

    void AssignActorBehaviours() override;  // listens to the actor's hits
    void DamageReceived(const DamageInfo& hit);

    // ---- Queries ----------------------------------------------------------------------------------
    float alpha() const { return _alpha; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetImage(engine::Image* image) { _image = image; }
    void SetColor(const engine::Color& color) { _color = color; }
    void SetFadeTime(float seconds) { _fadeTime = seconds; }

protected:
    void Update() override;

private:
    engine::Ref<engine::Image> _image;  // full screen
    engine::Color _color{1, 0, 0, 1};
    float _fadeTime = 0.25f;  // game seconds
    engine::Ref<Actor_HealthAndDeath> _healthAndDeath;
    float _alpha = 0;
};
