#pragma once

#include "engine/core/object.h"
#include "engine/runtime/manager_state.h"
#include "engine/ui/sprite.h"
#include "foundation/gameevents/trigger_object.h"
#include "foundation/localisation/lingva_data.h"
#include "story/missions/mission_data.h"

// A volume that names a place: an actor walking in sees the name and icon on its HUD's location
// banner, and the zone it records is the one the voice lines, the combat music and the pause menu's
// zone page read.
class TriggerObject_NamedLocation : public TriggerObject {
public:
    using MissionZone = MissionData::MissionZone;

    // The banner shows (when the popup setting is on, a name is given and the actor's HUD has a
    // location banner); the recorded zone becomes this volume's in every case.
    void TriggerAction(Actor* actor) override;

    // ---- Queries ----------------------------------------------------------------------------------
    Corvo::Lingva::LingvaData* locationName() const { return _locationName.Get(); }
    engine::Sprite* icon() const { return _icon.Get(); }
    MissionZone zone() const { return _zone; }
    bool showPopup() const { return _showPopup; }
    // The zone of the named place last entered; Neutral until one is.
    static MissionZone currentZone() { return state->_currentZone; }
    static void SetCurrentZone(MissionZone zone) { state->_currentZone = zone; }

    // ---- Authoring --------------------------------------------------------------------------------
    void SetLocationName(Corvo::Lingva::LingvaData* name) { _locationName = name; }
    void SetIcon(engine::Sprite* icon) { _icon = icon; }
    void SetZone(MissionZone zone) { _zone = zone; }
    void SetShowPopup(bool show) { _showPopup = show; }

private:
    MissionZone _zone = MissionZone::Neutral;
    engine::Ref<Corvo::Lingva::LingvaData> _locationName;  // none: no banner
    engine::Ref<engine::Sprite> _icon;
    bool _showPopup = true;

    struct State {
        MissionZone _currentZone = MissionZone::Neutral;
    };
    static engine::ManagerState<State> state;
};
