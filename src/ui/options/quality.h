#pragma once

#include <cstdint>

#include "engine/runtime/manager_state.h"
#include "foundation/events/secure_event.h"
#include "foundation/gameevents/game_event_info.h"

// The graphics quality level and the level-of-detail distance, for the whole run. The level is
// handed to the renderer (whose list runs from low to high) and announced; the distance is a base
// plus a modifier that designers' events and the intro's end replace.
class Quality {
public:
    enum class QualityLevel : int32_t { High = 0, Medium = 1, Low = 2 };
    class QualityLevelEvent : public Corvo::Common::Utility::SecureEvent<QualityLevel> {
    public:
        QualityLevelEvent() = default;
    };

    // ---- Queries ----------------------------------------------------------------------------------
    static QualityLevel qualityLevel() { return state->_qualityLevel; }  // High at start
    // Metres: the player camera's far plane; region streaming loads within it less 40.
    static float lodDistance() { return state->_baseLodDistance + state->_lodDistanceModifier; }
    static float lodDistanceModifier() { return state->_lodDistanceModifier; }
    static QualityLevelEvent& qualityChangedEvent() { return state->_qualityChangedEvent; }

    // ---- Commands ---------------------------------------------------------------------------------
    // Sets the level, gives the renderer index 2 - level for the three known levels (another value
    // sets no index) and raises qualityChangedEvent in every case.
    static void SetQualityLevel(QualityLevel level);
    static void SetBaseLodDistance(float distance) { state->_baseLodDistance = distance; }
    static void SetLodDistanceModifier(float modifier) { state->_lodDistanceModifier = modifier; }

    // ---- Start-up and handlers --------------------------------------------------------------------
    // Start-up hook (after the first scene has loaded): listens to the return to the main menu and
    // to the shared LOD-distance event.
    static void Initialize();
    // The modifier becomes the payload's real "Distance" (0 without it); it replaces, never adds.
    static void ModifyLodDistanceReceived(const Corvo::Common::GameEvents::GameEventInfo& payload);
    static void QuitReceived() { state->_lodDistanceModifier = 0; }  // the level and base distance survive

private:
    struct State {
        float _baseLodDistance = 100;  // metres
        float _lodDistanceModifier = 0;
        QualityLevel _qualityLevel = QualityLevel::High;
        QualityLevelEvent _qualityChangedEvent;
    };
    static engine::ManagerState<State> state;
};
