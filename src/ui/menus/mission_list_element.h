#pragma once

#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/sprite.h"
#include "story/missions/missions.h"

class MissionData;

// One row of the pause menu's mission list: a log entry's name, description, state, tracking and
// "new" badge. Tracked rows (the running mission, or the selected one) stand out and show their
// description; completed rows are faded and ticked.
class MissionListElement : public engine::Component {
public:
    static constexpr float kBadgePulseRate = 4;  // radians per real second
    static constexpr float kBadgeSmallest = 0.8f;
    static constexpr float kBadgeLargest = 1.1f;

    void Populate(const Missions::MissionLogEntry& entry);

    // ---- Queries ----------------------------------------------------------------------------------
    // The entry shown, looked up in the log by its mission (the log moves its entries about); none
    // before Populate or once the mission has left the log.
    Missions::MissionLogEntry* logEntry() const;

    // ---- Authoring --------------------------------------------------------------------------------
    struct Parts {
        engine::Ref<engine::RichTextLabel> missionName, description;
        engine::Ref<engine::RectTransform> descriptionRoot, quitRoot;
        engine::Ref<engine::Image> background;
        std::vector<engine::Ref<engine::Sprite>> normalBackgroundSprites;   // by MissionType
        std::vector<engine::Ref<engine::Sprite>> trackedBackgroundSprites;  // by MissionType
        engine::Ref<engine::Sprite> fadedBackgroundSprite;
        engine::Ref<engine::Image> trackingIcon, checkboxIcon, checkIcon;
        std::vector<engine::Ref<engine::Sprite>> trackingIconSprites;  // by MissionType
        engine::Color fadedTextColor{0.5f, 0.5f, 0.5f, 1};
        engine::Ref<engine::RectTransform> newBadge;
    };
    void SetParts(Parts parts);

private:
    void Update() override;
    engine::Sprite* ByType(const std::vector<engine::Ref<engine::Sprite>>& sprites,
                           const MissionData& mission, const char* list);

    engine::Ref<engine::RichTextLabel> _missionName;
    engine::Ref<engine::RichTextLabel> _description;
    engine::Ref<engine::RectTransform> _descriptionRoot;
    engine::Ref<engine::RectTransform> _quitRoot;
    engine::Ref<engine::Image> _background;
    std::vector<engine::Ref<engine::Sprite>> _normalBackgroundSprites;
    std::vector<engine::Ref<engine::Sprite>> _trackedBackgroundSprites;
    engine::Ref<engine::Sprite> _fadedBackgroundSprite;
    engine::Ref<engine::Image> _trackingIcon;
    engine::Ref<engine::Image> _checkboxIcon;
    engine::Ref<engine::Image> _checkIcon;
    std::vector<engine::Ref<engine::Sprite>> _trackingIconSprites;
    engine::Color _fadedTextColor{0.5f, 0.5f, 0.5f, 1};
    engine::Ref<engine::RectTransform> _newBadge;
    engine::Ref<MissionData> _mission;  // of the entry shown
    engine::LogOnce _missingSprite;
};
