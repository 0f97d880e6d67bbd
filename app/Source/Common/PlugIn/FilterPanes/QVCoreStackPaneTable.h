// The vocabulary of the filter panes' control tables: the keys of an entry, the kinds of
// control, the range types and the names the tables share.
#pragma once

namespace QVCoreStackPaneTable {
inline constexpr const char* kKeyWidget = "widget";
inline constexpr const char* kKeyLabel = "label";
inline constexpr const char* kKeyLabelPressHoldEnabled = "label_press_hold_enabled";
inline constexpr const char* kKeyStackItem = "stack_item";
inline constexpr const char* kKeyKey = "key";
inline constexpr const char* kKeyItemType = "item_type";
inline constexpr const char* kKeyItemValueType = "item_value_type";
inline constexpr const char* kKeyRange = "range";
inline constexpr const char* kKeyGradientColors = "gradient_colors";
inline constexpr const char* kKeyScale = "scale";
// Part of the vocabulary; no loader reads it.
inline constexpr const char* kKeyArrayKey = "array_key";

inline constexpr const char* kStackItemBlendingOptions = "blending_options";
inline constexpr const char* kItemValueTypeString = "string";

inline constexpr const char* kSliderSteppedDouble = "sliderSteppedDouble";
inline constexpr const char* kSliderSteppedFloat = "sliderSteppedFloat";
inline constexpr const char* kSliderFloat = "sliderFloat";
inline constexpr const char* kSliderInt = "sliderInt";
inline constexpr const char* kSliderCheckbox = "checkbox";
inline constexpr const char* kCombo = "combo";
inline constexpr const char* kBlendModeCombo = "blendModeCombo";
inline constexpr const char* kGroupButtons = "groupButtons";
// In the vocabulary but accepted by no loader.
inline constexpr const char* kButton = "button";

inline constexpr const char* kMinus100ToPlus100 = "minus100ToPlus100";
inline constexpr const char* kMinus400ToPlus400 = "minus400ToPlus400";
inline constexpr const char* k0To100 = "0To100";
inline constexpr const char* k0To200 = "0To200";
inline constexpr const char* k0To64 = "0To64";
inline constexpr const char* kPoint1To60 = "point1To60";
inline constexpr const char* kActual = "Actual";
inline constexpr const char* kAutomatic = "Automatic";
// In the vocabulary, mapped by no range type (a table naming them is refused).
inline constexpr const char* kMinus150ToPlus150 = "minus150ToPlus150";
inline constexpr const char* kPlus2000ToPlus50000 = "plus2000ToPlus50000";

// A slider of a pane's form and its caption: the caption's object name (the table's "label") and
// its text, translated in the context the pane names.
struct Caption {
  const char* slider;
  const char* label;
  const char* text;
};

// A combo item's parameter value: the dynamic property "MenuEntry<index>".
inline constexpr const char* kMenuEntryKey = "MenuEntry";
}  // namespace QVCoreStackPaneTable
