// The edit controller: construction, personas, the module description, state and accessors.
#include "PCController.h"

#include <QKeyEvent>

#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IPCEditMenus.h"
#include "IPCEditView.h"
#include "IQVPlugin.h"
#include "IQVPresetBrowserMenuContext.h"
#include "KTZDoc.h"
#include "KTZHost.h"
#include "KTZPluginInfo.h"
#include "KTZUndoStack.h"
#include "PCBackupMgr.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCMaskClipboard.h"
#include "PCPhotoshopPluginMgr.h"
#include "PCPersona.h"
#include "PCPresetPreview.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "PCSubView.h"
#include "PCToolController.h"
#include "QVCoreStackCmdBundleChange.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "PCUndoCmdLayerTransform.h"
#include "ZarvoToolButton.h"

// The view comes from the maker stored by IPCEditView::setMaker, so that must have been set before
// this runs. The tool controller, view and emitter are made here and held until the destructor
// gives them up; the undo stack is only referenced and must outlive the controller.
PCController::PCController(KTZUndoStack& undoStack)
    : fUndoStack(undoStack),
      fToolController(new PCToolController()),
      fView(IPCEditView::make(HMConstants::kQVKTZPluginIDDevelop)),
      fEmitter(new PCEmitter(nullptr)) {
  QObject::connect(fEmitter, &PCEmitter::cropApply, fEmitter,
                   [this](const QVCoreStackCropInfo& crop, const QVCoreStackCropPresetInfo& preset, bool fill) {
                     // The signal carries crop, preset, fill, while applyCrop takes the fill
                     // second and the preset as an optional pointer. A crop that arrives this way
                     // thus has its preset stored with it.
                     applyCrop(crop, fill, &preset);
                   });
  QObject::connect(fEmitter, &PCEmitter::layerTransformApply, fEmitter,
                   [this](QVCoreStackLayer* layer, const QVOrientation& before, const QVOrientation& after) {
                     // A null layer, or a signal that comes while no document is held, leaves no
                     // step on the history.
                     if (fDocCtrlr && layer)
                       pushLayerCommand(new PCUndoCmdLayerTransform(fDocCtrlr, layer, before, after));
                   });
  // The program's trace tells every step of the photo's history once, whoever took it.
  fHistoryTrace = QObject::connect(&fUndoStack, &KTZUndoStack::stepTaken, [](KTZUndoStack::Step step, const QString& text) {
    if (!HMUtils::startupTraceEnabled()) return;
    // Pushed and Undone are tested by name, and whatever other step the stack reports is traced as
    // a redo.
    const char* kind = step == KTZUndoStack::Step::Pushed   ? "edit: history "
                       : step == KTZUndoStack::Step::Undone ? "edit: undo "
                                                            : "edit: redo ";
    HMUtils::extraLoggingForStartupCrash(QLatin1String(kind) + text);
  });
}

// The order matters: edits under way are ended first, while the document and stack they work on
// are still held, then the module is cleaned up, and the references go last.
PCController::~PCController() {
  // The undo stack outlives this controller, so its connection is cut by hand; otherwise each new
  // controller would add another trace line per step.
  QObject::disconnect(fHistoryTrace);
  destroyShortcutKeys();
  cancelMaskBugEdit();
  endQuickMaskStrokes();
  // A button still in a well leaves it as it goes (the host may be gone already).
  delete fExportButton;
  // setModal tests this pointer, so it must not be left pointing at the deleted button while the
  // rest is torn down.
  fExportButton = nullptr;
  if (fMenuController) {
    fMenuController->destroyMenus();
    fMenuController->Release();
    fMenuController = nullptr;
  }
  cleanup(fDisplayUI);
  delete fPresetPreview;
  fPresetPreview = nullptr;
  // The stroke goes before the reference to its layer, and the command below before the reference
  // to its bundle, so neither outlives what it works on.
  fMaskStroke.reset();
  if (fMaskStrokeLayer) fMaskStrokeLayer->Release();
  fMaskStrokeLayer = nullptr;
  delete fMaskStrokeCommand;
  fMaskStrokeCommand = nullptr;
  if (fMaskStrokeBundle) fMaskStrokeBundle->Release();
  fMaskStrokeBundle = nullptr;
  if (fBackupMgr) fBackupMgr->Release();
  fTrackedFeatures.clear();
  // Settings are borrowed: setSettings stores the pointer without taking a reference, so there is
  // none to release.
  fSettings = nullptr;
  if (fStackCtrlr) fStackCtrlr->Release();
  if (fDocCtrlr) {
    // Others may hold the document controller too, so releasing it need not end it; still listed,
    // this object would be called after its destruction.
    fDocCtrlr->removeListener(this);
    fDocCtrlr->Release();
  }
  // CFRelease must not be given null, and there may be no archive.
  if (fComparisonArchive) CFRelease(fComparisonArchive);
  if (fPresetBrowserMenuContext) fPresetBrowserMenuContext->Release();
  // The personas were handed the view, this controller and the tool controller in setupPersonas,
  // so they are released before those go.
  for (auto& entry : fPersonas) entry.second->Release();
  fPersonas.clear();
  delete fToolController;
  fView->Release();
  fEmitter->Release();
}

// A new persona comes with one reference, and addPersona takes a second for the map; the release
// at the end of each round drops the first. An unknown id stops the loop at once, so with ids A,
// unknown, B only A is set up and the plug-ins folder is not made.
int PCController::setupPersonas(const QList<QString>& personalityIDs) {
  for (const QString& id : personalityIDs) {
    PCPersona* persona = PCPersona::make(id);
    if (!persona) return 1026;
    // The persona gets its view, controller and tool controller before createSubView, so they are
    // there when the sub-view is built.
    persona->setView(fView);
    persona->setController(this);
    persona->setToolController(fToolController);
    addPersona(persona);
    PCSubView* subView = persona->createSubView();
    fView->addSubView(subView);
    subView->Release();
    persona->Release();
  }
  const int made = PCPhotoshopPluginMgr::sharedInstance()->makePhotoshopPluginsDir();
  // A folder that cannot be made is logged and its code returned, but the personas are all in
  // place by then.
  if (made != 0) PC_LOG_FAILURE(made);
  return made;
}

void PCController::addPersona(PCPersona* persona) {
  if (!persona) return;
  // The new reference is taken before an old one is dropped, so adding the same persona twice
  // cannot destroy it in between. Another persona with the same id replaces the one filed.
  persona->AddRef();
  auto found = fPersonas.find(persona->personalityID());
  if (found != fPersonas.end()) {
    found->second->Release();
    found->second = persona;
  } else {
    fPersonas.emplace(persona->personalityID(), persona);
  }
}

int PCController::startup() {
  // A second call keeps the menus already made; if no menu controller could be made, the next call
  // tries again.
  if (!fMenuController) fMenuController = IPCEditMenus::make(this);
  return 0;
}

int PCController::setupUI(KTZHost* host) { return fView->setupUI(host); }

void PCController::info2(KTZPluginInfo& info) {
  for (auto& entry : fPersonas) {
    KTZPluginPersonality personality;
    entry.second->info(info, personality);
    info.personalities.append(personality);
  }
}

// Null until a personality with a filed persona has been chosen, which is why the callers below
// test it.
PCPersona* PCController::currentPersona() const { return personaWithID(fPersonalityID); }

PCPersona* PCController::personaWithID(const QString& personalityID) const {
  auto found = fPersonas.find(personalityID);
  return found == fPersonas.end() ? nullptr : found->second;
}

QString PCController::displayName() {
  PCPersona* persona = currentPersona();
  return persona ? persona->displayName() : QString();
}

QString PCController::productKey() {
  PCPersona* persona = currentPersona();
  return persona ? persona->productKey() : QString();
}

QVCoreStackLayer* PCController::targetLayer() const { return fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr; }

// An override stack takes the place of the module's own for callers of this method. Code that uses
// fUndoStack directly, such as onRevert and the history trace, is not affected by it.
KTZUndoStack* PCController::undoStack() { return fOverrideUndoStack ? fOverrideUndoStack : &fUndoStack; }

IQVModuleToolCtrlr* PCController::toolController() const { return fToolController; }

IQVModuleView* PCController::view() const { return fView; }

QVCoreStackCtrlr* PCController::stackCtrlr() { return fStackCtrlr; }

QVCoreStackDocCtrlr* PCController::docCtrlr() { return fDocCtrlr; }

QVCoreViewController* PCController::coreViewController() { return fPlugin ? fPlugin->coreViewController() : nullptr; }

QVCoreViewControllerNav* PCController::coreViewControllerNav() {
  return fPlugin ? fPlugin->coreViewControllerNav() : nullptr;
}

KTZAssetMgr* PCController::assetMgr() { return fHost ? fHost->sharedAssetMgr() : nullptr; }

float PCController::viewMag() {
  QVCoreViewController* controller = coreViewController();
  // 0 stands for no preview, so a caller must not divide by the result untested.
  return controller ? controller->effectiveMag() : 0.0f;
}

bool PCController::runningInPellora() const { return fPlugin && fPlugin->runningInPellora(); }

bool PCController::soloMode() const { return HMSettings::sharedInstance()->isSoloMode(); }

bool PCController::isAutoAdvanceEnabled() const { return HMSettings::sharedInstance()->browseDoAutoAdvance(); }

void PCController::onAutoAdvanceChanged() {
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseDoAutoAdvance(!settings->browseDoAutoAdvance());
}

bool PCController::canPasteMask(QVCoreStackBundle* bundle) const { return PCMaskClipboard::shared()->canPaste(bundle); }

void PCController::setTargetBundle(QVCoreStackBundle* bundle) {
  if (fDocCtrlr) fDocCtrlr->setTargetBundle(bundle);
}

void PCController::docModelChanged(bool final) {
  if (fDocCtrlr) fDocCtrlr->docChanged(final);
}

void PCController::roiDidStablize() {
  ++fRoiSettlings;
  updateNavInfo();
}

void PCController::updateNavInfo() {
  // The photo size is refreshed even without a host or document; only the info tab needs both.
  if (QVCoreViewController* controller = coreViewController()) controller->refreshPhotoSize();
  // The info tab shows the open photo's file and document facts; the list of its settings needs
  // a preset setting model this build does not have, so none is given (the tab then lists none).
  KTZNavigatorCtrlr* navigator = fHost ? fHost->navigatorCtrlr() : nullptr;
  if (navigator && fDoc) navigator->loadInfoNavigator(fDoc->docPath(), fDoc->nativeDoc(), nullptr);
}

void PCController::setToggleShowMaskEnabled(bool enabled) {
  if (fHost) fHost->setMaskModeButtonEnabled(enabled);
}

bool PCController::isShowMaskEnabled() const { return fHost && fHost->isShowMaskEnabled(); }

void PCController::toggleShowMask() {
  if (!fHost) return;
  // The mask key ends a dust view, whether a mask shows or not.
  if (fDocCtrlr) fDocCtrlr->setVisualizeDust(false);
  // Only a mask there is can be shown; showing one is always switched off.
  if (!fHost->isShowMaskEnabled() && !targetLayerHasMask() && !maskPixelsBundle()) return;
  fHost->toggleMaskMode();
  updateMaskView();
}

void PCController::setSoloMode(bool solo) {
  // soloMode() reads this shared setting and not the view, so both are written here to keep them
  // in step.
  HMSettings::sharedInstance()->setSoloMode(solo);
  fView->setSoloMode(solo);
}

void PCController::blockEvents(bool block) {
  if (block) {
    fEventMutex.lock();
    fEventsBlocked = true;
  } else {
    fEventsBlocked = false;
    fEventMutex.unlock();
  }
}

bool PCController::eventsBlocked() {
  QMutexLocker hold(&fEventMutex);
  return fEventsBlocked;
}

void PCController::setModal(KTZModalState state) {
  // Only a real change is traced, but the steps below run on every call, so setting the same state
  // again brings the menus, view and Export button back in line with it.
  if (state != fModalState && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: modal %1").arg(int(state)));
  fModalState = state;
  // Menus and export follow different rules: with no modal state both are on, with a dialog the
  // menus stay on but export is off, and in any other state both are off. Export also needs a host
  // that supports it.
  setMenusEnabled(state == kKTZModalNone || state == kKTZModalDialog);
  fView->setModal(state);
  const bool exportSupported = HMHostConfig::sharedInstance()->supportsExport();
  fExportVisible = exportSupported;
  fExportEnabled = exportSupported && state == kKTZModalNone;
  // The well's Export button says so too: a modal tool's work is not the photo's yet.
  if (fExportButton) fExportButton->setEnabled(fExportEnabled);
}

void PCController::setMenusEnabled(bool enabled) {
  // Without a menu controller the call changes nothing, so fMenusEnabled keeps its earlier value.
  if (!fMenuController) return;
  fMenusEnabled = enabled;
  fMenuController->setMenusEnabled(enabled);
  if (fHost) fHost->updateSyncButtonStatus();
  // The layer buttons follow the menus.
  if (fUIUp && fView) fView->layersDidChange();
}

void PCController::setLoadingDoc(bool loading) {
  fLoadingDoc = loading;
  setMenusEnabled(!loading);
  HMPluginMgr::sharedInstance()->setIgnoreShortcut(loading);
}

void PCController::setStackCtrlr(PCStackCtrlr* controller) {
  // The new stack is retained before the old one is released, so passing the current one again
  // cannot destroy it.
  if (controller) controller->AddRef();
  if (fStackCtrlr) fStackCtrlr->Release();
  // Only the addresses are compared, as the old stack may be gone by now. The same stack set again
  // reloads no snapshots and leaves a crop being edited alone.
  const bool replaced = fStackCtrlr != controller;
  // Stored before the two notices below, so that whoever they reach and asks for the stack gets
  // the new one.
  fStackCtrlr = controller;
  // Another layer's stack: the snapshot list shows that layer's snapshots, and a crop being edited
  // on the one before is given up.
  if (replaced && fUserSnapshotReload) fUserSnapshotReload();
  if (replaced && fToolController) fToolController->targetStackChanged();
}

// Works on the module's own history even while an override stack is set.
void PCController::onRevert() { fUndoStack.setIndex(0); }

bool PCController::isCurrentToolCrop() const {
  return fToolController && fToolController->currentTool() == IQVModuleToolCtrlr::kToolCrop;
}

void PCController::setCurrentToolPanZoom() {
  if (fToolController) fToolController->setCurrentTool(IQVModuleToolCtrlr::kToolPanZoom, false);
}

bool PCController::isFilmStripShortCut(QKeyEvent* event) const {
  if (!event) return false;
  // The strip's own keys (stars, like, dislike, clear, stepping) with no modifier but the keypad's.
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // The modifiers must match exactly: Shift+1 is refused, and so is Shift with a keypad key. The
  // keypad's modifier has to be let through because macOS sets it for the arrow keys as well.
  if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier) return false;
  switch (event->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_P:
    case Qt::Key_U:
    case Qt::Key_X:
    case Qt::Key_Left:
    case Qt::Key_Right:
      return true;
    default:
      return false;
  }
}

void PCController::docDidChange(bool final) {
  // Only settled changes are counted, while live ones are still drawn: a drag with ten live
  // changes and one final one raises the count by 1 but calls stackDidChange 11 times.
  if (final) ++fDocChangeCount;
  // A pane's write (live or settled) reaches the model this way: the preview draws it.
  stackDidChange(final);
}
