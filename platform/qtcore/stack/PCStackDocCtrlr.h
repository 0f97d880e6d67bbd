// The edit module's form of the document controller: independent copies of its own class, the
// snapshots of chosen groups of a layer that undo steps keep, and the layered core document of
// the edit.
#pragma once

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocGroupIDs.h"

class PCStackDocSnapShot;

class PCStackDocCtrlr : public QVCoreStackDocCtrlr {
 public:
  PCStackDocCtrlr() = default;
  // The name of the message that applying a snapshot sends.
  static const QString kApplySnapShotMsg;

  // An independent copy (settings copied, pixel bases shared read-only); one reference.
  int createCopyPC(PCStackDocCtrlr*& outCopy) const;
  // The class ids of a layer's groups, in stack order; 1005 for a layer the document has not.
  int getGroupIDs(int layerIndex, QVCoreStackDocGroupIDs& outIDs) const;
  // The state of the named groups of a layer (one reference for the caller); groups the layer
  // has not are recorded as absent. 1005 for a layer the document has not.
  int createSnapShot(int layerIndex, const QVCoreStackDocGroupIDs& groupIDs, PCStackDocSnapShot*& outSnapShot) const;
  // Brings the snapshot's groups of a layer back and takes out those it recorded as absent (groups
  // it does not name stay as they are), as one change message; 1005 for a layer the document has
  // not or no snapshot.
  int applySnapShot(int layerIndex, PCStackDocSnapShot* snapShot);
  // A layered core document of the edit: each layer rendered at full size over the canvas, the
  // document's metadata and colour profile (one reference for the caller).
  int createNativeDoc(QVDocRef& outDoc);

 protected:
  ~PCStackDocCtrlr() override;
};
