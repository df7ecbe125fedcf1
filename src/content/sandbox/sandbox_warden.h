#pragma once

// The sandbox's speaking character, the Warden, and his errand. Using him (the interact button near
// him) starts his conversation: a greeting, a question with two answers and, for the willing
// answer, the game events that give and start the mission "Light the road". Its two steps are
// met by the custom value "Lanterns.Lit" (the lanterns along the road, each lit by using it); the
// designer-wired watchers on that value set the second step and complete the mission. Every change
// of the mission log is printed, whole, to the run's log; so are the conversation's lines.

#include <vector>

#include "engine/core/math.h"

namespace engine {
class GameObject;
}
class ActorBehaviour;
class MissionData;

namespace veyran::content {

inline constexpr const char* kWardenMission = "Missions/LightTheRoad";
inline constexpr const char* kLanternsLit = "Lanterns.Lit";

// The errand's mission with its two steps, made on first need and found again after.
MissionData* WardenMission();

// The hero's side of talking and using things: his character for conversations, his button prompts
// and his interaction (point 0.8 m ahead at waist height, 1.5 m of reach).
void AddHeroTalking(engine::GameObject& hero, std::vector<ActorBehaviour*>& behaviours);

// The log's reports other authored stories share: every change of the mission log, printed whole,
// on `owner`; and each line, question and answer of the conversation whose root is `root`.
void AddSandboxMissionReport(engine::GameObject& owner);
void AddSandboxConversationReport(engine::GameObject& root);

// The Warden standing at `position` facing `yawDegrees`; the lanterns at `lanterns`; the mission
// log's report and the watchers that step and complete the errand.
engine::GameObject* BuildSandboxWarden(const engine::Vector3& position, float yawDegrees,
                                       const std::vector<engine::Vector3>& lanterns);

}  // namespace veyran::content
