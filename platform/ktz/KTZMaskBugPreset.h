// The mask bug presets by number: none, and the six the program ships, as the mask bug tool, its
// bar and the preset files know them.
#pragma once

enum KTZMaskBugPreset : int {
  kKTZMaskBugPresetNone = 0,
  kKTZMaskBugPresetVignette = 1,
  kKTZMaskBugPresetStrongVignette = 2,
  kKTZMaskBugPresetLinearTop = 3,
  kKTZMaskBugPresetLinearBottom = 4,
  kKTZMaskBugPresetLinearLeft = 5,
  kKTZMaskBugPresetLinearRight = 6
};

// How many presets there are (1 .. this).
constexpr int kKTZMaskBugPresetCount = 6;
