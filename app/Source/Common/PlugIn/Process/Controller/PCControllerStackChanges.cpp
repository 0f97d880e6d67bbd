// The edit controller as a listener of the document: each change of the target layer's stack or of
// the document brings the rest of the module up to date in one order (the view, the tool
// controller, the preview and the navigator, the preset browser's thumbnail, the host's display
// switches, the live preset preview), and the operations that move bundles and choose a target.
#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>

#include "IPCEditView.h"
#include "IQVPlugin.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "PCController.h"
#include "PCEditDocsLog.h"
#include "PCStackConfig.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleColorTone.h"
#include "QVCoreStackChangeMsg.h"
#include "QVCoreStackCmdBundleMove.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStatics.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewUpdateInfo.h"

namespace {
// A refresh request of the preview or the navigator; renderAnew is the request's first flag.
QVRef<QVCoreViewUpdateInfo> StackChangeRequest(bool renderAnew) {
  QVRef<QVCoreViewUpdateInfo> request(new QVCoreViewUpdateInfo());
  request->setRenderAnew(renderAnew);
  return request;
}

// A view drawn anew for a request: the photo's size read again first (a crop changes it).
void StackChangeRefresh(QVCoreViewController* controller, QVCoreViewUpdateInfo* request) {
  if (!controller) return;
  controller->refreshPhotoSize();
  controller->setNeedsImage(request);
}
}  // namespace

QVCoreViewController* PCController::previewController() {
  // The module's preview controller, else the host's (a view shown without the module object).
  QVCoreViewController* preview = coreViewController();
  if (!preview && fHost) preview = fHost->coreViewController();
  return preview;
}

QVCoreViewControllerNav* PCController::navigatorController() {
  QVCoreViewControllerNav* navigator = coreViewControllerNav();
  if (!navigator && fHost) navigator = fHost->coreViewControllerNav();
  return navigator;
}

void PCController::stackModelDidChange(QVCoreStackChangeMsg* message) {
  if (!message) return;
  // 1-3. A light change (a stroke's first application) redraws nothing here; a change of the
  // healing group needs its maps, made as the strokes go while the healing brush is in hand.
  const bool lite = message->hint() == QLatin1String("lite");
  const bool healSelected = fToolController && fToolController->isHealToolSelected();
  const QString healing = PCModel::groupClassID(PCModel::kGroupHealingBrush);
  const auto& changes = message->changes();
  const bool healChanged = std::any_of(changes.cbegin(), changes.cend(), [&healing](const QVCoreStackChange& change) {
    return change.groupID == healing;
  });
  if (healChanged && healSelected && fStackCtrlr) fStackCtrlr->setCreateMapAndEdgeMapDynamically(true);
  // 4. The pixels (the result is logged inside and goes no further).
  if (message->rebuildChroma())
    buildPixels(true);
  else if (message->needsToBuildPixels())
    buildPixels(false);
  // 5. The view, the hot photosites and the crop.
  bool cropChanged = false;
  filterChangeMsg(message, cropChanged);
  // 6. The preview at its magnification, the navigator at fit with the preview's region marked.
  if (!lite) {
    QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(true);
    QVCoreViewController* preview = previewController();
    if (preview) preview->zoomToMag(preview->magnification(), false);
    QVCoreViewControllerNav* navigator = navigatorController();
    if (preview && navigator) {
      navigator->zoomToFit(false);
      StackChangeRefresh(navigator, request.get());
      // The preview's region in photo coordinates, centred on the point the preview is centred on.
      const QRectF roi = preview->viewROI();
      const QPointF corner = roi.topLeft();
      const QPointF centre = preview->effectiveCenterRI();
      navigator->onROIChangedRI(
          QRectF(corner, QSizeF(2 * (centre.x() - corner.x()), 2 * (centre.y() - corner.y()))).normalized());
      if (request->renderAnew()) navigator->repaint();
    }
    StackChangeRefresh(preview, request.get());
  }
  // 7. Without the healing brush in hand its maps are made by a job, once per message.
  if (healChanged && !healSelected) updateMaps();
  // 8-9.
  const bool retouch = message->hasGroup(PCModel::groupClassID(PCModel::kGroupRetouch)) || cropChanged;
  if (fPlugin) fPlugin->updatePresetBrowserThumbnail(retouch, message->orientationChanged());
  PresetPreviewDocChanged();
}

int PCController::filterChangeMsg(QVCoreStackChangeMsg* message, bool& cropChanged) {
  cropChanged = false;
  if (fUIUp && fView) fView->stackModelDidChange(message);
  if (!message) return 0;
  QVCoreStackBundle* crop = fStackCtrlr ? fStackCtrlr->cropBundle() : nullptr;
  const QVCoreStackBundle* tone = fStackCtrlr ? fStackCtrlr->colorToneBundle() : nullptr;
  bool hotPixelsDone = false;
  for (const QVCoreStackChange& change : message->changes()) {
    // The bundle that holds the hot-photosite switch changed it (an undo of the pane's switch
    // too): the decodes follow.
    if (change.type == kQVCoreStackChangeChanged && change.bundle && change.bundle == tone && change.oldInfo &&
        !hotPixelsDone && fStackCtrlr->hotPixelsOutOfStep()) {
      auto* config = new PCStackConfig();
      PC_LOG_FAILURE(fStackCtrlr->hotPixelsChanged(config));
      config->deleteLater();
      hotPixelsDone = true;
    }
    if (change.bundle && change.bundle == crop && crop->enabled()) cropChanged = true;
  }
  return 0;
}

int PCController::buildPixels(bool rebuildChroma) {
  // The decode makes the photo's colour and its luminance in one pass, so rebuilding the chroma
  // is that decode at full scale, as building the pixels is.
  (void)rebuildChroma;
  if (!fStackCtrlr) return 0;
  auto* config = new PCStackConfig();
  const int err = fStackCtrlr->configureForEditing(config, 1.0f);
  if (err != 0 && err != 1007) PC_LOG_FAILURE(err);
  config->deleteLater();
  return err;
}

void PCController::docModelDidChange(QVCoreStackChangeMsg* message) {
  if (!message) return;
  QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(true);
  const int changesBefore = fDocChangeCount;
  // 2. The view first (the layers section).
  if (fUIUp && fView) fView->layersDidChange();
  // 3. Layer structure counted; a new target layer may bring another stack.
  bool targetChanged = false, stackReplaced = false, thumbnailDue = false;
  for (const QVCoreStackChange& change : message->changes()) {
    switch (change.type) {
      case kQVCoreStackChangeRemoved:
      case kQVCoreStackChangeInserted:
      case kQVCoreStackChangeMoved:
      case kQVCoreStackChangeCanvas:
        ++fDocChangeCount;
        break;
      case kQVCoreStackChangeTargetLayer:
        if (change.layer) {
          PCStackCtrlr* stack = change.layer->stackCtrlr();
          if (stack != fStackCtrlr) {
            stackReplaced = true;
            followStack(stack);
          }
          setModal(kKTZModalNone);
        } else {
          setModal(kKTZModalDialog);
        }
        targetChanged = true;
        break;
      case kQVCoreStackChangeLayerSettings:
        thumbnailDue = true;
        break;
      default:
        break;
    }
  }
  // 4. The reset-all entry names the layer on a layered document.
  if (fDocChangeCount > changesBefore && fHost) fHost->updateResetAllText(fDocCtrlr && fDocCtrlr->numLayers() == 1);
  // 5. Another target: the tools follow a new stack and the module object hears of it; else the
  // preview and the navigator draw the document anew (a clone or healing stroke waits for its frame).
  if (targetChanged || stackReplaced) {
    if (stackReplaced && fToolController) fToolController->stackOrDocChanged();
    if (fPlugin) fPlugin->targetLayerChanged();
  } else {
    const int tool = fToolController ? fToolController->currentTool() : 0;
    request->setRenderAnew(tool != IQVModuleToolCtrlr::kToolCloneStamp &&
                           tool != IQVModuleToolCtrlr::kToolHealingBrush);
    StackChangeRefresh(previewController(), request.get());
    StackChangeRefresh(navigatorController(), request.get());
    if (fStackCtrlr && !fStackCtrlr->liveUpdate() && fPlugin) fPlugin->updatePresetBrowserThumbnail(false, false);
  }
  // 6.
  if (message->orientationChanged()) {
    if (fToolController) fToolController->orientationDidChange();
    updateNavInfo();
    if (fPlugin) fPlugin->updatePresetBrowserThumbnail(false, true);
  } else if (thumbnailDue && fPlugin) {
    fPlugin->updatePresetBrowserThumbnail(true, false);
  }
  // 7.
  PresetPreviewDocChanged();
}

void PCController::stackDidChange(bool final) {
  (void) final;
  QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(true);
  if (!fUIUp) return;
  StackChangeRefresh(previewController(), request.get());
  StackChangeRefresh(navigatorController(), request.get());
  if (fStackCtrlr && !fStackCtrlr->liveUpdate() && fPlugin) fPlugin->updatePresetBrowserThumbnail(false, false);
}

void PCController::needsImage() {
  if (!fUIUp) return;
  for (QVCoreViewController* controller :
       {previewController(), static_cast<QVCoreViewController*>(navigatorController())})
    if (controller && controller->view()) controller->view()->setNeedsDisplay(true);
}

void PCController::didChangeTargetBundle(QVCoreStackBundle* bundle) {
  // 1. The view's current pane, the thumbnail.
  if (fUIUp && fView) fView->didChangeTargetBundle(bundle);
  if (fPlugin) fPlugin->updatePresetBrowserThumbnail(false, false);
  // 2. What showed the old target's mask, clipping or focus goes off, all three.
  if (fHost && (fHost->isShowMaskEnabled() || fHost->isShowClippingEnabled() || fHost->isShowFocusPeakingEnabled())) {
    fHost->setShowMaskEnabled(false);
    fHost->setShowClippingEnabled(false);
    fHost->setShowFocusPeakingEnabled(false);
    QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(true);
    StackChangeRefresh(previewController(), request.get());
  }
  // 3-4. The tools follow; a dust view ends with the target.
  if (fToolController) fToolController->stackOrDocChanged();
  if (fDocCtrlr) fDocCtrlr->setVisualizeDust(false);
}

void PCController::stackDidChangeRetouch() {
  // A retouch stroke waits for the frame that is under way: neither request renders anew.
  if (QVCoreViewController* preview = previewController()) {
    QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(false);
    StackChangeRefresh(preview, request.get());
  }
  if (QVCoreViewControllerNav* navigator = navigatorController()) {
    QVRef<QVCoreViewUpdateInfo> request = StackChangeRequest(false);
    StackChangeRefresh(navigator, request.get());
  }
}

void PCController::selectStackPath(const QVCoreStackPath& path) {
  if (path.isEmpty() || !fStackCtrlr) return;
  QVCoreStackGroup* group = fStackCtrlr->groupWithClassID(path.groupID());
  QVCoreStackBundle* bundle = group ? group->bundleAtIndex(path.index()) : nullptr;
  // The crop and the retouch strokes are edited with their tools; a filter through its pane.
  if (bundle && bundle == fStackCtrlr->cropBundle()) {
    if (fToolController) fToolController->selectCropTool();
  } else if (path.groupID() == PCModel::kGroupRetouch) {
    if (fToolController) fToolController->selectRetouchTool();
  } else if (bundle) {
    setTargetBundle(bundle);
  }
}

void PCController::moveBundle(QString groupID, int from, int to) {
  if (!fStackCtrlr) return;
  QVCoreStackGroup* effects = fStackCtrlr->effectsGroup();
  QVCoreStackGroup* adjustments = fStackCtrlr->groupWithClassID(PCModel::kGroupAdjustment);
  QVCoreStackGroup* group = nullptr;
  if (effects && groupID == effects->classID())
    group = effects;
  else if (adjustments && groupID == adjustments->classID())
    group = adjustments;
  if (!group || !group->bundleAtIndex(from)) return;
  auto* command = new QVCoreStackCmdBundleMove(fStackCtrlr, group, from, to);
  command->setText(QCoreApplication::translate("PCController", "Move Filter"));
  fUndoStack.pushCommand(command);
}
