// The alpha channels of a document: a plain channel group of kind 4 whose channels
// are named "Alpha-0", "Alpha-1" ... when made from parameters.
#pragma once

#include "CChannelGroup.h"

class CImageAlpha : public CChannelGroup {
 public:
  CImageAlpha() : CChannelGroup(kGroupAlpha) {}
  ~CImageAlpha() override = default;

  // A new group (one reference) with count alpha channels over rect, tiles of 512 x 512.
  static CImageAlpha* CreateWithParams(_QVRect rect, int32_t depth, int32_t count);
  // A new group filled by Copy; nothing is handed out on failure.
  int CreateCopy(CImageAlpha** outCopy, bool shallow);
};
