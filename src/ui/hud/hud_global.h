#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"

class HUD;
class HUD_Element;

// The widgets that exist once for the whole screen, on a canvas of their own, under one root per
// game scene. From its creation on it attaches itself to every player HUD that starts, and those
// HUDs take its widgets into their own lists after their own. Its widgets belong to the first HUD
// that started: a widget keeps the first parent it is given.
class HUD_Global : public engine::Component {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void AssignGlobalHud(HUD* hud);  // attaches itself to `hud` (none: nothing)
    void SetActive(bool active);     // switches the global canvas; nothing without one

    // ---- Queries ----------------------------------------------------------------------------------
    // A fresh list, at each call, of the widgets on active objects under the root, in hierarchy order.
    std::vector<HUD_Element*> hudElements() const;
    engine::Canvas* canvas() const { return _canvas.Get(); }  // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetCanvas(engine::Canvas* canvas) { _canvas = canvas; }

private:
    void Awake() override;

    engine::Ref<engine::Canvas> _canvas;
};
