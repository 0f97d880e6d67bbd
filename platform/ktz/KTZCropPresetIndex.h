// Which crop preset a crop uses: an entry of the factory list ("Freeform" first) or of the user's
// custom list of the crop presets, by its place in that list.
#pragma once

struct KTZCropPresetIndex {
  bool custom = false;
  int index = 0;

  bool operator==(const KTZCropPresetIndex& other) const { return custom == other.custom && index == other.index; }
  bool operator!=(const KTZCropPresetIndex& other) const { return !(*this == other); }
};
