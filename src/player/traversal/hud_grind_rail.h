#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_RailGrind;

// The rail's own marker over the nearest point of a rail in reach. It is placed a little above the
// point while the actor is near a rail and not on it, and kept hidden: on screen a rail is marked by
// its jump prompt alone.
class HUD_GrindRail : public HUD_Element {
public:
    static constexpr float kMarkerHeight = 0.25f;  // metres above the hover point

    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's rail grind and conversation
    bool CanDisplay() const override;       // hidden while the actor's conversation stops gameplay

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::RectTransform* marker) { _marker = marker; }
    void SetCanvas(engine::RectTransform* canvas) { _canvas = canvas; }

protected:
    void Update() override;  // places the marker, and ends every frame with it hidden

private:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<Actor_RailGrind> _railGrind;
    engine::Ref<Actor_Conversation> _conversation;
};
