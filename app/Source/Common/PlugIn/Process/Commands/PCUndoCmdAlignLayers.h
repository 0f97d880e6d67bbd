// Aligns layers as one undo step "Align Layers": the first redo aligns them, later redos and
// undos set the transforms kept from before and after.
#pragma once

#include <QUndoCommand>

#include <vector>

#include "QVCoreStackLayer.h"
#include "QVCoreTypes.h"

class QVCoreStackDocCtrlr;
class QWidget;

class PCUndoCmdAlignLayers : public QUndoCommand {
 public:
  // Retains the document and the layers; parent is the progress window's parent (borrowed).
  PCUndoCmdAlignLayers(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, QWidget* parent);
  ~PCUndoCmdAlignLayers() override;
  PCUndoCmdAlignLayers(const PCUndoCmdAlignLayers&) = delete;
  PCUndoCmdAlignLayers& operator=(const PCUndoCmdAlignLayers&) = delete;
  void undo() override;
  void redo() override;
  // The first redo's code (0 once aligned); a failed first redo makes the command obsolete.
  int result() const { return fResult; }
  // Sets each layer's transform and tells the document (a layer taken out since keeps its own).
  static void setLayerTransforms(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers,
                                 const std::vector<QVOrientation>& transforms);

 private:
  QVCoreStackDocCtrlr* fDoc = nullptr;
  QVCoreStackLayerList fLayers;
  QWidget* fParent = nullptr;
  bool fFirstRedo = true;
  int fResult = 0;
  std::vector<QVOrientation> fBefore;
  std::vector<QVOrientation> fAfter;
};
