#pragma once

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_Interaction;

// The interaction's own marker. It is kept hidden: on screen an interaction is marked by the
// interact prompt alone.
class HUD_Interaction : public HUD_Element {
public:
    // ---- Called by the HUD ------------------------------------------------------------------------
    void AssignActorBehaviours() override;  // the actor's interaction and conversation
    bool CanDisplay() const override;       // hidden while the actor's conversation stops gameplay

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::RectTransform* marker) { _marker = marker; }
    void SetCanvas(engine::RectTransform* canvas) { _canvas = canvas; }

protected:
    void Update() override;  // ends every frame with the marker hidden

private:
    engine::Ref<engine::RectTransform> _marker;
    engine::Ref<engine::RectTransform> _canvas;
    engine::Ref<Actor_Interaction> _interaction;
    engine::Ref<Actor_Conversation> _conversation;
};
