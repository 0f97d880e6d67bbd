// Merges layers of an edit document into one as one undo step: merge (the listed layers replaced
// by the merged one) or stamp (the merged layer added above, the listed layers kept). The first
// redo renders; later redos and undos only move the same layers in and out.
#pragma once

#include <QUndoCommand>

#include "QVCoreStackLayer.h"

class QVCoreStackDocCtrlr;
class QWidget;

class PCUndoCmdMergeLayers : public QUndoCommand {
 public:
  // The document and the layers (retained; the first of them becomes the target again on undo).
  // Merge: the merged layer goes where the lowest listed layer was; stamp: at insertIndex.
  PCUndoCmdMergeLayers(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, bool replace, int insertIndex,
                       QWidget* parent, bool stamp);
  ~PCUndoCmdMergeLayers() override;
  PCUndoCmdMergeLayers(const PCUndoCmdMergeLayers&) = delete;
  PCUndoCmdMergeLayers& operator=(const PCUndoCmdMergeLayers&) = delete;
  void undo() override;
  void redo() override;
  // The merged layer (null until the first redo merged) and the first redo's code.
  QVCoreStackLayer* mergeLayer() const { return fMergeLayer; }
  int mergeResult() const { return fMergeResult; }
  // How many times the layers were rendered (tests: redo after undo renders nothing).
  int renders() const { return fRenders; }

 private:
  QVCoreStackDocCtrlr* fDoc = nullptr;
  QVCoreStackLayerList fLayers;   // one reference each
  std::vector<int> fIndexes;            // where the listed layers lay, ascending
  QVCoreStackLayerList fOrder;          // the listed layers in that order (borrowed from fLayers)
  bool fReplace;
  int fInsertIndex;
  QWidget* fParent;
  bool fStamp;
  QVCoreStackLayer* fMergeLayer = nullptr;
  int fMergeResult = 0;
  int fRenders = 0;
};
