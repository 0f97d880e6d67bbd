// Placeholder for the layered document until the layered document model lands: the fields the
// module framework reads and writes, plain values that tests set.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

#include "KTZHost.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class HMToolManager;
class QVCoreViewController;

class HMDoc : public KTZDoc {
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

  // The preview as the window drives it: the view controller the document is shown with (none
  // until a test gives one), its display mode, its mask mode per display facet.
  QVCoreViewController* viewController = nullptr;
  uint32_t displayMode = 0x6453696e;  // 'dSin'
  QMap<int32_t, uint32_t> maskModes;
  int editMode = 0;  // the open options' edit mode (2: the edits go into the pixels)
  int setCurrentCount = 0;
  QList<int> dirtyMarks;  // each SetDirty's argument, in order

  // Stores the mode; whether it changed.
  bool setDisplayMode(uint32_t mode, bool /*notify*/) {
    const bool changed = mode != displayMode;
    displayMode = mode;
    return changed;
  }
  uint32_t maskMode(int32_t facet) const { return maskModes.value(facet, 0); }
  void setMaskMode(uint32_t mode, int32_t facet, bool /*notify*/) { maskModes.insert(facet, mode); }
  void SetDirty(int mark) {
    dirtyMarks.append(mark);
    dirty = mark != 0;
  }
  // Makes the document's preview context the current one.
  void setCurrent() { ++setCurrentCount; }
};
