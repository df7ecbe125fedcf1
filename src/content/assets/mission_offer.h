#pragma once

// A character of the world who offers an errand: using him (the interact button near him) starts
// his conversation, a greeting and a question whose last answer gives and starts the mission, then
// his thanks; any other answer gets his refusal. The mission goes into the one mission table, so
// that a saved game names it by its id.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "foundation/gameevents/game_event_trigger.h"

class MissionData;
namespace engine {
class GameObject;
class Object;
class Prefab;
}  // namespace engine

namespace veyran::content {

struct MissionOffer {
    std::string conversation;    // the conversation template's asset name
    std::string giverCharacter;  // the giver's character asset and the name it shows
    std::string giverName;
    std::string mission;  // the mission's asset name; the mission is found by it at every start
    std::string greeting, question, refused, thanks;
    std::vector<std::string> answers{"Not now", "I will"};  // the last one takes the errand
};

// A trigger of the shared game event `event` (one of the mission log's, such as "MissionStart")
// with the object `value` under `key`; an event that is not loaded is logged once here.
Corvo::Common::GameEvents::GameEventTrigger SharedEventTrigger(const char* event, const char* key,
                                                               engine::Object* value);

// Puts `mission` into the mission table already loaded, or into a new one, under `id`; once.
void AddToMissionDatabase(MissionData* mission, const char* id);

// A mission of one step, the errand's whole scene: made on first need (its step's asset is named
// `asset` + "/Step") and found again after.
MissionData* OneStepMission(const char* asset, const char* name, const char* description);

// Puts the one-step `mission` into the mission table under `id` and gives its step the template
// `templateName`, built by `build` at every start of the step; the template is made on first need.
void SetErrandScene(MissionData* mission, const char* id, const char* templateName,
                    void (*build)(engine::GameObject& root));

// The giver's conversation template, made on first need and found again after.
engine::Prefab* MissionOfferConversation(const MissionOffer& offer);

// The giver standing at `feet` facing `yawDegrees`: an actor that speaks as his character, and on a
// child "<name> Talk" his body on the "Actor" layer with the talk interaction that starts the offer's
// conversation. Once the mission is complete he has nothing more to offer: the talk child is built
// switched off then, and `QuietGiverTrigger` switches it off as the errand ends.
engine::GameObject* BuildMissionGiver(const std::string& name, const MissionOffer& offer,
                                      const engine::Vector3& feet, float yawDegrees);

// A trigger that switches the talk of the giver named `name` off at once, in the frame it runs (the
// press that ends an errand must not open his conversation again). Nothing without that giver.
Corvo::Common::GameEvents::GameEventTrigger QuietGiverTrigger(const std::string& name);

}  // namespace veyran::content
