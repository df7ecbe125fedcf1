#pragma once

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud_element.h"

// Lays a player's HUD out for one view or for his half of a split screen, by the offsets of the
// rectangle that holds the HUD's content from the edges of the HUD's canvas.
class HUD_Multiplayer : public HUD_Element {
public:
    // One player: the whole screen. Two: index 0 the left half, index 1 the right half. Any other
    // combination changes nothing.
    void SetUIScaling(int numPlayers, int playerIndex);
    // Pushes the HUD off the screen to the right (the second player's HUD while the screen is whole).
    void DisableUI();

    // ---- Authoring --------------------------------------------------------------------------------
    void SetRects(engine::RectTransform* canvasRect, engine::RectTransform* scaler);

private:
    static constexpr float kOffScreen = 10000;  // pixels to the right

    engine::Ref<engine::RectTransform> _canvasRect;  // the HUD canvas's rectangle; its width is read
    engine::Ref<engine::RectTransform> _scaler;      // holds the content; its offsets are written
    engine::LogOnce _missingRects;                   // laid out every frame: report once
};
