// The edit controller's alignment of the shown layers: those of the size most of them share
// lined up as one undo step "Align Layers".
#include <QSize>

#include <cmath>
#include <map>

#include "HMHostConfig.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCUndoCmdAlignLayers.h"
#include "QVCoreStackLayer.h"

namespace {
QSize OriginalSize(const QVCoreStackLayer* layer) {
  const _QVRectF rect = layer->stackCtrlr() ? layer->stackCtrlr()->origImageRectAt100() : _QVRectF{0, 0, 0, 0};
  return QSize(int(std::lround(rect.width)), int(std::lround(rect.height)));
}
}  // namespace

QVCoreStackLayerList PCController::layersToAlign() const {
  QVCoreStackLayerList shown;
  for (int i = 0; fDocCtrlr && i < fDocCtrlr->numLayers(); ++i)
    if (QVCoreStackLayer* layer = fDocCtrlr->layerAtIndex(i); layer->visible() && layer->stackCtrlr())
      shown.push_back(layer);
  if (shown.size() < 2) return {};
  // The size more than half of them share; else the first one's.
  std::map<std::pair<int, int>, int> counts;
  for (const QVCoreStackLayer* layer : shown) ++counts[{OriginalSize(layer).width(), OriginalSize(layer).height()}];
  QSize size = OriginalSize(shown.front());
  for (const auto& [key, count] : counts)
    if (count * 2 > int(shown.size())) size = QSize(key.first, key.second);
  QVCoreStackLayerList layers;
  for (QVCoreStackLayer* layer : shown)
    if (OriginalSize(layer) == size) layers.push_back(layer);
  return layers.size() >= 2 ? layers : QVCoreStackLayerList{};
}

bool PCController::canAlignLayers() const {
  return fMenusEnabled && supportLayerOperations() && HMHostConfig::sharedInstance()->supportsAlignVisibleLayers() &&
         !layersToAlign().empty();
}

int PCController::alignLayers() {
  if (!canAlignLayers()) return 1026;
  auto* command = new PCUndoCmdAlignLayers(fDocCtrlr, layersToAlign(), fHost ? fHost->hostWindow() : nullptr);
  // The first redo aligns; a failed one leaves no step (the stack drops an obsolete command).
  const int before = fUndoStack.count();
  pushLayerCommand(command);
  return fUndoStack.count() > before ? 0 : 1007;
}
