/*
 * Moves the left and right edges of the HUD's content rectangle to fit a whole view, half a view
 * or none.
 */
#include "player/multiplayer/hud_multiplayer.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

void HUD_Multiplayer::SetUIScaling(int numPlayers, int playerIndex) {
    engine::RectTransform* scaler = _scaler.Get();
    engine::RectTransform* canvas = _canvasRect.Get();
    if (!scaler || !canvas) {
        _missingRects.Error(
            "HUD_Multiplayer on \"{}\" has no canvas or content rectangle; the HUD was not laid out.",
            gameObject().name());
        return;
    }
    const float w = canvas->rect().width;
    // Each case writes both offsets, so nothing remains of an earlier layout or of DisableUI.
    if (numPlayers == 1) {
        scaler->SetOffsetMin({0, 0});
        scaler->SetOffsetMax({0, 0});
    } else if (numPlayers == 2 && playerIndex == 0) {
        scaler->SetOffsetMin({0, 0});
        // On a canvas 1920 wide the right edge moves in by 960, leaving the left half.
        scaler->SetOffsetMax({-w * 0.5f, 0});
    } else if (numPlayers == 2 && playerIndex == 1) {
        scaler->SetOffsetMin({w * 0.5f, 0});
        scaler->SetOffsetMax({0, 0});
    }
}

void HUD_Multiplayer::DisableUI() {
    engine::RectTransform* scaler = _scaler.Get();
    // The canvas width is not needed here, so only the content rectangle is tested.
    if (!scaler) return;
    scaler->SetOffsetMin({kOffScreen, 0});
    scaler->SetOffsetMax({0, 0});
}

void HUD_Multiplayer::SetRects(engine::RectTransform* canvasRect, engine::RectTransform* scaler) {
    _canvasRect = canvasRect;
    _scaler = scaler;
}
