// Which crop preset a crop uses: the preset menu's category and the place in it, and whether its
// width and height are exchanged; and the names of the categories.
#pragma once

#include <QString>

// "Freeform" and "Original Ratio"; the factory ratios; the factory sizes; the user's custom sizes
// and ratios (by their place in that list); the size last typed ("Custom"); the entry that opens
// the custom sizes' dialog.
inline constexpr char kKTZCropCategoryFreeform[] = "Freeform";
inline constexpr char kKTZCropCategoryRatio[] = "Ratio";
inline constexpr char kKTZCropCategorySize[] = "Size";
inline constexpr char kKTZCropCategoryUser[] = "User";
inline constexpr char kKTZCropCategoryCustom[] = "Custom";
inline constexpr char kKTZCropCategoryManage[] = "Manage Custom Sizes";

struct KTZCropPresetIndex {
  QString category = QString::fromLatin1(kKTZCropCategoryFreeform);
  int index = 0;
  bool swapped = false;

  // The same entry of the menu, exchanged or not.
  bool operator==(const KTZCropPresetIndex& other) const {
    return category == other.category && index == other.index;
  }
  bool operator!=(const KTZCropPresetIndex& other) const { return !(*this == other); }
};
