#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "ui/hud/hud_element.h"

// The little indicator that the game is saving: every save broadcast brings it in within 0.1 s and
// keeps it 2.5 s, then it fades out over 0.5 s. It counts real time, so it also shows for saves made
// while the game is paused. The animation on the icon's object runs until 2 s after the fade out
// began.
class HUD_SavingIcon : public HUD_Element {
public:
    static constexpr float kShowSeconds = 2.5f;
    static constexpr float kFadeInRate = 10;  // alpha per real second
    static constexpr float kFadeOutRate = 2;  // alpha per real second
    static constexpr float kIdleAt = -10;     // real seconds; the count stops there
    static constexpr float kAnimationUntil = -2;

    void SaveReceived(const std::string& chunkId);

    // ---- Queries ----------------------------------------------------------------------------------
    float iconTimeLeft() const { return _iconTimeLeft; }
    float alpha() const { return _iconColor.a; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetIcon(engine::Image* icon) { _icon = icon; }

protected:
    void Update() override;

private:
    void Start() override;

    engine::Ref<engine::Image> _icon;  // an animator on its object, when it has one, is the animation
    float _iconTimeLeft = kIdleAt;     // idle at start: no save has been made
    engine::Color _iconColor{1, 1, 1, 0};
};
