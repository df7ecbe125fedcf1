#pragma once

#include <string>
#include <string_view>

#include "player/actor/actor_behaviour.h"

// Gathers a player's on-screen debug text: the other behaviours add one line each per frame, and
// the text of a frame is complete once the next frame begins.
class Actor_Debug : public ActorBehaviour {
public:
    // ---- Commands ---------------------------------------------------------------------------------
    void DisplayText(std::string_view text);  // appends the text and "\n" to this frame's text

    // ---- Queries ----------------------------------------------------------------------------------
    const std::string& debugInfo() const { return _debugInfo; }          // gathered so far this frame
    const std::string& lastDebugInfo() const { return _lastDebugInfo; }  // the whole previous frame

    // ---- Behaviour calls --------------------------------------------------------------------------
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;  // starts a new frame's text

private:
    std::string _lastDebugInfo;  // the complete text of the previous frame
    std::string _debugInfo;      // this frame's text; one line per call, each ended by "\n"
};
