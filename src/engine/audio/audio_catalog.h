#pragma once

#include <string>
#include <vector>

namespace engine {

// One named parameter of an event, as the sound designers made it.
struct AudioParameterDescription {
    std::string name{};
    float minimum = 0;
    float maximum = 1;
    float defaultValue = 0;
    // Units per second at which the playing value follows a new one; 0 jumps at once. A set that
    // asks to ignore the seek speed jumps too.
    float seekSpeed = 0;
};

// One event or snapshot of the catalog. An event's path starts with "event:/", a snapshot's with
// "snapshot:/"; both are created, started, stopped and released the same way.
struct AudioEventDescription {
    std::string path{};
    int lengthMs = 0;      // timeline length; a non-looping event stops by itself at its end
    bool looping = false;  // plays until stopped (music, ambiences, loops)
    int fadeOutMs = 0;     // how long a stop that allows fading out keeps it audible
    std::string bus{};     // the bus or VCA path it is mixed under ("vca:/SFX"); empty: none
    std::vector<AudioParameterDescription> parameters{};
};

// What the audio system knows: every event, snapshot and bus the game may name. The shipped world
// loads its own at start-up; a test loads the few it plays. A path the catalog lacks plays nothing
// and is logged.
struct AudioCatalog {
    std::vector<AudioEventDescription> events{};  // events and snapshots
    std::vector<std::string> buses{};             // "bus:/..." and "vca:/..." paths
};

}  // namespace engine
