// The kinds of mask a layer holds, one slot each, and which masks a removal takes away.
#pragma once

typedef int HMMaskType;
enum : int {
  kHMMaskTypeBrush = 0,   // painted with brushes; mirrors the core layer's own layer mask
  kHMMaskTypeBug = 1,     // the mask of the gradient mask tools
  kHMMaskTypeHidden = 2,  // a hidden working mask
  kHMMaskTypeCount = 3
};

typedef int HMRemoveMasks;
enum : int { kHMRemoveMasksObjects = 0, kHMRemoveMasksAll = 1 };
