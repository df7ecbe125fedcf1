#pragma once

#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "ui/hud/hud_element.h"

class Actor_Conversation;
class Actor_Grapple;

// The grapple's HUD marker. The element shows unless a conversation that stops gameplay holds its
// actor; the marker itself is kept hidden every frame (the button prompt on the point is what the
// player sees).
class HUD_Grappling : public HUD_Element {
public:
    void AssignActorBehaviours() override;  // the actor's grapple and conversation state
    bool CanDisplay() const override;

    // ---- Commands ---------------------------------------------------------------------------------
    // Turns the marker on by a random 60 to 300 degrees about the screen axis; nothing calls it in
    // the element's own frame.
    void SpinSprite();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetMarker(engine::GameObject* marker) { _marker = marker; }
    void SetCanvas(engine::GameObject* canvas) { _canvas = canvas; }

    // ---- Queries ----------------------------------------------------------------------------------
    Actor_Grapple* grapple() const;
    float spriteRotation() const { return _spriteRotation; }  // degrees, 0..360

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> _marker;  // a UI rectangle
    engine::Ref<engine::GameObject> _canvas;  // a UI rectangle
    float _spriteRotation = 0;                // degrees
    engine::Ref<Actor_Grapple> _grapple;
    engine::Ref<Actor_Conversation> _conversation;
};
