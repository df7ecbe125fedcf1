#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_HeavyPickUp;

// The lift's own marker over the liftable object in reach. It is placed one metre above the object
// while nothing is carried, and kept hidden: on screen a lift is marked by the lift prompt alone.
class HUD_HeavyPickUp : public HUD_Element {
public:
    static constexpr float kMarkerHeight = 1;  // metres above the hovered object

    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's lifting and conversation
    bool CanDisplay() const override;       // hidden while the actor's conversation stops gameplay

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::RectTransform* marker) { _marker = marker; }
    void SetCanvas(engine::RectTransform* canvas) { _canvas = canvas; }

protected:
    void Update() override;  // places the marker, and ends every frame with it hidden

private:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<Actor_HeavyPickUp> _heavyPickUp;
    engine::Ref<Actor_Conversation> _conversation;
};
