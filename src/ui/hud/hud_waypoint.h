#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text_label.h"

class Waypoint;

// One marker of a HUD's waypoint layer: an icon, an edge arrow and the distance under them, for the
// waypoint it tracks. It only holds its parts; the waypoint layer places and fills it every frame.
// The waypoint is watched, not kept: a waypoint its creator has dropped reads as none.
class HUD_Waypoint : public engine::Component {
public:
    void Initialize(const std::shared_ptr<Waypoint>& waypoint) { _waypoint = waypoint; }

    // ---- Queries ----------------------------------------------------------------------------------
    std::shared_ptr<Waypoint> waypoint() const { return _waypoint.lock(); }      // none once dropped
    engine::Image* waypointImage() const { return _waypointImage.Get(); }        // may be none
    engine::Image* arrowImage() const { return _arrowImage.Get(); }              // may be none
    engine::RichTextLabel* distanceText() const { return _distanceText.Get(); }  // may be none

    // ---- Authoring --------------------------------------------------------------------------------
    void SetWaypointImage(engine::Image* image) { _waypointImage = image; }
    void SetArrowImage(engine::Image* image) { _arrowImage = image; }
    void SetDistanceText(engine::RichTextLabel* label) { _distanceText = label; }

private:
    engine::Ref<engine::Image> _waypointImage;  // the icon, shown while on screen near the centre
    engine::Ref<engine::Image> _arrowImage;     // the edge arrow, turned toward the waypoint
    engine::Ref<engine::RichTextLabel> _distanceText;
    std::weak_ptr<Waypoint> _waypoint;
};
