#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

// What a character can be busy with that keeps his behaviours from starting. Each state is read
// live from the one behaviour or manager that owns it (GateReader); a character without that
// behaviour never holds it. Keep each meaning exact: two readers that mean different things (doing
// anything with a heavy object, and holding one) are two states.
enum class GateState : uint8_t {
    // Life and health.
    Dead,        // the health says dead
    Staggering,  // within the stagger time after damage
    Downed,      // the death reset holds him down, waiting for a revival
    // Story.
    Conversing,       // any conversation is current, of any type
    GameplayStopped,  // the current conversation stops gameplay (dialogue, cutscene)
    Interacting,      // the interaction's routine runs
    PhoneRinging,     // a call could be answered now
    PhoneQueued,      // the phone's queue of calls is not empty
    InPhoneCall,      // a call's conversation runs
    // Moves and traversal.
    Dodging,        // the dodge timer runs
    Teleporting,    // a teleport runs
    Attacking,      // the attack runner has a current attack that has not finished
    FreeRunning,    // a free-run element is current (leaping to it or sitting on it)
    LedgeGrabbing,  // a ledge hop runs
    Grappling,      // the grapple targets or pulls (any state but its resting one)
    GrindingRail,   // on a rail
    OnScooter,      // the scooter is out and ridden
    InWater,        // a water zone holds him
    GrabbingCrate,  // a push-pull crate is held
    HoveringCrate,  // a push-pull crate is in reach
    InTrance,       // the puzzle room's trance tile holds him
    Boogieing,      // the puzzle room's boogie-tile queue is not empty
    HoldingCart,    // the puzzle room's push-cart edge is held
    // Forms and their abilities.
    SelectionWheelOpen,      // this player's form wheel is open
    Shooting,                // the fire stream runs
    ShotFireRecently,        // less than half a second since the fire stream last ran
    FlameBoosting,           // a flame boost runs
    DoingAnythingWithHeavy,  // a lift, drop or throw runs, or a heavy object is held
    HoldingHeavy,            // a heavy object is held (carried between the hands)
    Smashing,                // from a smash's start until it is cancelled
    Overloading,             // an overload target is held
    Roaring,                 // the roar runs
    Sniffing,                // the sniff animation plays
    Digging,                 // a dig at a dig spot runs
    SuperSpeeding,           // super speed in any state but its idle one
    Bridging,                // the crystal bridge in any state but its idle one
    RaisingShield,           // a crystal wall is being raised
    // Game-wide, the same for every character.
    Paused,        // the game is paused
    InCutscene,    // a cutscene runs
    GameMenuOpen,  // the pause menu is open
    TimeFrozen,    // game time is held by any freeze token
    InPuzzleRoom,  // a rhythm puzzle room is current

    Count  // not a state
};

std::string_view GateStateName(GateState state);  // the enumerator's name, for logs and tests

// A set of gate states: a bit per state, cheap to copy, usable in constant expressions.
class GateStates {
public:
    static constexpr int kCount = static_cast<int>(GateState::Count);
    static_assert(kCount <= 64, "GateStates keeps a bit per state in 64 bits");

    constexpr GateStates() = default;
    constexpr GateStates(std::initializer_list<GateState> states) {
        for (GateState state : states) bits_ |= Bit(state);
    }
    static constexpr GateStates All() {
        return FromBits(kCount == 64 ? ~uint64_t{0} : (uint64_t{1} << kCount) - 1);
    }

    // ---- Queries ----------------------------------------------------------------------------------
    constexpr bool Has(GateState state) const { return (bits_ & Bit(state)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool Intersects(GateStates other) const { return (bits_ & other.bits_) != 0; }
    constexpr uint64_t bits() const { return bits_; }

    // ---- Set algebra ------------------------------------------------------------------------------
    constexpr GateStates With(GateState state) const { return FromBits(bits_ | Bit(state)); }
    constexpr GateStates Without(GateState state) const { return FromBits(bits_ & ~Bit(state)); }
    constexpr GateStates operator|(GateStates other) const { return FromBits(bits_ | other.bits_); }
    constexpr GateStates operator&(GateStates other) const { return FromBits(bits_ & other.bits_); }
    constexpr GateStates Complement() const { return FromBits(All().bits_ & ~bits_); }
    constexpr bool operator==(const GateStates&) const = default;

private:
    static constexpr uint64_t Bit(GateState state) { return uint64_t{1} << static_cast<int>(state); }
    static constexpr GateStates FromBits(uint64_t bits) {
        GateStates states;
        states.bits_ = bits;
        return states;
    }

    uint64_t bits_ = 0;
};

// A gate of a behaviour: the states that refuse it. A gate's own rules (airborne, its cool-downs,
// the one exception its design names) stay beside it in the behaviour that asks.
class Gate {
public:
    constexpr explicit Gate(GateStates refusedBy) : refusedBy_(refusedBy) {}

    constexpr GateStates refusedBy() const { return refusedBy_; }
    constexpr bool Allows(GateStates held) const { return !held.Intersects(refusedBy_); }

private:
    GateStates refusedBy_;
};
