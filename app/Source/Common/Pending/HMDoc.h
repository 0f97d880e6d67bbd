// Placeholder for the layered document until the layered document model lands: the fields the
// module framework reads and writes, plain values that tests set.
#pragma once

#include <QString>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class HMToolManager;

class HMDoc {
 public:
  QVExploreKey exploreKey;  // the catalogue key of the photo
  QString exploreGlobalID;  // its catalogue global id; empty when not catalogued
  QString homePluginID;     // the module the document belongs to
  QVQtPath originalPath;    // the photo the document was opened from
  QVQtPath docPath;         // where the document is saved
  QString displayName;      // shown in messages
  bool markedForClosing = false;
  bool dirty = false;
  bool sixteenBit = false;  // the document's 16-bit option
  int depth = 8;
  int originalDepth = 8;
  int returnMode = 1;  // 2 when the document returns to a host on apply
  bool hasPreviewWidget = false;
  int previewType = 0;
  HMToolManager* toolManager = nullptr;
};
