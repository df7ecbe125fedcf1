#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor_GroundSlam;

// Marks the ground-slam spot the player hovers: at the spot's place on the HUD's camera, kept within
// the central 80 per cent of the canvas, hidden when the spot lies behind the camera or none is
// hovered. It decides its own visibility and leaves out the base element's display step.
class HUD_GroundSlam : public HUD_Element {
public:
    static constexpr float kClamp = 0.4f;  // of the canvas's width and height, either side of centre

    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's ground slam

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::RectTransform* marker) { _marker = marker; }
    void SetCanvas(engine::RectTransform* canvas) { _canvas = canvas; }

protected:
    void Update() override;

private:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<Actor_GroundSlam> _groundSlam;
};
