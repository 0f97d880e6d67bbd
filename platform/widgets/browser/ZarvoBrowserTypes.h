// The small shared vocabulary of the browser widget kit: selection states and the key-state
// pair, a cell's like/reject flag, the places of a cell's labels and the label kinds.
#pragma once

#include <QPair>

#include "QVExploreKey.h"

// A key's place in a selection: 1 the most selected (the one the user acted on last), 2 selected.
enum EQVSelectionState : int {
  kQVSelectionStateNone = 0,
  kQVSelectionStateMostSelected = 1,
  kQVSelectionStateSelected = 2
};

using QVSelectionKeyStatePair = QPair<QVExploreKey, EQVSelectionState>;

// The like/reject flag of a cell: 0 none, 1 reject, 2 like.
enum BrowserItemUserFlag : int {
  kBrowserItemUserFlagNone = 0,
  kBrowserItemUserFlagReject = 1,
  kBrowserItemUserFlagLike = 2
};

// The kind of a cell's label text the model answers (the values of the thumbnail options).
using ZarvoBrowserLabelType = int;

// The places of a cell's labels.
// The top place is the top line's left (centred when the right place shows nothing).
enum ZarvoBrowserLabelPlace : int {
  kZarvoLabelPlaceTop = 0,
  kZarvoLabelPlaceBottom = 1,
  kZarvoLabelPlaceTooltip = 2,
  kZarvoLabelPlaceRight = 3
};
inline constexpr int kZarvoLabelPlaceCount = 4;
