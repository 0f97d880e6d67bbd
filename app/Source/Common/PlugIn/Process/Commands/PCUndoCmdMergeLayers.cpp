// Merge and stamp commands.
#include "PCUndoCmdMergeLayers.h"

#include <QCoreApplication>

#include <algorithm>

#include "PCEditDocsLog.h"
#include "PCMergeLayers.h"
#include "QVCoreStackDocCtrlr.h"

// Renders the merged layer at the first redo and keeps it, so that later undos and redos only add
// and remove existing layers. The references in fLayers and fMergeLayer keep layers alive while
// they are out of the document. When replacing, redo records the listed layers' places in fIndexes
// and fOrder, and undo relies on the document being arranged as that redo left it.
PCUndoCmdMergeLayers::PCUndoCmdMergeLayers(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, bool replace,
                                           int insertIndex, QWidget* parent, bool stamp)
    : fDoc(doc), fLayers(layers), fReplace(replace), fInsertIndex(insertIndex), fParent(parent), fStamp(stamp) {
  if (fDoc) fDoc->AddRef();
  for (QVCoreStackLayer* layer : fLayers) layer->AddRef();
}

PCUndoCmdMergeLayers::~PCUndoCmdMergeLayers() {
  if (fMergeLayer) fMergeLayer->Release();
  for (QVCoreStackLayer* layer : fLayers) layer->Release();
  if (fDoc) fDoc->Release();
}

void PCUndoCmdMergeLayers::redo() {
  if (!fDoc) return;
  QVCoreStackLayer* target = fDoc->targetLayer();
  if (!fMergeLayer) {
    ++fRenders;
    QVCoreStackLayer* made = nullptr;
    // The merged layer is named after the target layer, else after the first listed one.
    const QString name = target ? target->name() : (fLayers.empty() ? QString() : fLayers.front()->name());
    fMergeResult = PCMergeLayers::merge(fDoc, fLayers, name, fParent, made);
    if (fMergeResult != 0) {
      if (fMergeResult != 1007) PC_LOG_FAILURE(fMergeResult);
      // Nothing was merged: the step leaves no trace on the stack.
      setObsolete(true);
      return;
    }
    // The reference that came with the new layer is now the command's own, released in the
    // destructor.
    fMergeLayer = made;
    QStringList names;
    for (QVCoreStackLayer* layer : fLayers) names << layer->name();
    setText(QCoreApplication::translate("PCUndoCmdMergeLayers", fStamp ? "Stamp Layers %1" : "Merge Layers %1")
                .arg(names.join(QStringLiteral(", "))));
  }
  if (fReplace) {
    // Where each listed layer lies, bottom first.
    std::vector<std::pair<int, QVCoreStackLayer*>> placed;
    for (QVCoreStackLayer* layer : fLayers) placed.push_back({fDoc->indexOfLayer(layer), layer});
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A layer missing from the document has a negative index and sorts to the front, so this one
    // test covers the whole list before anything is removed.
    if (placed.empty() || placed.front().first < 0) {
      PC_LOG_FAILURE(1026);
      return;
    }
    fIndexes.clear();
    fOrder.clear();
    for (const auto& p : placed) {
      fIndexes.push_back(p.first);
      fOrder.push_back(p.second);
    }
    // From the top down, so the lower indexes stay where they are.
    for (auto at = fIndexes.rbegin(); at != fIndexes.rend(); ++at) fDoc->removeLayer(*at);
    // With listed layers at 1, 2 and 4, removal goes 4, 2, 1 and the merged layer lands at 1;
    // nothing below that index has moved.
    fDoc->addLayer(fMergeLayer, fIndexes.front());
  } else {
    // With 4 layers an insertIndex of 9 becomes 4, on top of the stack.
    fDoc->addLayer(fMergeLayer, std::clamp(fInsertIndex, 0, fDoc->numLayers()));
  }
  fDoc->setTargetLayer(fMergeLayer);
}

void PCUndoCmdMergeLayers::undo() {
  if (!fDoc || !fMergeLayer) return;
  const int index = fDoc->indexOfLayer(fMergeLayer);
  // The merged layer has to leave first, since fIndexes describes the document without it. For 1,
  // 2 and 4, index 4 is right again only once the layers at 1 and 2 are back.
  if (index < 0 || fDoc->removeLayer(index) != 0) {
    PC_LOG_FAILURE(1026);
    return;
  }
  // Each listed layer back where it lay, bottom first.
  if (fReplace)
    for (size_t i = 0; i < fIndexes.size() && i < fOrder.size(); ++i) fDoc->addLayer(fOrder[i], fIndexes[i]);
  if (!fLayers.empty() && fDoc->indexOfLayer(fLayers.front()) >= 0) fDoc->setTargetLayer(fLayers.front());
}
