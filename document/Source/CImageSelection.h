// A document's selection or the new selection a filter produced: a plain channel
// group of kind 0.
#pragma once

#include "CChannelGroup.h"

class CImageSelection : public CChannelGroup {
 public:
  CImageSelection() : CChannelGroup(kGroupPlain) {}
  ~CImageSelection() override = default;

  // A new selection filled by Copy; nothing is handed out on failure.
  int CreateCopy(CImageSelection** outCopy, bool shallow);
};
