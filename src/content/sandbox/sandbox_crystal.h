#pragma once

// The crystal sandbox ("SandboxCrystal"): the hero stands in the human form at the edge of a gap,
// where the ability hint names the crystal form; he takes it by its quick-switch slot, bridges the
// gap, raises a crystal wall against a turret's shots on the far side and encases the turret in
// crystal, which stops its fire.
namespace veyran::content {

inline constexpr const char* kCrystalSceneName = "SandboxCrystal";
inline constexpr const char* kCrystalHeroName = "Jory";
inline constexpr const char* kCrystalTurretName = "Turret";

inline constexpr float kCrystalGapStartZ = 0;          // metres: the near edge
inline constexpr float kCrystalGapEndZ = 5;            // metres: the far edge
inline constexpr float kCrystalPitDepth = 8;           // metres below the ledges
inline constexpr float kCrystalTurretZ = 34;           // metres
inline constexpr float kCrystalTurretRange = 30;       // metres: it fires at a hero this close
inline constexpr float kCrystalTurretInterval = 0.8f;  // seconds between shots

}  // namespace veyran::content
