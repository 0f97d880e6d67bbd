// The edit module's visits: activation with the photos of the run, the questions before it is
// left, deactivation with its exit mode, and the application event filter of a visit.
#include "PCPlugin.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocMgr.h"
#include "HMHostConfig.h"
#include "HMPluginMgr.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "PCController.h"
#include "PCDocMgr.h"
#include "PCEditDocsLog.h"
#include "PCEmitter.h"
#include "PCModalRun.h"
#include "PCPresetThumbnails.h"
#include "PCStackDocCtrlr.h"
#include "PCToolController.h"
#include "QVCoreViewController.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "ZarvoModuleButton.h"

int PCPlugin::activate(KTZRunInfo& run) {
  KTZHost* host = this->host();
  // 1.
  if (!fDocMgr->isStarted()) fDocMgr->startup(host);
  connect(fDocMgr, &PCDocMgr::docReady, this, &PCPlugin::onDocReady, Qt::UniqueConnection);
  // 2-3.
  KTZPluginBase::activate(run);
  fClosing = false;
  fRunningInPellora = run.fullEdition;
  fRunMode = run.docMode;
  fCoreView = host && host->coreViewController() ? host->coreViewController()->view() : nullptr;
  fPresetBrowser = host ? host->presetBrowser() : nullptr;
  fFilterBrowser = host ? host->filterBrowser() : nullptr;
  if (fCoreView && !fPaintConnected) {
    connect(fCoreView, &QVCoreView::framePainted, this, &PCPlugin::traceFramePainted);
    fPaintConnected = true;
  }
  // 4-5.
  fController->setEditSingleImage(run.editSingleImage());
  fController->setSaveIntermediateFiles(run.saveIntermediateFiles());
  // 7.
  if (host) {
    host->connectToLeftTabSelectedSignal(this, SLOT(leftTabSelected(QString)));
    host->setDisplayMode(kQVPreviewDisplaySingle, true);
  }
  fController->setMoreThanOnePhoto(run.photos().size() > 1);
  int err = 0;
  if (!run.photos().isEmpty()) {
    // 8. The plain photos first: the first of them is the document, the others are skipped;
    // every marked photo becomes a layer of it.
    QList<_KTZRunInfoPhoto> photos = run.photos();
    std::stable_sort(photos.begin(), photos.end(),
                     [](const _KTZRunInfoPhoto& a, const _KTZRunInfoPhoto& b) { return !a.asLayer && b.asLayer; });
    fDocMgr->cancelAllJobs();
    fDocsLoading = 0;
    bool opened = false;
    for (const _KTZRunInfoPhoto& photo : photos) {
      if (!photo.location) continue;
      if (!photo.asLayer) {
        if (opened) continue;
        opened = true;
        err = loadDoc(photo.location, run, true, false);
      } else {
        err = loadDoc(photo.location, run, false, true);
      }
      if (err != 0) break;
    }
    if (err == 0 && !run.automation()) installEventFilterOnApplication();
  } else {
    // 9. The host already holds the document.
    HMDoc* doc = host ? dynamic_cast<HMDoc*>(host->targetDoc()) : nullptr;
    if (!doc) {
      err = 1026;
      PC_LOG_FAILURE(err);
    } else {
      setActiveDoc(doc);
      fDocDisplayName = doc->displayName();
      fDocPath = doc->docPath();
      fDocKey = doc->exploreKey();
      // The edit a switch hands over, else the host's document with the run's settings.
      if (PCStackDocCtrlr* controller = run.docCtrlr() ? dynamic_cast<PCStackDocCtrlr*>(run.docCtrlr()) : nullptr)
        setDocCtrlr(controller);
      else
        err = activateDocCtrlr(doc, run);
      if (err == 0 && !fDocCtrlr) {
        err = 1026;
        PC_LOG_FAILURE(err);
      }
      if (err == 0) {
        err = fController->activate(host, run, doc, true, fDocCtrlr, false);
        if (err == 0) {
          fController->onDocLoaded(run.stackPath);
          if (run.automation() && host)
            host->exitPlugin(kKTZExitModeApply);
          else
            emit fController->emitter()->selectPanAndZoomTool();
          installEventFilterOnApplication();
        }
      }
    }
  }
  // 10.
  if (err != 0) {
    QVLog(CFSTR("activate failed '%s' (%s%s%s)"), fDocPath.path().toUtf8().constData(),
          run.personalityID.toUtf8().constData(), run.preset() ? ", preset" : "", run.docMode == 2 ? ", conduit" : "");
  }
  // 11.
  if (host && host->filmstrip()) host->filmstrip()->setContext(QStringLiteral("nde"));
  return err;
}

bool PCPlugin::shouldDeactivate(KTZRunInfo& run, KTZExitMode mode) {
  (void)run;
  if (fController->eventsBlocked()) return false;
  fController->waitBackgroundJobs();
  if (fController->currentPersona() && fActiveDoc && fActiveDoc == HMDocMgr::sharedInstance()->current())
    fController->setCurrentToolPanZoom();
  (void)mode;
  return true;
}

int PCPlugin::deactivate(KTZRunInfo& run, KTZExitMode mode) {
  QElapsedTimer leaving;
  leaving.start();
  KTZHost* host = this->host();
  // 1-2.
  KTZPluginBase::deactivate(run, mode);
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  HMDoc* previousCurrent = documents->current();
  fClosing = true;
  disconnect(fDocMgr, &PCDocMgr::docReady, this, &PCPlugin::onDocReady);
  if (host) host->disconnectFromLeftTabSelectedSignal(this, SLOT(leftTabSelected(QString)));
  removeFilmstripThumbnailCallbacks();
  finishDeferredOperations();
  // The preset pictures were of the photo leaving.
  if (fPresetThumbnails) fPresetThumbnails->clear();
  fFilterThumbnails.clear();
  run.setDocCtrlr(fDocCtrlr);
  mOpenDocTimer.stop();
  // 3. The implicit save of the edit.
  if (fActiveDoc && fRunMode == 1) {
    if (mode == kKTZExitModeCancel) {
      fController->willCancel();
    } else if (!fController->editSingleImage() || fController->saveIntermediateFiles()) {
      const int saved = fController->save();
      if (saved != 0) PC_LOG_FAILURE(saved);
      // The noise-reduction edition exports what was edited; a cancelled export keeps the
      // module as it is.
      if (HMHostConfig::sharedInstance()->stelvoStandalone()) {
        const int exported = doStelvoExport();
        if (exported == 1007) {
          fClosing = false;
          connect(fDocMgr, &PCDocMgr::docReady, this, &PCPlugin::onDocReady, Qt::UniqueConnection);
          if (host) host->connectToLeftTabSelectedSignal(this, SLOT(leftTabSelected(QString)));
          return 1007;
        }
        if (exported != 0) PC_LOG_FAILURE(exported);
      }
    } else {
      const int saved = fController->saveSingleImageEdit();
      if (saved != 0) PC_LOG_FAILURE(saved);
    }
  }
  // 5. A host's round trip takes the result back by the mode it asked for (in a run of the
  // application's own the implicit save above has kept the pixels). The settings go with the run
  // unless a single photo is edited (outside the portrait edition); a host's document then
  // becomes the flattened edit.
  if (fRunMode == 2 && mode == kKTZExitModeApply) {
    if (const int applied = normalApply(fActiveDoc, run)) PC_LOG_FAILURE(applied);
  } else if (mode == kKTZExitModeNonDestructive &&
             (!fController->editSingleImage() || HMHostConfig::sharedInstance()->portraitStandalone())) {
    int applied = virtualApply(run);
    if (applied == 0 && fRunMode == 2) applied = burnRouteNewLayers(fActiveDoc);
    if (applied) PC_LOG_FAILURE(applied);
  }
  const double savedMs = double(leaving.nsecsElapsed()) / 1e6;
  // 4.
  if (fActiveDoc) documents->setCurrent(fActiveDoc, false);
  fDocKey = QVExploreKey();
  fShownKey = QVExploreKey();
  fUndoStack.clear();
  // 6.
  const int result = fController->deactivate(false);
  // 7.
  if (run.nextModuleID.isEmpty() || run.nextModuleID == HMConstants::kQVKTZPluginIDBrowseLight) {
    if (QVCoreViewController* controller = coreViewController()) controller->clearDataProvider();
    if (QVCoreViewControllerNav* nav = coreViewControllerNav()) nav->clearDataProvider();
  }
  // 8.
  fPresetBrowser = nullptr;
  fDocMgr->cancelAllJobs();
  fDocsLoading = 0;
  if (host && !host->isShowPreviewEnabled()) host->setShowPreviewEnabled(true);
  if (host && host->filmstrip()) host->filmstrip()->setContext(QString());
  if (host) host->updateResetAllText(true);
  // The module manager closes the document it left current; the module lets its own go.
  if (previousCurrent && documents->indexForDoc(previousCurrent) >= 0) documents->setCurrent(previousCurrent, false);
  // The photo's cell shows the catalogue's picture again.
  if (fFilmstripPictureSet && fActiveDoc && host && host->filmstrip())
    host->filmstrip()->clearPhotoThumbnail(fActiveDoc->exploreKey());
  fFilmstripPictureSet = false;
  if (fActiveDoc) {
    fActiveDoc->Release();
    fActiveDoc = nullptr;
  }
  if (fFakeDoc) {
    fFakeDoc->Release();
    fFakeDoc = nullptr;
  }
  setDocCtrlr(nullptr);
  fDocMgr->clearAll();
  removeEventFilterFromApplication();
  fTraceFile.clear();
  fTraceDocument = false;
  // The start-up trace's "edit: left MS ms saved none|settings|file in MS ms": the main thread's
  // time in leaving, and the part of it the save took.
  if (HMUtils::startupTraceEnabled()) {
    const char* kinds[] = {"none", "settings", "file"};
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: left %1 ms saved %2 in %3 ms")
                                             .arg(double(leaving.nsecsElapsed()) / 1e6, 0, 'f', 1)
                                             .arg(QLatin1String(kinds[int(fController->lastSave())]))
                                             .arg(savedMs, 0, 'f', 1));
  }
  return result;
}

void PCPlugin::installEventFilterOnApplication() {
  if (fEventFilterInstalled) return;
  qApp->installEventFilter(this);
  fEventFilterInstalled = true;
}

void PCPlugin::removeEventFilterFromApplication() {
  if (!fEventFilterInstalled) return;
  qApp->removeEventFilter(this);
  fEventFilterInstalled = false;
}

void PCPlugin::onOpenDocTimeout() {
  if (fOpenRequestTime.msecsTo(QDateTime::currentDateTimeUtc()) <= 500) return;
  KTZFilmstrip* strip = host() ? host()->filmstrip() : nullptr;
  if (!strip || !strip->mostSelectedKey().isValid()) {
    clearActiveDoc();
    clearFakeDoc();
    if (QVCoreViewController* controller = coreViewController()) controller->clearDataProvider();
    if (QVCoreViewControllerNav* nav = coreViewControllerNav()) nav->clearDataProvider();
    fDocMgr->cancelAllJobs();
    fDocMgr->clearAll();
    fLastReadyStatus = -1;
  }
  mOpenDocTimer.stop();
}

bool PCPlugin::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  KTZHost* host = this->host();
  QWidget* window = host ? host->hostWindow() : nullptr;
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    PCToolController* tools = fController->pcToolController();
    const bool nudges = tools && tools->toolSupportsNudge(tools->currentTool());
    // The arrows step the filmstrip unless a control with a value of its own has the focus (a
    // pane's slider, a number field, a menu button); the strip's own key, sent to its view by the
    // step, is never taken again (it would step once more, for ever).
    QWidget* focus = QApplication::focusWidget();
    const bool focusTakesArrows = qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSlider*>(focus) ||
                                  qobject_cast<QAbstractSpinBox*>(focus) || qobject_cast<QComboBox*>(focus);
    if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && event->spontaneous() && window &&
        window->isActiveWindow() && !nudges && !focusTakesArrows) {
      KTZFilmstrip* strip = host->filmstrip();
      if (type == QEvent::KeyPress && strip) {
        if (key->key() == Qt::Key_Left)
          strip->handleLeftArrow();
        else
          strip->handleRightArrow();
      }
      return true;
    }
  }
  if (fDocsLoading == 0 && fLastReadyStatus == 0) return false;
  // Loading, or the last load failed: clicks inside the window and keys are refused.
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !window || (widget != window && !window->isAncestorOf(widget))) return false;
    // Only the press on the widget itself counts (the filter also sees its parents' copies).
    if (widget != QApplication::widgetAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())) return false;
    if (fLastReadyStatus != 0) {
      QWidget* browse = HMPluginMgr::sharedInstance()->browseButton();
      if (browse && (widget == browse || browse->isAncestorOf(widget))) return false;
    }
    PCModalRun::beep();
    return true;
  }
  if (type == QEvent::KeyPress || type == QEvent::ShortcutOverride || type == QEvent::Shortcut) {
    if (type != QEvent::Shortcut && fController->isFilmStripShortCut(static_cast<QKeyEvent*>(event))) return false;
    PCModalRun::beep();
    return true;
  }
  return false;
}
