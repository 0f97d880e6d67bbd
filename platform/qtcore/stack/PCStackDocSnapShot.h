// A snapshot of a document's layer: the snapshot of chosen groups of the layer's stack and, for
// documents that record them, the stack's rectangle and orientation, the document's orientation
// and canvas to return to, and whether it was taken for a merge.
#pragma once

#include "CBaseCore.h"
#include "QVDocumentTypes.h"
#include "QVGeometry.h"

class PCStackSnapShot;

class PCStackDocSnapShot : public CBaseCore {
 public:
  // Takes one reference to the stack snapshot (may be null: an empty document snapshot).
  explicit PCStackDocSnapShot(PCStackSnapShot* stackSnapShot = nullptr);
  // Borrowed.
  PCStackSnapShot* imageStackSnapShot() const { return fStackSnapShot; }
  // Each setter retains the new snapshot, then releases the one it held (null clears).
  void setImageStackSnapShot(PCStackSnapShot* snapShot);
  // A snapshot without groups that carries the layer stack's rectangle and orientation (borrowed).
  PCStackSnapShot* docStackSnapShot() const { return fDocSnapShot; }
  void setDocStackSnapShot(PCStackSnapShot* snapShot);
  // The document's orientation and canvas at 100 % to return to (0 and empty: leave them).
  void setOrientation(QVMetaDataOrientation orientation) { fOrientation = orientation; }
  QVMetaDataOrientation orientation() const { return fOrientation; }
  void setCanvasRect100(_QVRectF rect) { fCanvasRect = rect; }
  _QVRectF canvasRect100() const { return fCanvasRect; }
  void setMerge(bool merge) { fMerge = merge; }
  bool merge() const { return fMerge; }

 protected:
  ~PCStackDocSnapShot() override;

 private:
  PCStackSnapShot* fStackSnapShot = nullptr;
  PCStackSnapShot* fDocSnapShot = nullptr;
  QVMetaDataOrientation fOrientation = 0;
  _QVRectF fCanvasRect{0, 0, 0, 0};
  bool fMerge = false;
};
