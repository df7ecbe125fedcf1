#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

class btDispatcher;

namespace engine {

class Collider;
class PhysicsWorld;

// Turns the touching pairs of each physics step into enter, stay and exit messages.
//
// A pair touches when some contact point of the step is within 5 mm. Enter goes out at the first
// step a pair touches, stay at every later step it still does, exit at the first step it does not
// (also when one of the two left the world, e.g. was disabled or deactivated: then only the one
// still in the world hears it; when the other was destroyed nobody does, as it cannot be named).
// Each side's messages go to every component of its collider's object and, when the collider
// moves with a body on another object, of the body's object; components that are disabled still
// hear them, inactive objects do not. Messages go out in pair order (the two colliders'
// registration order), the lower-ordered collider's side first.
//
// A trigger pair is worked out only while one of those objects holds a component whose type
// overrides a trigger message (the world's near callback leaves the others out of the step): a
// listener that comes while the two already overlap hears them enter at the next step.
class ContactTracker {
public:
    ContactTracker();

    void Collect(btDispatcher& dispatcher);  // this step's touching pairs
    void Dispatch();                         // compares with the last step and sends
    void Clear();

private:
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Point {
        Vector3 position{0, 0, 0};
        Vector3 normal{0, 0, 0};  // from b toward a
        float separation = 0;
        float impulse = 0;
    };
    struct Pair {
        uint64_t key = 0;  // a's order in the high half, b's in the low; a's is the lower
        Ref<Collider> a, b;
        bool trigger = false;
        int count = 0;
        std::array<Point, 4> points{};
    };

    static Vector3 VelocityOf(const Collider& collider);
    void Send(const Pair& pair, Phase phase);
    void SendSide(Collider& self, Collider& other, const Pair& pair, bool selfIsA, Phase phase);

    std::vector<Pair> previous_, current_;
};

}  // namespace engine
