/*
 * Fills one row of the mission list from a log entry and animates its badge for new entries.
 * Populate settles the texts, sprites and icons at the time of the call, whereas Update looks the
 * log entry up again each frame through the stored mission, so only the badge follows later
 * changes by itself.
 */
#include "ui/menus/mission_list_element.h"

#include <cmath>
#include <utility>

#include "engine/runtime/time.h"
#include "engine/scene/game_object.h"
#include "foundation/localisation/lingva_data.h"
#include "foundation/utility/extra_math.h"
#include "story/missions/mission_data.h"

namespace {

void Show(engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

void Enable(engine::Image* image, bool enabled) {
    if (image) image->SetEnabled(enabled);
}

}  // namespace

void MissionListElement::SetParts(Parts parts) {
    _missionName = parts.missionName;
    _description = parts.description;
    _descriptionRoot = parts.descriptionRoot;
    _quitRoot = parts.quitRoot;
    _background = parts.background;
    _normalBackgroundSprites = std::move(parts.normalBackgroundSprites);
    _trackedBackgroundSprites = std::move(parts.trackedBackgroundSprites);
    _fadedBackgroundSprite = parts.fadedBackgroundSprite;
    _trackingIcon = parts.trackingIcon;
    _checkboxIcon = parts.checkboxIcon;
    _checkIcon = parts.checkIcon;
    _trackingIconSprites = std::move(parts.trackingIconSprites);
    _fadedTextColor = parts.fadedTextColor;
    _newBadge = parts.newBadge;
}

Missions::MissionLogEntry* MissionListElement::logEntry() const {
    return _mission ? Missions::GetMissionLogEntry(_mission.Get()) : nullptr;
}

engine::Sprite* MissionListElement::ByType(const std::vector<engine::Ref<engine::Sprite>>& sprites,
                                           const MissionData& mission, const char* list) {
    // The mission type is used directly as an index, so each sprite list has to follow the order
    // of the enum. A list that is too short gives a logged error and no sprite; an empty slot
    // within range gives no sprite and no message.
    const auto index = static_cast<size_t>(mission.missionType);
    if (index < sprites.size()) return sprites[index].Get();
    _missingSprite.Error("MissionListElement on \"{}\": {} has no sprite for the type of mission \"{}\"",
                         gameObject().name(), list, mission.name());
    return nullptr;
}

void MissionListElement::Populate(const Missions::MissionLogEntry& entry) {
    const MissionData* mission = entry.missionData.Get();
    // Stored before the check, so an entry without a mission also drops the previous one, and
    // Update then hides the badge.
    _mission = entry.missionData;
    if (!mission) {
        engine::Log::Error("MissionListElement on \"{}\": a log entry without a mission has no row",
                           gameObject().name());
        return;
    }
    using State = Missions::MissionState;
    const State state = entry.missionState;
    const bool passive = mission->missionType == MissionType::Passive;
    const bool selected = Missions::selectedMission() == mission;

    if (_missionName) _missionName->SetText(Corvo::Lingva::LingvaData::ToText(mission->GetMissionName()));
    if (_description) mission->GetMissionDescription(*_description);
    Show(_quitRoot.Get(), mission->canQuit && state == State::InProgress);

    // Each branch below goes through here once and sets the same parts, so a row that is populated
    // again keeps no icon state or name colour from its former look.
    auto look = [&](engine::Sprite* background, bool tracking, bool checkbox, bool check, bool description,
                    const engine::Color& nameColor) {
        if (_background) _background->SetSprite(background);
        Enable(_trackingIcon.Get(), tracking);
        Enable(_checkboxIcon.Get(), checkbox);
        Enable(_checkIcon.Get(), check);
        Show(_descriptionRoot.Get(), description);
        if (_missionName) _missionName->SetColor(nameColor);
    };
    const engine::Color white(1, 1, 1, 1);
    // Tested first, so a completed mission is faded and checked even while it is the selected one.
    if (state == State::Complete) {
        look(_fadedBackgroundSprite.Get(), false, true, true, false, _fadedTextColor);
    } else if ((state == State::InProgress && !passive) || selected) {
        // Selection gives this look to any mission that is not complete, passive or not started
        // ones included; an unselected passive mission in progress falls through to the last
        // branch.
        look(ByType(_trackedBackgroundSprites, *mission, "the tracked backgrounds"), true, false, false, true,
             white);
        if (_trackingIcon)
            _trackingIcon->SetSprite(ByType(_trackingIconSprites, *mission, "the tracking icons"));
    } else {
        // A mission not yet started gets the faded background while InMission holds, but its name
        // stays white, unlike that of a completed one.
        engine::Sprite* background = state == State::NotStarted && Missions::InMission()
                                         ? _fadedBackgroundSprite.Get()
                                         : ByType(_normalBackgroundSprites, *mission, "the backgrounds");
        look(background, false, true, false, false, white);
    }
}

void MissionListElement::Update() {
    if (!_newBadge) return;
    const Missions::MissionLogEntry* entry = logEntry();
    const bool shown = entry && entry->isNew;
    // Compared first so that SetActive is called only on a change.
    if (shown != _newBadge->gameObject().activeSelf()) _newBadge->gameObject().SetActive(shown);
    if (!shown) return;
    // The sine runs from -1 to 1 and is mapped onto the range between the smallest and largest
    // scale. Unscaled time keeps the pulse going while the game is paused.
    const float scale = Corvo::Common::Utility::ExtraMath::Map(
        std::sin(kBadgePulseRate * engine::Time::unscaledTime()), -1, 1, kBadgeSmallest, kBadgeLargest);
    _newBadge->transform().SetLocalScale(engine::Vector3(scale, scale, scale));
}
