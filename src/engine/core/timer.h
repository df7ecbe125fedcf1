#pragma once

namespace engine {

// Slack of every "has this much time passed" test, in seconds. Frame deltas are floats and timers
// add them up step by step, so five steps of 0.02 s come to 0.099999994 s and fifty to just under
// 1 s: without the slack a rule for "the first 0.1 s" would hold for a sixth step, and a 1 s wait
// would take 51 frames.
inline constexpr double kTimeTolerance = 1e-5;

// The one test of a timer against its limit, both in seconds. A timer that counts up has reached
// its limit once `elapsed` is within the slack of it; "still within the first `limit` seconds" is
// !TimeReached(elapsed, limit).
constexpr bool TimeReached(double elapsed, double limit) {
    return elapsed + kTimeTolerance >= limit;
}

// The strict form, for rules that say "more than `limit` seconds": a timer that lands on its limit
// only by rounding counts as on it, not past it. "At most `limit`" is !TimeExceeds(time, limit); a
// countdown still runs while TimeExceeds(remaining, 0).
constexpr bool TimeExceeds(double time, double limit) {
    return !TimeReached(limit, time);
}

}  // namespace engine
