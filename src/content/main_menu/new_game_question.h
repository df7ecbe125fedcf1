#pragma once

class GlobalReferences;

namespace veyran::content {

// The question New Game asks over a saved game, a yes/no popup on the platform popup host (the one
// popup place the menu has). Yes sends `kNewGameConfirmed`, which starts the new game; no sends
// `kNewGameDeclined` and leaves the menu and the save as they were. Sets the global references'
// new-game trigger to ask it; runs with the preloaded assets.
inline constexpr const char* kNewGameConfirmed = "NewGameConfirmed";
inline constexpr const char* kNewGameDeclined = "NewGameDeclined";
void LoadNewGameQuestion(GlobalReferences& references);

}  // namespace veyran::content
