#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_Smashing;

// The smashing ability's HUD marker. The element shows unless a conversation that stops gameplay
// holds its actor; the marker itself is kept hidden every frame.
class HUD_Smashing : public HUD_Element {
public:
    void AssignActorBehaviours() override;  // the actor's smashing ability and conversation state
    bool CanDisplay() const override;

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::GameObject* marker) { _marker = marker; }
    void SetCanvas(engine::Canvas* canvas) { _canvas = canvas; }

    // ---- Queries ----------------------------------------------------------------------------------
    Actor_Smashing* smashing() const;

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> _marker;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<Actor_Smashing> _smashing;
    engine::Ref<Actor_Conversation> _conversation;
};
