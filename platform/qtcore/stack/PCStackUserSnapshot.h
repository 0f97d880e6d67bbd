// A user snapshot of one layer: a name the user gave, the layer's settings archive and the
// document's canvas when it was taken, as a layer's snapshot manager keeps it.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QString>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class PCStackUserSnapshot : public CBaseCore {
 public:
  // Retains the archive (a stack archive of the layer's settings).
  PCStackUserSnapshot(const QString& name, CFDataRef data, _QVRectF canvas, bool original = false);

  const QString& name() const { return fName; }
  void setName(const QString& name) { fName = name; }
  // Borrowed; never null for a snapshot the manager holds.
  CFDataRef data() const { return fData; }
  // Retains the new archive, then releases the old.
  void setData(CFDataRef data);
  // The document's canvas at 100 % when the snapshot was taken (empty: not recorded).
  _QVRectF canvasRect() const { return fCanvas; }
  void setCanvasRect(_QVRectF canvas) { fCanvas = canvas; }
  // The mark of a snapshot that stands for the photo as it was opened (never turned into a
  // version or written to a file).
  bool original() const { return fOriginal; }
  // An independent copy (one reference for the caller).
  PCStackUserSnapshot* createCopy() const;

  // A fresh default name: "Snapshot" and the local date and time.
  static QString createSnapshotName();
  // The record as the document's settings archive keeps it (a new reference):
  // {"name", "data", "original", "canvas" [x, y, width, height]}.
  CFDictionaryRef createInfo() const;
  // A snapshot read from such a record (one reference for the caller); null for a record whose
  // name is empty, whose data is no stack archive or whose canvas is no four finite numbers.
  static PCStackUserSnapshot* createFromInfo(CFDictionaryRef info);

 protected:
  ~PCStackUserSnapshot() override;

 private:
  QString fName;
  CFDataRef fData = nullptr;  // retained
  _QVRectF fCanvas{0, 0, 0, 0};
  bool fOriginal = false;
};
