// The edit module's form of the document controller: independent copies of its own class, the
// snapshots of chosen groups of a layer that undo steps keep, and the layered core document of
// the edit.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackDocGroupIDs.h"
#include "QVCoreStackLayer.h"

class PCStackDocSnapShot;
class QRecursiveMutex;
class PCStackUserSnapshot;
struct PCUserSnapshotApplyInfo;

class PCStackDocCtrlr : public QVCoreStackDocCtrlr {
 public:
  PCStackDocCtrlr() = default;
  // The name of the message that applying a snapshot sends.
  static const QString kApplySnapShotMsg;

  // Whether a bundle of the layer masks by the quick mask's categories (false for a layer the
  // document has not) (PCStackDocCtrlrQuickMask.cpp).
  bool usesAIQuickMask(int layerIndex) const;
  // The layer's quick mask built again from a picture made by its stack's
  // createAIQuickMaskOptimalImage, under mutex (may be null): 0; 1005 for a layer the document has
  // not or a picture it cannot segment; 1007 when cancel is set. Any thread.
  int rebuildAIQuickMask(int layerIndex, const std::vector<float>& rgb, int32_t width, int32_t height,
                         QRecursiveMutex* mutex, const std::atomic<bool>* cancel);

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
  // --- A layer's user snapshots (its snapshot manager), each change told to the listeners ---
  // A new snapshot of the layer's settings and the canvas under the name as given, last in the
  // list: 0; 1005 for a layer the document has not, a name with no visible character or one of
  // the layer's snapshots has already.
  int makeUserSnapshot(int layerIndex, const QString& name);
  // Renames one of the layer's snapshots (codes as makeUserSnapshot; 1005 too for a snapshot the
  // layer has not).
  int renameUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot, const QString& name);
  // One of the layer's snapshots takes the layer's current settings and the canvas.
  int updateUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot);
  int deleteUserSnapshot(int layerIndex, PCStackUserSnapshot* snapshot);
  // Which of orientation, canvas and crop the snapshot holds otherwise than the layer (text never:
  // the model has no text): 0; 1005 for a layer the document has not or a snapshot that does not
  // read.
  int preflightApplyUserSnapshot(int layerIndex, const PCStackUserSnapshot* snapshot,
                                 PCUserSnapshotApplyInfo& outDiffers) const;
  // The snapshot's settings loaded into the layer, the orientation, crop and canvas only where
  // info chooses them (the layer's own kept otherwise), as one change: 0; 1005 for a layer the
  // document has not or a snapshot that does not read (the layer then as it was).
  int applyUserSnapshot(int layerIndex, const PCStackUserSnapshot* snapshot, const PCUserSnapshotApplyInfo& info);
  // The layer's settings and the canvas as an unnamed snapshot (one reference for the caller),
  // which applied with every part gives them back: 0 or 1005 for a layer the document has not.
  int createSnapshotDocAndLayer(int layerIndex, PCStackUserSnapshot*& outSnapshot) const;
  // --- The automatic snapshot of each layer: the photo as it was opened ---
  // Records each layer's settings as they are now, unless the visit recorded them already: 0 or
  // the archive's code (nothing recorded then).
  int saveAutoSnapshotReferences();
  // Each recorded layer whose settings now differ from those recorded, and which holds no
  // snapshot of the photo as opened yet, gets one (first in its list, marked original, with the
  // recorded canvas, named "Original" or, while a snapshot of the user has that name, "Original 2"
  // and on): 0 or the archive's code.
  int saveAutoSnapshots();
  // The visit is over: the next recording starts afresh.
  void clearAutoSnapshotReferences() { fAutoReferences.clear(); }
  bool hasAutoSnapshotReferences() const { return !fAutoReferences.empty(); }
  // A layered core document of the edit: each layer rendered at full size over the canvas, the
  // document's metadata and colour profile (one reference for the caller). With a box, a
  // single-layer edit is rendered to fit into it instead (never enlarged: an export that needs
  // no more pixels develops no more).
  int createNativeDoc(QVDocRef& outDoc, _QVSize fitBox = {0, 0});
  // Every layer's decoded raw goes (a render made later decodes it again): for an edit rendered
  // once, whose render no longer needs it.
  void releaseDecodes();

 protected:
  ~PCStackDocCtrlr() override;

 private:
  // A layer (held), its settings archive and the canvas when the visit began.
  struct AutoReference {
    QVRef<QVCoreStackLayer> layer;
    QByteArray archive;
    _QVRectF canvas;
  };
  std::vector<AutoReference> fAutoReferences;
};
