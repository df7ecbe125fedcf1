#pragma once

// The camera-zone sandbox ("SandboxCameraZones"): the hero walks north along a path through two
// overlapping camera zones: a fixed shot over a ledge ("Overlook"), then a shot that circles a
// standing stone ahead ("Stone Circle"). He comes into the first, into the second while still in
// the first, out of the first and out of the second.
namespace veyran::content {

inline constexpr const char* kCameraZonesSceneName = "SandboxCameraZones";
inline constexpr const char* kCameraZonesHeroName = "Jory";
inline constexpr const char* kOverlookZoneName = "Overlook";
inline constexpr const char* kStoneCircleZoneName = "Stone Circle";

}  // namespace veyran::content
