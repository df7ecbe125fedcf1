#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "foundation/gameevents/game_event_info.h"

// Answers the designers' three audio game events of the shared references: play a sound, play it
// at an object, and set a parameter on every running instance of one event path.
class EventReceiver_FMOD {
public:
    // Start-up hook (after the first scene has loaded). The subscriptions last for the whole run.
    static void Initialize();

    // Plays the payload's audio path "Event" once, at the object "Location" when it names a living
    // scene object, else at the world origin. An empty or missing "Event" plays nothing.
    static void FMODEventReceived(const Corvo::Common::GameEvents::GameEventInfo& info);
    // Sets the string "Parameter" to the real "Value" on every running instance of the audio path
    // "Event".
    static void FMODParameterReceived(const Corvo::Common::GameEvents::GameEventInfo& info);

    // One-shots; an empty path plays nothing.
    static void PlayFMODEventOneShot(std::string_view eventPath);
    static void PlayFMODEventOneShot(std::string_view eventPath, const engine::Vector3& worldSpacePos);
};
