#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "foundation/gameevents/game_event_receiver.h"

class Actor;

namespace veyran::content {

// Writes one line to the log for every send of its event, built from the send's payload; the
// sandbox's way of showing what its script does.
class SandboxReport : public GameEventReceiver {
public:
    using Line = std::function<std::string(const Corvo::Common::GameEvents::GameEventInfo&)>;
    void SetLine(Line line) { _line = std::move(line); }

    void ReceiveEvent(const Corvo::Common::GameEvents::GameEventInfo& payload) override;

    // What the screen's fade overlay shows now, for report lines.
    static std::string Overlay();
    // " (game time <seconds> s)".
    static std::string GameClock();

private:
    Line _line;
};

// To a tenth; a value that rounds to zero reads "0.0", never "-0.0".
float ToATenth(float value);
// "(x, y, z)" to a tenth of a metre; a value that rounds to zero reads "0.0", never "-0.0".
std::string WhereToATenth(const engine::Vector3& p);
// Logs "<the hero's name> <what>" ("The hero" once he is gone): a sandbox hero's report line.
void SayOfHero(const Actor* hero, const std::string& what);

}  // namespace veyran::content
