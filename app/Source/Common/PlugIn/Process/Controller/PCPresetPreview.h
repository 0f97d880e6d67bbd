// The live preview of a preset in the edit module: a scratch copy of the open document that the
// view shows while the pointer rests over presets, each shown over the document as it was.
#pragma once

#include <QString>

#include "CBaseCore.h"

class PCStackDocCtrlr;
class PCStackDocSnapShot;

class PCPresetPreview {
 public:
  PCPresetPreview() = default;
  ~PCPresetPreview();
  PCPresetPreview(const PCPresetPreview&) = delete;
  PCPresetPreview& operator=(const PCPresetPreview&) = delete;

  // Whether the preset, the browser's preview flag and the insert flag are those shown last;
  // otherwise they become the ones shown last.
  bool sameAsLast(const QString& presetID, bool preview, bool insert);
  const QString& lastPresetID() const { return fLastPresetID; }
  bool lastPreview() const { return fLastPreview; }
  bool lastInsert() const { return fLastInsert; }
  // Forgets the preset shown last and the insert index.
  void forgetLast();

  // The copy the view shows (borrowed; none before the first preview).
  PCStackDocCtrlr* copy() const { return fCopy; }
  // Makes the copy of the document when there is none. 0 or the model's code.
  int makeCopy(PCStackDocCtrlr* doc);
  void dropCopy();
  // Takes the snapshot of the copy's layer when there is none: every group of the model, those
  // the layer lacks recorded as absent, so each preview starts from the document as it is.
  int takeSnapShot(int layerIndex);
  void dropSnapShot();
  // The preset over the copy's layer as applying it would leave the document: the copy brought
  // back to the snapshot, then the preset merged, or its effects inserted when asked with an
  // insert index. 0 or the command's code.
  int show(int layerIndex, const QString& presetID, bool insert);

  int insertIndex() const { return fInsertIndex; }
  void setInsertIndex(int index) { fInsertIndex = index; }
  // How many presets were applied to the copy (the work the previews cost).
  int applications() const { return fApplications; }

 private:
  PCStackDocCtrlr* fCopy = nullptr;         // one reference
  PCStackDocSnapShot* fSnapShot = nullptr;  // one reference
  int fSnapShotLayer = -1;
  QString fLastPresetID;
  bool fLastPreview = false;
  bool fLastInsert = false;
  int fInsertIndex = -1;
  int fApplications = 0;
};
