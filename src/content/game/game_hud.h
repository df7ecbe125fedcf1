#pragma once

class Actor;

namespace veyran::content {

// The lead player's HUD in the game: the shared player HUD with the mission banner (given, started,
// complete, quit, failed) after the extra-controls row. A line in the log tells each slide-in alert
// and each banner as it appears, and the coin counter each time it slides in.
void BuildGameHud(Actor& player);

}  // namespace veyran::content
