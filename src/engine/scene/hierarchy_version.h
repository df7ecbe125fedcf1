#pragma once

#include <cstdint>

namespace engine {

// A clock that moves whenever any transform changes parent. Services that cache an answer drawn
// from the parent chain (the physics' body of a collider) compare it to tell whether the answer may
// have gone stale. It only grows and is never reset, so a value kept across runtimes stays safe.
uint64_t HierarchyVersion();

}  // namespace engine
