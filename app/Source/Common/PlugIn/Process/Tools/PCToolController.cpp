// The edit module's tool controller: its tools, the current one, the tool well and the preview's events.
#include "PCToolController.h"

#include <QApplication>
#include <QDebug>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "HMCropToolCtrlr2.h"
#include "HMEyeDropperToolCtrlr2.h"
#include "HMFaceToolCtrlr2.h"
#include "HMHealingBrushToolCtrlr.h"
#include "HMGridToolCtrlr.h"
#include "HMKeystoneToolCtrlr2.h"
#include "HMCenteringToolCtrlr2.h"
#include "HMLevelToolCtrlr2.h"
#include "HMMoveToolCtrlr2.h"
#include "HMMaskBrushToolCtrlr2.h"
#include "HMPanZoomToolCtrlr.h"
#include "HMRetouchToolCtrlrBase2.h"
#include "HMRetouchToolCtrlrBlemish2.h"
#include "HMRetouchToolCtrlrClone2.h"
#include "HMRetouchToolCtrlrErase2.h"
#include "HMSettings.h"
#include "HMTextToolCtrlr2.h"
#include "HMToolManager.h"
#include "KTZCursorChanger.h"
#include "KTZToolCtrlrBase.h"
#include "QVShortcutManager.h"
#include "HMTransformToolCtrlr2.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "KTZHost.h"
#include "KTZUndoStack.h"
#include "IPCMaskEditing.h"
#include "PCEmitter.h"
#include "HMBlurBrushToolCtrlr2.h"
#include "HMChiselBrushToolCtrlr2.h"
#include "PCBlurBrushOptionsBar.h"
#include "PCChiselBrushOptionsBar.h"
#include "PCOptionsBarRetouch.h"
#include "PCOptionsBarDovraEraser.h"
#include "PCOptionsBarRetouchHeal.h"
#include "PCRefineBrushOptionsBar.h"
#include "PCLiquifyOptionsBar.h"
#include "PCMaskBugOptionsBar.h"
#include "PCMaskingBrushOptionsBar.h"
#include "PCQuickMaskOptionsBar.h"
#include "PCSuperSelectOptionsBar.h"
#include "PCOptionsBarLineMask.h"
#include "PCOptionsBarAIQuickMask.h"
#include "PCPanAndZoomOptionsBar.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"
#include "QVShortcutManager.h"
#include "ZarvoButton.h"
#include "ZarvoPopupSliderEditWidget.h"
#include "ZarvoPortraitHUD.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"


namespace {

// A press, move or release: the steps of a drag every preview tool here follows.
bool IsDragStep(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
}
}  // namespace

PCToolController::PCToolController()
    : fHealing(new HMHealingBrushToolCtrlr()),
      fCrop(new HMCropToolCtrlr2()),
      fText(std::make_unique<HMTextToolCtrlr2>()),
      fTransform(new HMTransformToolCtrlr2()),
      fClone(new HMRetouchToolCtrlrClone2()),
      fBlemish(new HMRetouchToolCtrlrBlemish2()),
      fErase(new HMRetouchToolCtrlrErase2()) {
  fErase->setLegacySwitch([this] { return fEraseBar && fEraseBar->legacyInpaint(); });
  connect(fTransform.get(), &HMTransformToolCtrlr2::transformApplied, this,
          [this](QVCoreStackLayer* layer, const QVOrientation& before, const QVOrientation& after) {
            if (fController && fController->emitter())
              emit fController->emitter()->layerTransformApply(layer, before, after);
          });
  connect(fCrop.get(), &HMCropToolCtrlr2::cropApply, this,
          [this](const QVCoreStackCropInfo& crop, const QVCoreStackCropPresetInfo& preset, bool fill) {
            if (fController && fController->emitter()) emit fController->emitter()->cropApply(crop, preset, fill);
            // The cropped picture fills the preview.
            if (QVCoreView* view = preview())
              if (view->controller()) {
                view->controller()->refreshPhotoSize();
                view->controller()->zoomToFit(false);
              }
          });
  connect(fCrop.get(), &HMCropToolCtrlr2::sessionEnded, this, &PCToolController::cropEnded);
  connect(fCrop.get(), &HMCropToolCtrlr2::rotateAsked, this, &PCToolController::turnWhileCropping);
  // The Edit menu's Undo and Redo follow the crop tool's steps while they are the module's.
  connect(fCrop->undoStack(), &QUndoStack::indexChanged, this, [this] {
    if (fController && fController->emitter()) fController->emitter()->emitValidateEditMenu();
  });
}

PCToolController::~PCToolController() {
  if (fFilterOn) qApp->removeEventFilter(this);
  fToolManager.reset();
  // The crop being edited goes back to the stack before the tool goes; nothing of it reaches this
  // object afterwards.
  fCrop->cancel();
  fText->end();
  fText->attach(nullptr);
  fCrop->undoStack()->disconnect(this);
  fCrop->disconnect(this);
  // A transform not applied yet is given up with the document.
  fTransform->disconnect(this);
  fTransform->bind(nullptr, nullptr);
  // What the host took lives in its wells; the rest goes here. Neither is the shortcuts' any more.
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button) QVShortcutManager::instance()->unregisterButton(button.data());
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button && !button->parent()) delete button.data();
  for (const QPointer<ZarvoToolOptionsBar>& bar : fToolBars)
    if (bar && !bar->parent()) delete bar.data();
  if (fBrushLayer) {
    if (fBrushOn) fBrushOn->removeToolLayer(fBrushLayer.get());
    fBrushLayer->setDrawCB({});
  }
}

HMGridToolCtrlr* PCToolController::gridToolController() const {
  auto* grid = fToolManager ? qobject_cast<HMGridToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolGrid)) : nullptr;
  if (!grid) return nullptr;
  // The overlay goes onto the preview the module shows now (none in a module without one).
  QVCoreView* view = preview();
  grid->attach(view ? view->controller() : nullptr);
  return grid;
}

HMKeystoneToolCtrlr2* PCToolController::keystoneToolController() const {
  if (!fKeystone) return nullptr;
  QVCoreView* view = preview();
  fKeystone->attach(view ? view->controller() : nullptr);
  if (QVCoreStackCtrlr* stack = fController ? fController->stackCtrlr() : nullptr)
    fKeystone->setStackCtrlr(stack);
  else if (view && view->controller())
    fKeystone->setImageBounds(
        {0, 0, float(view->controller()->photoSize().width()), float(view->controller()->photoSize().height())});
  return fKeystone.data();
}

HMCropToolCtrlr2* PCToolController::cropToolController() const {
  QVCoreView* view = preview();
  fCrop->attach(view ? view->controller() : nullptr);
  return fCrop.get();
}

HMTextToolCtrlr2* PCToolController::textToolController() {
  QVCoreView* view = preview();
  fText->attach(view ? view->controller() : nullptr);
  return fText.get();
}

bool PCToolController::beginText() {
  QVCoreStackDocCtrlr* doc = fController ? fController->docCtrlr() : nullptr;
  if (!doc) return false;
  textToolController();
  if (fText->begin(doc, fController->undoStack()) != 0) return false;
  if (KTZHost* host = fController->host()) host->setToolOptionsBar(fText->optionsBar());
  if (ZarvoToolOptionsBar* bar = fText->optionsBar())
    if (bar->parentWidget()) bar->show();  // where the host placed it, never a window of its own
  return true;
}

void PCToolController::stackOrDocChanged() {
  ++stackOrDocChangedCount;
  fCrop->cancel();
  maskBugTargetChanged();
  // Another document: the boxes typed in are kept on the one they belong to.
  if (fText->sessionActive() && fText->document() == (fController ? fController->docCtrlr() : nullptr)) return;
  fText->end();
  if (fCurrentTool == kToolText && !beginText()) setCurrentTool(kToolPanZoom, false);
}

void PCToolController::endCropSession() { fCrop->cancel(); }

bool PCToolController::beginCrop() {
  QVCoreStackCtrlr* stack = fController ? fController->stackCtrlr() : nullptr;
  if (!stack) return false;
  cropToolController();
  if (fCrop->begin(stack) != 0) return false;
  // While the rectangle is edited the module's undo and redo are the tool's.
  if (fController) fController->setOverrideUndoStack(fCrop->undoStack());
  if (fController && fController->emitter()) fController->emitter()->emitValidateEditMenu();
  if (KTZHost* host = fController ? fController->host() : nullptr) host->setToolOptionsBar(fCrop->optionsBar());
  if (ZarvoToolOptionsBar* bar = fCrop->optionsBar())
    if (bar->parentWidget()) bar->show();  // where the host placed it, never a window of its own
  return true;
}

void PCToolController::cropEnded() {
  if (fController && fController->overrideUndoStack() == fCrop->undoStack()) {
    fController->setOverrideUndoStack(nullptr);
    if (fController->emitter()) fController->emitter()->emitValidateEditMenu();
  }
  // Cancelled or applied, the crop tool is done: pan and zoom again.
  if (fCurrentTool == kToolCrop && !fCropTurning) setCurrentTool(kToolPanZoom, false);
}

void PCToolController::turnWhileCropping(bool clockwise) {
  if (!fController || !fCrop->sessionActive() || fCropTurning) return;
  const KTZCropPresetIndex preset = fCrop->GetCropPresetData();
  fCropTurning = true;
  // The turn gives the crop being edited up first, as every document change does.
  if (clockwise)
    fController->rotate90CW();
  else
    fController->rotate90CCW();
  fCropTurning = false;
  if (fCurrentTool != kToolCrop) return;
  if (!fCrop->sessionActive() && !beginCrop()) {
    setCurrentTool(kToolPanZoom, false);
    return;
  }
  fCrop->restorePreset(preset);
}

HMTransformToolCtrlr2* PCToolController::transformToolController() const {
  QVCoreView* view = preview();
  fTransform->attach(view ? view->controller() : nullptr);
  return fTransform.get();
}

HMFaceToolCtrlr2* PCToolController::faceToolController() const {
  if (!fFace) return nullptr;
  QVCoreView* view = preview();
  fFace->attach(view ? view->controller() : nullptr);
  return fFace.data();
}

KTZPreviewerToolName PCToolController::toolCodeFor(toolEnumerations tool) {
  static const struct {
    toolEnumerations tool;
    KTZPreviewerToolName code;
  } kCodes[] = {{1, kKTZPreviewerToolMaskBrush2},      {2, kKTZPreviewerToolMaskBug2},
                {3, kKTZPreviewerToolMaskBrush2},      {4, kKTZPreviewerToolMaskBug2},
                {5, kKTZPreviewerToolQuickMask2},      {6, kKTZPreviewerToolRefineBrush2},
                {7, kKTZPreviewerToolChiselBrush2},    {8, kKTZPreviewerToolBlurBrush2},
                {9, kKTZPreviewerToolPanZoom},         {10, kKTZPreviewerToolCentering2},
                {11, kKTZPreviewerToolEyeDropper2},    {12, kKTZPreviewerToolCompositeEyeDropper2},
                {13, kKTZPreviewerToolMagicDropper2},  {14, kKTZPreviewerToolEyeDropper2},
                {15, kKTZPreviewerToolLineMask},       {16, kKTZPreviewerToolBlemishBrush2},
                {17, kKTZPreviewerToolDovraEraser2},   {18, kKTZPreviewerToolCrop2},
                {19, kKTZPreviewerToolEyeDropper2},    {20, kKTZPreviewerToolCentering2},
                {25, kKTZPreviewerToolCloneStamp2},    {26, kKTZPreviewerToolHealingBrush},
                {27, kKTZPreviewerToolGrid},           {28, kKTZPreviewerToolLevel2},
                {29, kKTZPreviewerToolMove2},          {30, kKTZPreviewerToolKeystone2},
                {33, kKTZPreviewerToolFace2},          {34, kKTZPreviewerToolMaskBrush2},
                {35, kKTZPreviewerToolTransform2},     {36, kKTZPreviewerToolText},
                {37, kKTZPreviewerToolLiquify},        {38, kKTZPreviewerToolAIQuickMask},
                {39, kKTZPreviewerToolSuperSelect}};
  for (const auto& entry : kCodes)
    if (entry.tool == tool) return entry.code;
  return kKTZPreviewerToolUnknown;
}

bool PCToolController::hasMaskingToolOverlay(toolEnumerations tool) {
  static const toolEnumerations kOverlays[] = {1, 2, 3, 4, 5, 38, 6, 7, 8, 15, 16, 17, 25, 26, 21, 22, 23, 24, 34};
  return std::find(std::begin(kOverlays), std::end(kOverlays), tool) != std::end(kOverlays);
}

void PCToolController::onToolSignal(int tool) {
  emit toolAboutToChangeSignal(tool);
  setCurrentTool(tool, true);
  emit toolChangedSignal(tool);
}

void PCToolController::selectRetouchTool() {
  toolEnumerations tool = fLastRetouchTool;
  switch (HMSettings::sharedInstance()->currentNestedTool(QStringLiteral("Retouch"))) {
    case kKTZPreviewerToolBlemishBrush2:
      tool = kToolBlemishBrush;
      break;
    case kKTZPreviewerToolCloneStamp2:
      tool = kToolCloneStamp;
      break;
    case kKTZPreviewerToolHealingBrush:
      tool = kToolHealingBrush;
      break;
    case kKTZPreviewerToolDovraEraser2:
      tool = kToolEraseBrush;
      break;
    default:
      break;
  }
  setCurrentTool(tool, false);
}

PCPanAndZoomOptionsBar* PCToolController::panAndZoomOptionsBar() const { return fPanZoomBar.data(); }

void PCToolController::initialize(IQVModuleCtrlr* controller) {
  if (fToolManager) {
    fController = controller;
    return;
  }
  if (!controller) {
    qWarning().noquote() << "tools: initialize without a module (1005)";
    return;
  }
  fController = controller;
  fToolManager = std::make_unique<HMToolManager>();
  fToolManager->Init(controller->host());
  fCrop->SetLoadDocumentSizePresets(fLoadDocumentSizePresets);
  // The preview's view controller rests the current tool and lets it work again.
  if (QVCoreViewController* viewController = controller->coreViewController()) {
    connect(viewController, SIGNAL(enableCurrentToolSignal()), this, SLOT(onEnableCurrentTool()),
            Qt::UniqueConnection);
    connect(viewController, SIGNAL(disableCurrentToolSignal()), this, SLOT(onDisableCurrentTool()),
            Qt::UniqueConnection);
  }
  setupMagicDropper();
  // The crop and transform tools are the manager's too (this controller drives their sessions):
  // one of them current there, shown while the pointer is over the preview, the space bar's hand
  // over it.
  fToolManager->AddTool(fCrop.get(), kKTZPreviewerToolCrop2);
  fToolManager->AddTool(fTransform.get(), kKTZPreviewerToolTransform2);
  // So are the retouch brushes, whose strokes this controller paints; their outline is their cursor.
  fToolManager->AddTool(fBlemish.get(), kKTZPreviewerToolBlemishBrush2);
  fToolManager->AddTool(fErase.get(), kKTZPreviewerToolDovraEraser2);
  fToolManager->AddTool(fClone.get(), kKTZPreviewerToolCloneStamp2);
  fToolManager->AddTool(fHealing.get(), kKTZPreviewerToolHealingBrush);
  setupEyeDroppers(controller->emitter());
  // The hub says which tools can work on the document's state, for as long as this module lives.
  connectEnableSlots(controller->emitter());
  // The centre pick (its crosshair) tells the hub the centre placed; the move tool (its hand) the
  // shift dragged.
  auto* centering = new HMCenteringToolCtrlr2();
  fCenteringTool = centering;
  fToolManager->AddTool(centering, kKTZPreviewerToolCentering2);
  centering->Release();
  if (PCEmitter* hub = controller->emitter()) {
    centering->ConnectCenteringToolChangingSignalToReceiver(hub, SIGNAL(centerPointChanging(float, float)));
    centering->ConnectCenteringToolChangedSignalToReceiver(hub, SIGNAL(centerPointChanged(float, float)));
  }
  auto* moveTool = new HMMoveToolCtrlr2();
  fMoveTool = moveTool;
  fToolManager->AddTool(moveTool, kKTZPreviewerToolMove2);
  moveTool->Release();
  connect(moveTool, &HMMoveToolCtrlr2::movePositionChanging, this, [this](float dx, float dy) {
    if (PCEmitter* hub = fController ? fController->emitter() : nullptr) emit hub->movePositionChanging(dx, dy);
  });
  connect(moveTool, &HMMoveToolCtrlr2::movePositionChanged, this, [this](float dx, float dy) {
    if (PCEmitter* hub = fController ? fController->emitter() : nullptr) emit hub->movePositionChanged(dx, dy);
  });
  // The keystone tool (the manager makes it) hands the hub the corners applied.
  fKeystone = qobject_cast<HMKeystoneToolCtrlr2*>(fToolManager->GetTool(kKTZPreviewerToolKeystone2));
  if (fKeystone)
    connect(fKeystone.data(), &HMKeystoneToolCtrlr2::keystoneApply, this,
            [this](const _QVPointF& topLeft, const _QVPointF& topRight, const _QVPointF& bottomLeft,
                   const _QVPointF& bottomRight) {
              if (fController && fController->emitter())
                emit fController->emitter()->keystoneApply(topLeft, topRight, bottomLeft, bottomRight);
            });
  // The face tool (the manager makes it) hands the hub the face marked and the features placed.
  fFace = qobject_cast<HMFaceToolCtrlr2*>(fToolManager->GetTool(kKTZPreviewerToolFace2));
  if (fFace) {
    // Its steps go onto the module's history; the points it places are the stack's.
    fFace->setModuleCtrlr(controller);
    connect(fFace.data(), &HMFaceToolCtrlr2::faceAdded, this, [this](const _QVRectF& rect) {
      if (fController && fController->emitter()) emit fController->emitter()->faceAdded(rect);
    });
    connect(fFace.data(), &HMFaceToolCtrlr2::featuresAdded, this, [this] {
      if (fController && fController->emitter()) emit fController->emitter()->faceFeaturesAdded();
    });
    // Done on its panel leaves the tool as a finished session.
    connect(fFace.data(), &HMFaceToolCtrlr2::doneAsked, this, &PCToolController::endOneShotToolSession);
  }
  // The level tool draws its line and tells the angle that levels it.
  auto* levelTool = new HMLevelToolCtrlr2();
  fLevelTool = levelTool;
  fToolManager->AddTool(levelTool, kKTZPreviewerToolLevel2);
  levelTool->Release();
  connect(levelTool, &HMLevelToolCtrlr2::levelAngleChanged, this, [this](float& angle) {
    if (PCEmitter* hub = fController ? fController->emitter() : nullptr) emit hub->levelAngleChanged(angle);
  });
  // The masking brush (the tool manager makes it), its values from the store.
  fBrushes.load(controller->settings());
  syncMaskBrush();
  fLiquifySize = std::clamp(fBrushes.entry(kToolLiquify).size, 1, PCLiquifyOptionsBar::kMaxSize);
  fLiquifyStrength = std::clamp(fBrushes.entry(kToolLiquify).opacity, 1, 100);
  if (fLiquifyBar) fLiquifyBar->setValues(fLiquifySize, fLiquifyStrength);
  // The pan-and-zoom tool's zooms reach the module's listeners.
  if (auto* panZoom = qobject_cast<HMPanZoomToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolPanZoom))) {
    connect(panZoom, &HMPanZoomToolCtrlr::didZoomInSignal, this, &PCToolController::onZoomInOutChanged);
    connect(panZoom, &HMPanZoomToolCtrlr::didZoomOutSignal, this, &PCToolController::onZoomInOutChanged);
    connect(panZoom, &HMPanZoomToolCtrlr::didZoomToMagSignal, this, &PCToolController::onZoomMagChanged);
  }
  // The wheel's brush steps resize the brush in use, and only a brush: with the pan-and-zoom tool,
  // a dropper or the crop current the wheel changes no brush behind the user's back.
  connect(fToolManager.get(), &HMToolManager::incrementBrushSizeSignal, this, [this] {
    if (!isWheelSizedBrush(fCurrentTool)) return;
    const int size = toolBrushSize(fCurrentTool);
    setToolBrushSize(fCurrentTool, std::max(size + 1, size * 6 / 5));
  });
  connect(fToolManager.get(), &HMToolManager::decrementBrushSizeSignal, this, [this] {
    if (!isWheelSizedBrush(fCurrentTool)) return;
    const int size = toolBrushSize(fCurrentTool);
    setToolBrushSize(fCurrentTool, std::min(size - 1, size * 5 / 6));
  });
  // The space bar's hand given back: the tool number current again is traced as every switch is.
  connect(fToolManager.get(), &HMToolManager::spacePanEndedSignal, this, [this] {
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: tool current %1").arg(fCurrentTool));
  });
  attachToolManager();
}

void PCToolController::attachToolManager() {
  if (!fToolManager) return;
  QVCoreView* view = preview();
  fToolManager->setViewController(view ? view->controller() : nullptr);
  if (auto* panZoom = qobject_cast<HMPanZoomToolCtrlr*>(fToolManager->GetTool(kKTZPreviewerToolPanZoom)))
    panZoom->setToolOptionsBar(fPanZoomBar);
}

bool PCToolController::toolManagerLendsHand() const { return fToolManager && fToolManager->spacePanActive(); }


void PCToolController::onEnableCurrentTool() {
  KTZToolCtrlrBase* tool = fToolManager ? fToolManager->CurrentTool() : nullptr;
  if (!tool) return;
  tool->SetEnabled(true);
  tool->SetVisible(true);
  tool->UpdateCursor();
}

void PCToolController::onDisableCurrentTool() {
  KTZToolCtrlrBase* tool = fToolManager ? fToolManager->CurrentTool() : nullptr;
  if (!tool) return;
  tool->SetEnabled(false);
  tool->SetVisible(false);
  KTZHost* host = fController ? fController->host() : nullptr;
  KTZCursorChanger* changer = host ? host->cursorChanger() : nullptr;
  if (!changer) changer = fToolManager->CursorChanger();
  if (changer) changer->setArrowCursor();
}

void PCToolController::cleanup(bool full) {
  if (full && fToolManager) {
    deactivate();
    for (const QPointer<ZarvoToolButton>& button : fToolButtons)
      if (button) QVShortcutManager::instance()->unregisterButton(button.data());
    if (fController)
      if (QVCoreViewController* viewController = fController->coreViewController()) viewController->disconnect(this);
    // The manager releases the tools it holds; what points at them goes with it.
    fMagicDropper = nullptr;
    fToolManager.reset();
  }
  fController = nullptr;
}

void PCToolController::activate() {
  ++activateCount;
  attachToolManager();
  if (fToolManager) fToolManager->SetCurrentTool(toolCodeFor(fCurrentTool), 0);
  connectHub(fController ? fController->emitter() : nullptr);
}

void PCToolController::showCurrentToolBar() {
  KTZHost* host = fController ? fController->host() : nullptr;
  if (!host || fCurrentTool != kToolPanZoom || !fPanZoomBar) return;
  fPanZoomBar->updateControls();
  host->setToolOptionsBar(fPanZoomBar);
}

void PCToolController::deactivate() {
  ++deactivateCount;
  if (fToolManager) {
    fToolManager->SetCurrentTool(kKTZPreviewerToolUnknown, 0);
    fToolManager->setViewController(nullptr);
  }
  endOneShotToolSession();
  if (HMMaskBrushToolCtrlr2* brush = maskBrushController()) brush->endStroke();
  showMaskBugTool(false);
  showQuickMaskTool(false);
  showLineMaskTool(false);
  showAIQuickMaskTool(false);
  showSuperSelectTool(false);
  showLiquifyMesh(false);
  if (fLiquifyBar) fLiquifyBar->orderOut();
  if (fHealBar) fHealBar->orderOut();
  fCrop->cancel();
  fText->end();
  fTransform->bind(nullptr, nullptr);
  disconnectHub();
}

void PCToolController::updateEventFilter() {
  const bool on = fSession || isMaskStrokeTool(fCurrentTool) || isMaskBugTool(fCurrentTool) ||
                  fCurrentTool == kToolQuickMask || fCurrentTool == kToolLineMask ||
                  fCurrentTool == kToolAIQuickMask || fCurrentTool == kToolSuperSelect || fCurrentTool == kToolLiquify ||
                  isRetouchTool(fCurrentTool);
  if (on == fFilterOn) return;
  fFilterOn = on;
  if (on)
    qApp->installEventFilter(this);
  else
    qApp->removeEventFilter(this);
}

void PCToolController::makeCurrent(toolEnumerations tool) {
  // Leaving the brush in the middle of a drag keeps the stroke as one step.
  for (toolEnumerations stroke : {kToolMaskBrush, kToolChiselBrush, kToolBlurBrush, kToolRefineBrush})
    if (tool != stroke)
      if (HMMaskBrushToolCtrlr2* brush = strokeToolController(stroke)) brush->endStroke();
  if (fLiquifyStroking && tool != kToolLiquify) {
    fLiquifyStroking = false;
    fLiquifyPath.clear();
    // Left in the middle of a drag: the stroke is given up, and shown no longer.
    if (auto* controller = dynamic_cast<IPCMaskEditing*>(fController)) controller->showLiquifyStrokeUnderWay({}, {}, {});
  }
  if (tool != kToolLiquify) {
    fLiquifyMoving = false;
    pickLiquifyStroke(-1);
  }
  if (tool != fCurrentTool) {
    fHealing->cancelStroke();
    fBlemish->cancelStroke();
    fErase->cancelStroke();
    if (fCurrentTool == kToolCloneStamp) fClone->orderOut();
    if (tool == kToolCloneStamp) fClone->orderIn();
  }
  // The eraser's older inpainting lasts while it is the tool.
  if (fEraseBar && tool != kToolEraseBrush) fEraseBar->orderOut();
  if (fRefineBar && tool != kToolRefineBrush) fRefineBar->orderOut();
  if (fBlemishBar && tool != kToolBlemishBrush) fBlemishBar->orderOut();
  if (fCloneBar && tool != kToolCloneStamp) fCloneBar->orderOut();
  if (fLiquifyBar && tool != kToolLiquify) fLiquifyBar->orderOut();
  if (fHealBar && tool != kToolHealingBrush) fHealBar->orderOut();
  if (isRetouchTool(tool) && tool != fCurrentTool) {
    fLastRetouchTool = tool;
    fHealing->clearAnchor();
  }
  if (tool != kToolCrop) fCrop->cancel();
  // Switching away stores what was typed.
  if (tool != kToolText) fText->end();
  if (tool == kToolText && !fText->sessionActive() && !beginText()) {
    for (const QPointer<ZarvoToolButton>& button : fToolButtons)
      if (button && button->property("toolNumber").toInt() == kToolText) button->setChecked(fCurrentTool == kToolText);
    return;
  }
  // Leaving the transform tool applies its change; it transforms the target layer.
  if (tool != kToolTransform) fTransform->bind(nullptr, nullptr);
  if (tool == kToolTransform) {
    QVCoreStackDocCtrlr* doc = fController ? fController->docCtrlr() : nullptr;
    transformToolController()->bind(doc, doc ? doc->targetLayer() : nullptr);
    if (!fTransform->valid()) return;
  }
  // A crop needs a picture: without one the tool stays as it was.
  if (tool == kToolCrop && !fCrop->sessionActive() && !beginCrop()) {
    if (fCropButton) fCropButton->setChecked(fCurrentTool == kToolCrop);
    return;
  }
  const toolEnumerations previous = fCurrentTool;
  fCurrentTool = tool;
  if (tool != previous && (tool == kToolCrop || previous == kToolCrop)) cropViewRules(tool == kToolCrop);
  // Dust is shown for the retouch brushes only.
  if (!isRetouchTool(tool) && fController && fController->visualizeDust()) fController->setVisualizeDust(false);
  if (fCropButton) fCropButton->setChecked(tool == kToolCrop);
  if (!isMaskStrokeTool(tool) && !isRetouchTool(tool) && tool != kToolLiquify) showBrushOutline(false, {});
  if (!isMaskBugTool(tool)) showMaskBugTool(false);
  if (tool != kToolQuickMask) showQuickMaskTool(false);
  if (tool != kToolLineMask) showLineMaskTool(false);
  if (tool != kToolAIQuickMask) showAIQuickMaskTool(false);
  if (tool != kToolSuperSelect) showSuperSelectTool(false);
  showLiquifyMesh(tool == kToolLiquify);
  switchedTools.append(tool);
  if (fPanZoomButton) fPanZoomButton->setChecked(tool == kToolPanZoom);
  if (fKeystone) {
    fKeystone->SetEnabled(tool == kToolKeystone);
    fKeystone->SetVisible(tool == kToolKeystone);
    // Left, it no longer follows the stack (nor holds it).
    if (tool != kToolKeystone) fKeystone->setStackCtrlr(nullptr);
  }
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button && button->isCheckable() && button != fPanZoomButton)
      button->setChecked(button->property("toolNumber").toInt() == tool &&
                         (!button->property("liquifyKind").isValid() ||
                          button->property("liquifyKind").toInt() == int(fLiquifyKind)));
  updateEventFilter();
  // The brush's bar shows while it is current, an empty one after it (made on first use; the
  // host keeps them in its options stack).
  if (KTZHost* host = fController ? fController->host() : nullptr) {
    if (isMaskBugTool(tool)) {
      showMaskBugTool(true);
    } else if (tool == kToolQuickMask) {
      showQuickMaskTool(true);
    } else if (tool == kToolLineMask) {
      showLineMaskTool(true);
    } else if (tool == kToolAIQuickMask) {
      showAIQuickMaskTool(true);
    } else if (tool == kToolSuperSelect) {
      showSuperSelectTool(true);
    } else if (PCToolBrushSettings::isMaskingFamily(tool)) {
      // The shared tool takes the member's mode (and whether it makes its adjustment).
      syncMaskBrush();
      if (!fMaskBrushBar) {
        fMaskBrushBar = new PCMaskingBrushOptionsBar(fController, this);
        fToolBars.append(fMaskBrushBar.data());
      }
      fMaskBrushBar->updateControls();
      host->setToolOptionsBar(fMaskBrushBar);
    } else if (tool == kToolChiselBrush || tool == kToolBlurBrush) {
      syncStrokeTool(tool);
      ZarvoToolOptionsBar* bar = nullptr;
      if (tool == kToolChiselBrush) {
        if (!fChiselBar) {
          fChiselBar = new PCChiselBrushOptionsBar(
              qobject_cast<HMChiselBrushToolCtrlr2*>(strokeToolController(kToolChiselBrush)), this);
          fToolBars.append(fChiselBar.data());
        }
        bar = fChiselBar;
      } else {
        if (!fBlurBar) {
          fBlurBar = new PCBlurBrushOptionsBar(qobject_cast<HMBlurBrushToolCtrlr2*>(strokeToolController(kToolBlurBrush)),
                                               this);
          fToolBars.append(fBlurBar.data());
        }
        bar = fBlurBar;
      }
      bar->updateControls();
      host->setToolOptionsBar(bar);
    } else if (tool == kToolRefineBrush) {
      if (!fRefineBar) {
        fRefineBar = new PCRefineBrushOptionsBar(fController);
        fToolBars.append(fRefineBar.data());
      }
      syncStrokeTool(tool);
      fRefineBar->orderIn();
      fRefineBar->updateControls();
      host->setToolOptionsBar(fRefineBar);
    } else if (tool == kToolLiquify && fLiquifyBar) {
      fLiquifyBar->setShortcutWindow(host->hostWindow());
      fLiquifyBar->orderIn();
      host->setToolOptionsBar(fLiquifyBar);
    } else if (tool == kToolEraseBrush) {
      // The eraser's size, and the choice of inpainting.
      if (!fEraseBar) {
        fEraseBar = new PCOptionsBarDovraEraser(this);
        fEraseBar->sizeSlider()->setRange(retouchSizeMin(tool), retouchSizeMax(tool));
        fToolBars.append(fEraseBar.data());
      }
      fEraseBar->sync();
      host->setToolOptionsBar(fEraseBar);
    } else if (tool == kToolHealingBrush) {
      // The healing brush's size, feather and opacity, and the heal's mode.
      if (!fHealBar) {
        fHealing->setSettings(fController ? fController->settings() : nullptr);
        fHealBar = new PCOptionsBarRetouchHeal(this);
        fHealBar->sizeSlider()->setRange(retouchSizeMin(tool), retouchSizeMax(tool));
        fToolBars.append(fHealBar.data());
        // Which heals show is kept for the next session.
        const bool selectedOnly = HMSettings::sharedInstance()->healOverlayShowSelectedOnly();
        fHealBar->setSelectedOnly(selectedOnly);
        fHealing->setOthersShown(!selectedOnly);
        connect(fHealBar, &PCOptionsBarRetouchHeal::selectedOnlyChanged, this, [this](bool only) {
          fHealing->setOthersShown(!only);
          HMSettings::sharedInstance()->setHealOverlayShowSelectedOnly(only);
          if (HMUtils::startupTraceEnabled())
            HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: heal overlay selected only %1").arg(only));
          if (QVCoreView* view = preview()) view->update();
        });
      }
      // Taken up again, the newest heal is the one selected.
      if (previous != kToolHealingBrush) refreshHeal(true);
      fHealBar->sync();
      fHealBar->setShortcutWindow(host->hostWindow());
      fHealBar->orderIn();
      host->setToolOptionsBar(fHealBar);
    } else if (tool == kToolBlemishBrush || tool == kToolCloneStamp) {
      // Each its own bar over its own size, feather and opacity.
      QPointer<PCOptionsBarRetouch>& bar = tool == kToolCloneStamp ? fCloneBar : fBlemishBar;
      if (!bar) {
        bar = new PCOptionsBarRetouch(fController);
        bar->setToolNumber(tool);
        const PCToolBrushSettings::Entry defaults = PCToolBrushSettings::defaults(tool);
        bar->setupBrushSizes(retouchSizeMin(tool), retouchSizeMax(tool), defaults.size, defaults.feather,
                             defaults.opacity);
        fToolBars.append(bar.data());
      }
      bar->orderIn();
      bar->setToMatchControllerState();
      host->setToolOptionsBar(bar);
    } else if (fMaskBrushBar || fBlemishBar || fCloneBar || fHealBar || fEraseBar || fMaskBugBar || fQuickMaskBar || fLineMaskBar || fAIQuickMaskBar ||
               fSuperSelectBar) {
      if (!fNoOptionsBar) {
        fNoOptionsBar = new ZarvoToolOptionsBar();
        fNoOptionsBar->setObjectName(QStringLiteral("noToolOptions"));
        fToolBars.append(fNoOptionsBar.data());
      }
      host->setToolOptionsBar(fNoOptionsBar);
    }
  }
  if (fToolManager) {
    attachToolManager();
    fToolManager->SetCurrentTool(toolCodeFor(tool), 0);
  }
  if (KTZHost* host = fController ? fController->host() : nullptr) {
    if (tool == kToolPanZoom && fPanZoomBar) host->setToolOptionsBar(fPanZoomBar);
    if (tool == kToolTransform) {
      host->setToolOptionsBar(fTransform->optionsBar());
      if (ZarvoToolOptionsBar* bar = fTransform->optionsBar())
        if (bar->parentWidget()) bar->show();  // where the host placed it, never a window of its own
    }
  }
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: tool current %1").arg(tool));
}

KTZPreviewerToolName PCToolController::setCurrentTool(toolEnumerations tool, bool flag) {
  (void)flag;
  // A number outside the table selects nothing.
  if (tool < 0 || tool > 39) {
    qWarning().noquote() << "tools: no tool number" << tool;
    return kKTZPreviewerToolUnknown;
  }
  // Any other change of tool during a one-shot session ends it.
  if (fSession && !fInSessionSwitch) {
    fSession = false;
    fDragging = false;
    forgetSessionRequester();
    if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
  }
  makeCurrent(tool);
  return toolCodeFor(tool);
}

void PCToolController::beginOneShotToolSession(toolEnumerations tool, QObject* requester) {
  endOneShotToolSession();
  if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
  fSessionPrevious = fCurrentTool;
  fInSessionSwitch = true;
  makeCurrent(tool);
  fInSessionSwitch = false;
  fSession = true;
  const int serial = ++fSessionSerial;
  fSessionRequester = requester;
  if (requester) {
    // The pane that asked is going: the session ends and gives the tool back once it is gone for
    // good (while it is being destroyed its own slots must not hear the session's end).
    fSessionRequesterGone = connect(requester, &QObject::destroyed, this, [this, serial] {
      QMetaObject::invokeMethod(
          this,
          [this, serial] {
            if (fSession && fSessionSerial == serial && !fSessionRequester) endOneShotToolSession();
          },
          Qt::QueuedConnection);
    });
  }
  updateEventFilter();
}

void PCToolController::forgetSessionRequester() {
  if (fSessionRequesterGone) disconnect(fSessionRequesterGone);
  fSessionRequesterGone = {};
  fSessionRequester = nullptr;
}

void PCToolController::endOneShotToolSession() {
  if (!fSession) return;
  fSession = false;
  fDragging = false;
  forgetSessionRequester();
  fInSessionSwitch = true;
  makeCurrent(fSessionPrevious);
  fInSessionSwitch = false;
  if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
}

void PCToolController::setPreviewForTesting(QVCoreView* view) { fPreviewForTesting = view; }

QVCoreView* PCToolController::preview() const {
  if (fPreviewForTesting) return fPreviewForTesting;
  return fController ? fController->coreView() : nullptr;
}

bool PCToolController::eventFilter(QObject* watched, QEvent* event) {
  // While the space bar lends the hand, the preview's mouse is the pan tool's.
  if (toolManagerLendsHand() && watched == preview()) return false;
  if (!fSession) {
    QVCoreView* view = preview();
    if (!view || watched != view) return false;
    if (isRetouchTool(fCurrentTool)) return retouchBrush(event);
    if (isMaskBugTool(fCurrentTool)) return maskBug(event);
    if (fCurrentTool == kToolQuickMask) return quickMask(event);
    if (fCurrentTool == kToolLineMask) return lineMask(event);
    if (fCurrentTool == kToolAIQuickMask) return aiQuickMask(event);
    if (fCurrentTool == kToolSuperSelect) return superSelect(event);
    if (fCurrentTool == kToolLiquify) return liquifyBrush(event);
    return isMaskStrokeTool(fCurrentTool) ? maskBrush(event) : false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    endOneShotToolSession();
    return true;
  }
  // Return or Enter is the face tool's Done.
  if (event->type() == QEvent::KeyPress && fCurrentTool == kToolFace && fFace &&
      fFace->keyPress(static_cast<QKeyEvent*>(event)->key()))
    return true;
  QVCoreView* view = preview();
  const bool onPreview = view && watched == view;
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !onPreview) {
    // Only the press on the widget itself counts (the filter also sees its parents' copies).
    auto* widget = static_cast<QWidget*>(watched);
    // The keystone's Apply button floats over the preview: a press on it is the tool's.
    QWidget* apply = fKeystone ? fKeystone->applyButton() : nullptr;
    // So does the face tool's panel.
    QWidget* panel = fFace ? fFace->hud() : nullptr;
    const bool onApply = (apply && (widget == apply || apply->isAncestorOf(widget))) ||
                         (panel && (widget == panel || panel->isAncestorOf(widget)));
    if (!onApply && (!view || (widget != view && !view->isAncestorOf(widget)))) {
      endOneShotToolSession();
      return false;
    }
  }
  if (onPreview && (fCurrentTool == kToolCenterPoint || fCurrentTool == kToolGrayPoint))
    return centerPoint(event);
  // The colour droppers (the blend and gray droppers' numbers among them).
  if (onPreview && (toolCodeFor(fCurrentTool) == kKTZPreviewerToolEyeDropper2 ||
                    toolCodeFor(fCurrentTool) == kKTZPreviewerToolCompositeEyeDropper2))
    return eyedropper(event);
  if (onPreview && fCurrentTool == kToolMagicDropper) return magicDropper(event);
  if (onPreview && fCurrentTool == kToolLevel) return level(event);
  if (onPreview && fCurrentTool == kToolMove) return move(event);
  if (onPreview && fCurrentTool == kToolKeystone) return keystone(event);
  if (onPreview && fCurrentTool == kToolFace) return face(event);
  return false;
}

bool PCToolController::face(QEvent* event) {
  const QEvent::Type type = event->type();
  if (!IsDragStep(type)) return false;
  if (!fFace) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    // The tool marks on the preview shown now.
    faceToolController();
    return fFace->mousePress(mouse->position());
  }
  if (type == QEvent::MouseMove) return fFace->mouseMove(mouse->position());
  return fFace->mouseRelease(mouse->position());
}


bool PCToolController::level(QEvent* event) {
  const QEvent::Type type = event->type();
  if (!IsDragStep(type)) return false;
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  if (!viewController || !fLevelTool) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    fDragging = fLevelTool->mousePress(viewController, mouse->position());
    return fDragging;
  }
  if (!fDragging) return type == QEvent::MouseMove ? false : type == QEvent::MouseButtonRelease;
  if (type == QEvent::MouseMove) return fLevelTool->mouseMove(mouse->position());
  fDragging = false;
  return fLevelTool->mouseRelease(mouse->position());
}

bool PCToolController::move(QEvent* event) {
  const QEvent::Type type = event->type();
  if (!IsDragStep(type)) return false;
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  if (!viewController || !fMoveTool) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress)
    return mouse->button() == Qt::LeftButton && fMoveTool->mousePress(viewController, mouse->position());
  if (type == QEvent::MouseMove) return fMoveTool->mouseMove(mouse->position());
  // A release after a press the tool did not take is still the tool's.
  fMoveTool->mouseRelease(mouse->position());
  return true;
}

bool PCToolController::keystone(QEvent* event) {
  const QEvent::Type type = event->type();
  if (!IsDragStep(type)) return false;
  if (!fKeystone) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress)
    return mouse->button() == Qt::LeftButton && fKeystone->mousePress(mouse->position());
  if (type == QEvent::MouseMove) return fKeystone->mouseMove(mouse->position());
  return fKeystone->mouseRelease(mouse->position());
}

bool PCToolController::centerPoint(QEvent* event) {
  const QEvent::Type type = event->type();
  if (!IsDragStep(type)) return false;
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  if (!viewController || !fCenteringTool) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress)
    return mouse->button() == Qt::LeftButton && fCenteringTool->mousePress(viewController, mouse->position());
  if (type == QEvent::MouseMove) return fCenteringTool->mouseMove(mouse->position());
  return fCenteringTool->mouseRelease(mouse->position());
}




