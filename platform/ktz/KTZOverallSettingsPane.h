// The kinds of overall-settings pane a personality's column starts with: the key under which the
// edit view files each personality's pair of columns.
#pragma once

enum KTZOverallSettingsPane : int {
  kKTZOverallSettingsPaneDevelop = 0,
  kKTZOverallSettingsPaneEffects = 1,
  kKTZOverallSettingsPaneResize = 2,
  kKTZOverallSettingsPanePortrait = 3,
  kKTZOverallSettingsPaneLocalAdjustments = 4,
  kKTZOverallSettingsPaneNoiseReduction = 5,
  kKTZOverallSettingsPaneSkyReplacement = 6
};
