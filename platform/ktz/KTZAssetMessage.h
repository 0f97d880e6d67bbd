// The message that tells of a change in the extras folders, sent on the extras manager's bus:
// what changed, the support type of the folder that holds it, its path and its side.
#pragma once

#include <cstdint>

#include "QVMessageBus.h"
#include "QVQtPath.h"

struct _KTZAssetMessage {
  // 1 an extra was added, 2 an extra was removed, 3 a category was added, 4 a category was removed.
  enum Kind : int32_t { kExtraAdded = 1, kExtraRemoved = 2, kCategoryAdded = 3, kCategoryRemoved = 4 };
  int32_t kind = 0;
  int32_t supportType = 0;
  QVQtPath path;  // the extra's file (kinds 1 and 2) or the category's folder (3 and 4)
  bool userExtras = false;
};

using KTZAssetMessageBus = QVMessageBus<_KTZAssetMessage>;
