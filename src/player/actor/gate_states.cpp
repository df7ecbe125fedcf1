/*
 * Turns a gate state into its printable name by using the enumerator's value as an index into a
 * table.
 */
#include "player/actor/gate_states.h"

#include <array>

namespace {

// Must follow the order of GateState exactly. A surplus name fails to compile, but a swapped or
// missing one does not: names shift, or the last entries stay empty.
constexpr std::array<std::string_view, GateStates::kCount> kNames = {
    "Dead",
    "Staggering",
    "Downed",
    "Conversing",
    "GameplayStopped",
    "Interacting",
    "PhoneRinging",
    "PhoneQueued",
    "InPhoneCall",
    "Dodging",
    "Teleporting",
    "Attacking",
    "FreeRunning",
    "LedgeGrabbing",
    "Grappling",
    "GrindingRail",
    "OnScooter",
    "InWater",
    "GrabbingCrate",
    "HoveringCrate",
    "InTrance",
    "Boogieing",
    "HoldingCart",
    "SelectionWheelOpen",
    "Shooting",
    "ShotFireRecently",
    "FlameBoosting",
    "DoingAnythingWithHeavy",
    "HoldingHeavy",
    "Smashing",
    "Overloading",
    "Roaring",
    "Sniffing",
    "Digging",
    "SuperSpeeding",
    "Bridging",
    "RaisingShield",
    "Paused",
    "InCutscene",
    "GameMenuOpen",
    "TimeFrozen",
    "InPuzzleRoom",
};

}  // namespace

std::string_view GateStateName(GateState state) {
    // Count has the value kCount, one past the last name, so it gets the fallback text.
    const auto index = static_cast<size_t>(state);
    return index < kNames.size() ? kNames[index] : std::string_view("(not a gate state)");
}
