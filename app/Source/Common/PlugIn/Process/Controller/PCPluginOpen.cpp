// Opening photos in the edit module: the picture at hand shown at once, the placeholder document
// the controller starts on, the developed document when its load is done, photos added as
// layers, load errors, and the implicit save of the photo another one replaces.
#include "PCPlugin.h"

#include <QFileInfo>
#include <QTimer>

#include "BRDetailViewCache.h"
#include "HMConstants.h"
#include "HMDoc.h"
#include "HMDocEditOptions.h"
#include "HMDocMgr.h"
#include "HMDocMsg.h"
#include "HMDocOpenedHandler.h"
#include "HMHostConfig.h"
#include "HMImageDataProvider.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "PCConfig.h"
#include "PCController.h"
#include "PCDocItem.h"
#include "PCDocLoader.h"
#include "PCDocMgr.h"
#include "PCEditDocsLog.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVCoreViewController.h"
#include "QVDoc.h"
#include "QVExploreService.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtNetwork.h"
#include "QVQtPathUtils.h"
#include "ZarvoMessageBox.h"

namespace {
QString FileName(const QVQtPath& path) { return QFileInfo(path.path()).fileName(); }

// Gives the main view and the navigator the same provider, so the two show the same picture. A
// null provider clears both, and a controller the host does not have is passed over without
// affecting the other.
void SetProvider(KTZHost* host, QVCoreViewDataProvider* provider) {
  if (!host) return;
  if (QVCoreViewController* controller = host->coreViewController()) {
    if (provider)
      controller->setDataProvider(provider);
    else
      controller->clearDataProvider();
  }
  if (QVCoreViewControllerNav* nav = host->coreViewControllerNav()) {
    if (provider)
      nav->setDataProvider(provider);
    else
      nav->clearDataProvider();
  }
}
}  // namespace

// Starts an open and returns before the developed document exists; that arrives later through
// onDocReady. On the way it finds or adds the photo's item, shows the picture at hand unless the
// photo is to be a layer, optionally activates a placeholder document, and then schedules the
// load.
int PCPlugin::loadDoc(QVPhotoLocation* location, KTZRunInfo& run, bool placeholder, bool asLayer) {
  if (!location) return 1026;
  // A photo handed over by its path (the command line) is catalogued first.
  QVRef<QVPhotoLocation> catalogued;
  if (!location->exploreKey().isValid()) {
    QVExploreKey made;
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    const int err = catalogue ? catalogue->catalogFileSync(location->path(), &made) : 1063;
    // Both results are checked because a call can report 0 and still leave the key invalid; that
    // case is returned as 1005, while a real error such as 1063 is passed on unchanged.
    if (err != 0 || !made.isValid()) {
      PC_LOG_FAILURE(err != 0 ? err : 1005);
      return err != 0 ? err : 1005;
    }
    // The local reference keeps the new location alive until the function returns; location is
    // only a raw pointer to it.
    catalogued = QVRef<QVPhotoLocation>(new QVPhotoLocation(made, location->path(), location->isVersion()));
    location = catalogued.get();
  }
  const QVExploreKey key = location->exploreKey();
  // The photo already on show is not loaded a second time. clearDoc resets fShownKey, which is
  // what lets the same photo be opened again after it was closed.
  if (key.isValid() && key == fShownKey) return 0;
  if (fActiveDoc) fController->setCurrentToolPanZoom();
  QVRef<PCDocItem> item(fDocMgr->itemWithKeyCopy(key));
  if (!item) {
    PCDocItem* made = nullptr;
    const int err = fDocMgr->addItemCopy(location, made);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      explainLoadFailure(location, location->path(), err, true);
      return err;
    }
    item = QVRef<PCDocItem>(made);
  }
  // Written on every call, because an item found by its key may have been opened for the other
  // purpose before. onDocReady reads it to choose between joining the open document and replacing
  // it.
  item->insertAsLayers = asLayer;
  item->startTime();
  if (!asLayer) {
    // The picture at hand, at once: the detail view's cached document, the viewer's own picture
    // of the same photo, or the item's picture.
    traceOpenRequest(FileName(item->path));
    QVRef<QVCoreViewDataProvider> provider;
    // With docMode 2 no picture is made: provider stays null, SetProvider clears both views, and
    // onDocReady has no placeholder paint to wait for.
    if (run.docMode != 2) {
      (void)BRDetailViewCache::sharedInstance()->contains(key);
      QVCoreViewController* controller = coreViewController();
      auto* current = controller ? dynamic_cast<HMImageDataProvider*>(controller->dataProvider()) : nullptr;
      (void)current;
      QVCoreViewDataProvider* made = nullptr;
      const int err = item->createImageDataProvider(made);
      // An error counts only when no provider came with it. A provider returned together with an
      // error code is still shown.
      if (err != 0 && !made) {
        PC_LOG_FAILURE(err);
        return err;
      }
      provider = QVRef<QVCoreViewDataProvider>(made);
    }
    // Kept so that traceFramePainted can compare it with the provider on screen. The painted flag
    // is reset along with it, or a paint of the previous photo would end onDocReady's wait for
    // this one.
    fTracePlaceholder = provider.get();
    fPlaceholderPainted = false;
    SetProvider(host(), provider.get());
    // Marks which photo the user wants now. If A is still loading when B is opened, the key is
    // B's, so A's finished load matches no branch in onDocReady that installs a document and only
    // lowers the count of loads.
    fShownKey = key;
  }
  if (placeholder) {
    // The placeholder gives the controller a document to work on while the load runs.
    // finishDocReadyFake later fills this same document rather than opening another.
    int err = item->makeFakeDoc(run);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      onDocReadyError(key, err);
      return err;
    }
    setFakeDoc(item->fakeHMDoc());
    err = fController->activate(host(), run, fFakeDoc, true, item->fakeDocCtrlr(), false);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
  }
  fController->setLoadingDoc(true);
  // Only a load that was really scheduled is counted, since onDocReady takes one off for each
  // message it handles. A scheduling error is logged, and the function still returns 0.
  const int scheduled = fDocMgr->scheduleLoad(item.get(), !asLayer);
  if (scheduled == 0)
    ++fDocsLoading;
  else
    PC_LOG_FAILURE(scheduled);
  fLastReadyStatus = 0;
  return 0;
}

// Opens the photo only if the document manager already holds it. For any other location it returns
// 0 without loading, and with no location at all it leaves the matter to the timer. While a single
// image is being edited, no request has an effect.
int PCPlugin::openDoc2(QVPhotoLocation* location, KTZRunInfo& run) {
  if (fController->editSingleImage()) return 0;
  if (location && fDocMgr->docExists(location->exploreKey())) {
    const int err = loadDoc(location, run, false, false);
    if (err != 0) PC_LOG_FAILURE(err);
    return err;
  }
  if (!location) {
    // The time is renewed by each request, but a running timer is not restarted, so a series of
    // requests cannot keep pushing its timeout back.
    fOpenRequestTime = QDateTime::currentDateTimeUtc();
    if (!mOpenDocTimer.isActive()) mOpenDocTimer.start();
  }
  return 0;
}

int PCPlugin::closeDoc2(KTZRunInfo& run, KTZExitMode mode) {
  (void)run;
  (void)mode;
  // Nothing is closed here; the caller gets the controller's answer. 1007 is passed back like any
  // other code but is not logged as a failure.
  const int result = fController->canCloseDoc();
  if (result != 0 && result != 1007) PC_LOG_FAILURE(result);
  return result;
}

// Receives the end of every scheduled load, good or bad. Both early returns post the same message
// again before any count or state has changed, so a delayed message is still counted once. After
// that, one branch handles the result and the shared tail updates the loading state.
void PCPlugin::onDocReady(const PCDocMsg& message) {
  // The picture at hand is seen before the developed one replaces it: a load that finishes before
  // the preview has painted it waits for that paint (a second at most).
  if (message.status == 0 && message.key == fShownKey && fTracePlaceholder && !fPlaceholderPainted &&
      fTraceClock.isValid() && fTraceClock.elapsed() < 1000) {
    // The message is copied into the lambda because the reference would not outlive this call, and
    // passing this as context drops the callback if the object is destroyed first. With the clock
    // at 995 ms, the next try comes at about 1005 ms and goes ahead even without a paint.
    QTimer::singleShot(10, this, [this, message] { onDocReady(message); });
    return;
  }
  QVRef<PCDocItem> item(fDocMgr->itemWithKeyCopy(message.key));
  // A layer ready before the document it joins waits for that document's load.
  if (message.status == 0 && item && item->insertAsLayers && !fDocCtrlr && fDocsLoading > 1) {
    // The layer's own load is one of those counted, so more than 1 means another is still running.
    // With a count of 1 there is nothing left to wait for, and insertLayers then returns 1026 for
    // want of a target document.
    QTimer::singleShot(10, this, [this, message] { onDocReady(message); });
    return;
  }
  fLastReadyStatus = message.status;
  bool loaded = false;
  if (message.status != 0) {
    onDocReadyError(message.key, message.status);
  } else if (!item) {
    PC_LOG_FAILURE(1026);
  } else if (!item->doc()) {
    PC_LOG_FAILURE(1006);
  } else if (item->insertAsLayers) {
    loaded = insertLayers(item.get()) == 0;
  } else if (message.key == fShownKey && item->docCtrlr()) {
    item->loadState = 0;
    if (item->newerTypeExists) {
      ZarvoMessageBox::warning(
          host() ? host()->hostWindow() : nullptr, tr("Newer Edits Found"),
          tr("This photo has been edited with another version of an Zelk application and has settings that are not "
             "compatible with this version. You will see the results of your last edit with a compatible version."),
          QMessageBox::Ok);
    }
    int err = 0;
    // Three cases: an item already set up only needs its controller back in the views, an item
    // with a placeholder has that placeholder filled, and any other goes through a full open after
    // a leftover placeholder is put away.
    if (item->hmDoc()) {
      SetProvider(host(), item->docCtrlr());
    } else if (item->fakeHMDoc()) {
      err = finishDocReadyFake(item.get());
    } else {
      clearFakeDoc();
      err = finishDocReadyNormal(item.get());
    }
    if (err == 0) {
      // Comes after the finishing step because only then is fDocCtrlr the controller of this
      // document.
      if (message.resetAll && fDocCtrlr) fDocCtrlr->resetAll();
      fController->onDocLoaded(QVCoreStackPath());
      loaded = true;
    } else {
      PC_LOG_FAILURE(err);
    }
  }
  // Reached by failures and by results for photos no longer on show as well, so the loading state
  // cannot stay on because of them. With two loads running, the first to end leaves 1 and the
  // state on; the second leaves 0 and turns it off.
  if (fDocsLoading > 0) --fDocsLoading;
  fController->setLoadingDoc(fDocsLoading > 0);
  if (loaded && item) {
    // Measured from the job's creation when the message carries that time, otherwise from the
    // item's own clock, which loadDoc started.
    const qint64 ms =
        message.jobCreated.isValid() ? message.jobCreated.msecsTo(QDateTime::currentDateTime()) : item->elapsedTime();
    const QVQtCF::Ref<CFStringRef> text(
        QVQtCF::createString(QStringLiteral("Edit %1 Load Time: %2").arg(FileName(item->path)).arg(ms)));
    QVLog(CFSTR("%@"), text.get());
  }
}

// Turns the placeholder into the real document by loading the developed native document into it,
// so the controller keeps the HMDoc it was activated with.
int PCPlugin::finishDocReadyFake(PCDocItem* item) {
  HMDoc* doc = item->fakeHMDoc();
  int err = doc->loadNativeDoc(item->doc(), 0, 0, kKTZPreviewerNone, true);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  doc->setExploreKey(item->key);
  item->setHMDoc(doc);
  // The item must still hold its placeholder during this call: setupDoc looks at fakeHMDoc to
  // decide between continuing with the controller and activating it afresh. That is why the item's
  // placeholder fields are cleared only further down.
  err = setupDoc(item);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // The placeholder is the active document now.
  if (fFakeDoc) {
    fFakeDoc->Release();
    fFakeDoc = nullptr;
  }
  item->setFakeHMDoc(nullptr);
  item->setFakeDocCtrlr(nullptr);
  fController->updateNavInfo();
  return 0;
}

// Replaces the active photo with one that had no placeholder. The outgoing edit is saved first,
// and if that save ends in 1007 or an error the new document is not opened and the old one stays
// active.
int PCPlugin::finishDocReadyNormal(PCDocItem* item) {
  int err = saveActiveDoc();
  if (err == 1007) return 1007;
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  HMDocEditOptions options;
  options.action = 1;
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  err = documents->openedHandler()->handleDocOpened(item->doc(), item->location(), true, options, kKTZPreviewerNone,
                                                    false);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // The handler returns only a code, so the document it opened is looked up by location. Finding
  // none is an error even though the handler reported success.
  HMDoc* doc = documents->docWithInfo(item->location());
  if (!doc) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  doc->setExploreKey(item->key);
  item->setHMDoc(doc);
  return setupDoc(item);
}

// Makes the item's document the active one for both ways of finishing a load. The item must
// already have its HMDoc. The old document is cleared before the members are overwritten, and the
// zoom and position of the view are carried over to the new photo.
int PCPlugin::setupDoc(PCDocItem* item) {
  HMDoc* doc = item ? item->hmDoc() : nullptr;
  if (!doc) {
    PC_LOG_FAILURE(1016);
    return 1016;
  }
  mUpdatePresetsTimer.stop();
  QVCoreViewController* view = coreViewController();
  // Read before the old document goes, because the values are put back at the end. A magnification
  // of 0 stands for having no view and skips that restoring.
  const float magnification = view ? view->magnification() : 0.0f;
  const QPointF center = view ? view->viewCenterRI() : QPointF(0.5, 0.5);
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  // A copy, since fDocKey is overwritten below. The old item is removed only if its key differs;
  // when the same photo is set up again, removal would take away the very item in use.
  const QVExploreKey oldKey = fDocKey;
  if (fActiveDoc && fActiveDoc != doc) {
    if (const int err = clearActiveDoc()) return err;
  }
  // Must follow clearActiveDoc, because clearDoc makes the outgoing document current while it
  // closes it.
  documents->setCurrent(doc, false);
  if (oldKey.isValid() && !(oldKey == item->key)) fDocMgr->removeItem(oldKey);
  // Stored as a percentage: a magnification of 0.5 becomes 50.
  HMSettings::sharedInstance()->setLastPreviewZoomSetting(100.0f * magnification);
  setActiveDoc(doc);
  setDocCtrlr(item->docCtrlr());
  fDocDisplayName = doc->displayName();
  fDocPath = item->path;
  fDocKey = item->key;
  HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool standalone = config->effectsStandalone() || config->hdrStandalone() || config->portraitStandalone() ||
                          config->stelvoStandalone();
  documents->setHomePluginID(standalone ? HMConstants::kQVKTZPluginIDBrowseLight : HMConstants::kQVKTZPluginIDBrowse);
  int err = 0;
  if (item->fakeHMDoc()) {
    // The controller goes on over the full document's edit stack.
    err = fController->initialize(host(), doc, settings(), fDocCtrlr, true);
    if (err == 0) err = fController->reload(item->lrMigrated);
  } else {
    // The reference lets activate work on the current plug-in's own run info; the local object
    // only stands in when there is no current plug-in.
    HMPlugin* current = HMPluginMgr::sharedInstance()->curPlugin();
    KTZRunInfo local;
    KTZRunInfo& run = current ? current->runInfo() : local;
    err = fController->activate(host(), run, doc, true, fDocCtrlr, true);
  }
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  fController->setSettingsRecordMissing(item->settings() == nullptr);
  // Arms traceFramePainted to report the first frame drawn from the document's controller, which
  // goes into the views on the next line.
  fTraceDocument = true;
  SetProvider(host(), fDocCtrlr);
  if (view && magnification != 0.0f) {
    view->setViewCenterRI(center);
    view->zoomToMag(magnification, false);
  }
  installFilmstripThumbnailCallbacks();
  // The preset browser's pictures of this photo, as soon as it has loaded.
  updatePresetBrowserThumbnail(false, true);
  return 0;
}

// Adds copies of the loaded document's layers to the open one, leaving the loaded document as it
// was. A layer that is missing or cannot be copied is skipped and the others still go in, so a
// result of 0 does not mean that every layer arrived.
int PCPlugin::insertLayers(PCDocItem* item) {
  if (!item->doc()) {
    PC_LOG_FAILURE(1006);
    return 1006;
  }
  PCStackDocCtrlr* target = fDocCtrlr;
  PCStackDocCtrlr* loaded = item->docCtrlr();
  if (!target || !loaded) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // A document of several layers keeps its layers' own names; one layer is named after its file.
  const bool nameFromFile = QVDocGetLayerCount(item->doc()) < 2;
  // Only the last suffix is dropped: a single layer from beach.edit.jpg is named beach.edit. An
  // empty name means the copies keep the names they have.
  const QString name = nameFromFile ? QFileInfo(item->path.path()).completeBaseName() : QString();
  for (int index = 0; index < loaded->numLayers(); ++index) {
    QVCoreStackLayer* layer = loaded->layerAtIndex(index);
    if (!layer) continue;
    QVCoreStackLayer* copy = nullptr;
    if (layer->createCopy(copy) != 0 || !copy) continue;
    if (!name.isEmpty()) copy->setName(name);
    target->addLayer(copy, -1);
    // Gives back this function's own reference to the copy once the layer has been handed to the
    // target.
    copy->Release();
  }
  // Told once after the loop, so adding ten layers causes one change notice rather than ten.
  fController->docModelChanged(true);
  return 0;
}

namespace {
// A raw file the decoder cannot develop: one that names no sensor data or cannot hold it (1004),
// or whose sensor data does not read (13).
bool UndevelopableRaw(const QVQtPath& path, int code) { return (code == 1004 || code == 13) && path.isRawPhoto(); }

// The largest preview the file embeds (a new reference), null without one.
QVImageRef EmbeddedPreview(const QVQtPath& path) {
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  if (!url) return nullptr;
  QVDocRef read = nullptr;
  const int err = QVImageFormatGetPreviews(url.get(), kQVPreviewAny | kQVPreviewFullSize, nullptr, nullptr, &read);
  QVImageRef preview = err == 0 && read ? QVDocGetBestPreview(read) : nullptr;
  // The preview belongs to the document just read, so it has to be retained before that document
  // is released. The caller then owns the reference and must release it.
  if (preview) QVImageRetain(preview);
  if (read) QVDocRelease(read);
  return preview;
}
}  // namespace

// Puts a substitute picture in place and then tells the user why, in one of three ways: a raw that
// cannot be developed, a photo not available locally, or the document manager's general
// explanation. It returns 0 once a picture was found, whatever the load error was, and 1026 only
// when there is none.
int PCPlugin::onDocReadyError(const QVExploreKey& key, int code) {
  QVRef<PCDocItem> failed(fDocMgr->itemWithKeyCopy(key));
  const bool undevelopable = failed && UndevelopableRaw(failed->path, code);
  // A raw that cannot be developed shows the camera's own picture, read only; without one, the
  // unavailable picture.
  QVImageRef preview = undevelopable ? EmbeddedPreview(failed->path) : nullptr;
  // Either way this is one owned reference, so the single release below covers both the embedded
  // preview and the stock picture.
  QVImageRef unavailable = preview ? preview : PCDocItem::createUnavailableImage();
  if (!unavailable) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  KTZHost* host = this->host();
  // The picture is in the view before any box over it says why.
  QVRef<HMImageDataProvider> provider(new HMImageDataProvider());
  provider->setImage(unavailable);
  const _QVRect bounds = QVImageGetBounds(unavailable);
  provider->setOriginalRect(_QVRectF{0, 0, float(bounds.width), float(bounds.height)});
  // An undevelopable raw gets its picture in both views. For other errors only the navigator
  // changes, and the main view keeps what it has.
  if (undevelopable)
    SetProvider(host, provider.get());
  else if (host && host->coreViewControllerNav())
    host->coreViewControllerNav()->setDataProvider(provider.get());
  QVImageRelease(unavailable);
  if (undevelopable) {
    const QString file = FileName(failed->path);
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: undevelopable %1 %2 code %3").arg(preview ? "preview" : "unavailable", file).arg(code));
    QVLogUTF8("edit: the sensor data of %s cannot be read (%d); %s", qUtf8Printable(file), code,
              preview ? "its embedded preview is shown" : "it has no embedded preview");
    const QString why = preview ? tr("This raw file's sensor data cannot be read; showing its embedded preview.")
                                : tr("This raw file's sensor data cannot be read, and it holds no preview to show.");
    ZarvoMessageBox::warning(host ? host->hostWindow() : nullptr, tr("Photo Cannot Be Developed"),
                             QStringLiteral("\u201c%1\u201d\n\n%2").arg(file, why), QMessageBox::Ok);
  } else if (key.origin() == 2 && code == 1059) {
    const QString text = QVQtNetwork::isReachable()
                             ? tr("This photo is not yet available for editing.")
                             : tr("This photo is not stored offline for editing. When you are online, open the "
                                  "Photo in Edit to store it locally.");
    ZarvoMessageBox::critical(host ? host->hostWindow() : nullptr, tr("Photo Not Available"), text, QMessageBox::Ok);
    // The only error branch that leaves the edit module; the others stay in it with the substitute
    // picture.
    HMPluginMgr::sharedInstance()->switchToPluginSlot(HMConstants::kQVKTZPluginIDBrowse);
  } else if (QVRef<PCDocItem> item = QVRef<PCDocItem>(fDocMgr->itemWithKeyCopy(key))) {
    explainLoadFailure(item->location(), item->path, code, false);
  }
  return 0;
}

// Shows the user a reason for a failed open; 1007 is passed over in silence. With readFile set,
// the file is read again, and a fault found there is explained in place of the caller's code. If
// the reader finds nothing wrong, the caller's code is explained after all.
void PCPlugin::explainLoadFailure(QVPhotoLocation* location, const QVQtPath& path, int code, bool readFile) {
  if (code == 1007) return;
  // The document manager's explanation of a photo that does not open, as for any other open.
  HMDocMsg message;
  message.setInfo(location);
  message.setPath(path);
  message.setStatus(code);
  QWidget* parent = host() ? host()->hostWindow() : nullptr;
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  if (readFile && !path.isEmpty()) {
    // What the photo's reader says of it (its mode, say) explains more than the catalogue's code.
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
    QVDocRef doc = nullptr;
    // Without a URL this gives 0 and no document, which counts as nothing learned, so the caller's
    // code is the one explained.
    const int read = url ? QVImageFormatCreateDocFromFile(url.get(), nullptr, nullptr, &doc) : 0;
    HMDocMsg probe(message);
    probe.setStatus(read);
    if (doc) probe.setDoc(doc);
    if (doc) QVDocRelease(doc);
    // A file that reads and may be edited: the code of the step that failed is what is left to say.
    if (read != 0 || (doc && !documents->validateDoc(parent, probe, true, kPluginID))) {
      // Returning right after this keeps the user from getting a second explanation for the same
      // failure.
      documents->validateDoc(parent, probe, false, kPluginID);
      return;
    }
  }
  documents->validateDoc(parent, message, false, kPluginID);
}

// Loads a controller for an already open document within this call, without the scheduled loads
// that end in onDocReady. The first entry free of load and build errors supplies the controller,
// which then replaces the one in the views and in fDocCtrlr.
int PCPlugin::activateDocCtrlr(HMDoc* doc, KTZRunInfo& run) {
  if (!doc || !doc->nativeDoc()) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // The settings the run brings (an image editor's smart filter hands back those it kept).
  QVQtCF::Ref<CFDataRef> settings;
  // Without a preset, or with an empty one, settings stays null and the loader is given none.
  if (KTZPreset* preset = run.preset(); preset && !preset->info().isEmpty())
    settings.reset(QVQtCF::createData(preset->info()));
  // The loader's name for the host.
  int loaderHost = 0;
  switch (run.conduitHost) {
    case kKTZConduitHostPhotoshop:
      loaderHost = 1;
      break;
    case kKTZConduitHostCaptureOne:
      loaderHost = 6;
      break;
    case kKTZConduitHostLightroom:
      loaderHost = 2;
      break;
    default:
      loaderHost = 0;
  }
  KTZHost* host = this->host();
  PCDocLoader loader;
  loader.addDoc(doc->nativeDoc(), settings.get(), static_cast<KTZConduitHost>(loaderHost), true, true,
                HMHostConfig::sharedInstance()->stelvoStandalone());
  std::list<PCDocLoadInfo> loaded;
  int err = loader.load(host ? host->hostWindow() : nullptr, host && host->applyLensCorrectionByDefault(), loaded);
  PCStackDocCtrlr* controller = nullptr;
  for (const PCDocLoadInfo& entry : loaded)
    if (entry.loadError == 0 && entry.buildError == 0 && entry.docCtrlr) {
      controller = dynamic_cast<PCStackDocCtrlr*>(entry.docCtrlr);
      break;
    }
  // Covers the cases where the loader reports success but nothing usable came back: no entry
  // without errors, a controller of another type, or one with no first layer. The lines below use
  // that layer without a further check.
  if (err == 0 && (!controller || !controller->layerAtIndex(0))) err = 1026;
  if (err) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVCoreStackLayer* own = controller->layerAtIndex(0);
  own->setName(fDocDisplayName);
  own->setStandsForComposite(true);
  // Path, key and layer name come from members that setupDoc fills, so they must already describe
  // this document when the function is called.
  controller->setPath(fDocPath.path());
  controller->setKey(fDocKey);
  SetProvider(host, controller);
  setDocCtrlr(controller);
  return 0;
}

// The hold taken here is given back by the Release in clearActiveDoc.
void PCPlugin::setActiveDoc(HMDoc* doc) { PCHoldInSlot(fActiveDoc, doc); }

void PCPlugin::setFakeDoc(HMDoc* doc) { PCHoldInSlot(fFakeDoc, doc); }

// Takes a document out of the module, whether active or placeholder. A failing deactivate is
// logged but does not stop the rest, so the views' controller, the shown key and the manager's
// entry are still dealt with. The caller keeps its reference and releases it afterwards.
int PCPlugin::clearDoc(HMDoc* doc) {
  if (!doc) return 0;
  HMDocMgr* documents = HMDocMgr::sharedInstance();
  documents->setCurrent(doc, false);
  fUndoStack.clear();
  // A load still filling the placeholder's controller (one the user has moved on from) ends
  // before the controller lets it go.
  if (fDocMgr) fDocMgr->finishLoadsFilling(fController->docCtrlr());
  const int err = fController->deactivate(true);
  if (err != 0) PC_LOG_FAILURE(err);
  if (host() && host()->filmstrip()) {
    // The thumbnail is cleared only if this module had set one, while the metadata is refreshed in
    // either case.
    if (fFilmstripPictureSet) host()->filmstrip()->clearPhotoThumbnail(doc->exploreKey());
    host()->filmstrip()->updatePhotoMetadata(doc->exploreKey());
  }
  fFilmstripPictureSet = false;
  setDocCtrlr(nullptr);
  // Without this reset, loadDoc would take the closed photo for the one on show and return without
  // loading it.
  fShownKey = QVExploreKey();
  // Close is called only while the manager still lists the document.
  if (documents->indexForDoc(doc) >= 0) documents->close(0);
  return 0;
}

int PCPlugin::clearActiveDoc() {
  if (!fActiveDoc) return 0;
  const int err = clearDoc(fActiveDoc);
  if (err != 0) return err;
  // Released only after clearDoc, which still uses the document for its key and for the manager's
  // lookup.
  fActiveDoc->Release();
  fActiveDoc = nullptr;
  return 0;
}

int PCPlugin::clearFakeDoc() {
  if (!fFakeDoc) return 0;
  const int err = clearDoc(fFakeDoc);
  if (err != 0) return err;
  fFakeDoc->Release();
  fFakeDoc = nullptr;
  return 0;
}

// Begins the timing of one open. The clock runs even with tracing off, because onDocReady measures
// its one-second limit against it; the empty file name is what then keeps the trace lines out.
void PCPlugin::traceOpenRequest(const QString& file) {
  fTraceClock.start();
  fTraceFile = HMUtils::startupTraceEnabled() ? file : QString();
  fTracedPlaceholder = false;
  fTraceDocument = false;
}

void PCPlugin::traceFramePainted(quint64 generation) {
  QVCoreViewController* controller = coreViewController();
  QVCoreViewDataProvider* provider = controller ? controller->dataProvider() : nullptr;
  if (!provider) return;
  // Set before the tracing checks because onDocReady waits for this flag whether or not tracing is
  // on.
  if (provider == fTracePlaceholder) fPlaceholderPainted = true;
  if (fTraceFile.isEmpty() || !HMUtils::startupTraceEnabled()) return;
  if (!fTracedPlaceholder && provider == fTracePlaceholder) {
    fTracedPlaceholder = true;
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("edit: placeholder shown %1 ms %2").arg(fTraceClock.elapsed()).arg(fTraceFile));
  } else if (fTraceDocument && provider == fDocCtrlr) {
    // Cleared at the first such frame, so later repaints add nothing. An open whose placeholder
    // paints at 40 ms and document at 900 ms leaves one line for each.
    fTraceDocument = false;
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: document shown %1 ms %2 generation %3")
                                             .arg(fTraceClock.elapsed())
                                             .arg(fTraceFile)
                                             .arg(generation));
  }
}
