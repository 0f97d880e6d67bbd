// The rotate command: each photo's catalogue orientation and size, its saved settings and its
// cached picture turned on the command's thread; the views told on the user-interface thread
// while the thread waits; a run that fails puts back the photos it had turned.
#include "PCUndoCmdRotate.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include "HMConstants.h"
#include "IPCRotateViewDelegate.h"
#include "PCEditDocsLog.h"
#include "PCScratchDoc.h"
#include "PCStackDocCtrlr.h"
#include "QVExploreItemLocker.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVMetaData.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"

// Turns photos by a quarter, in fDirection for redo and the opposite way for undo. Both turn the
// open document first, then call execute, which starts the thread and holds the caller in a modal
// progress run until the pass has left its code in fResult. For each photo the thread updates the
// catalogue, then the saved settings, then the cached picture. fGuids holds the photos asked for
// and fTurned those the last do pass turned, which is what an undo works on. The items for the
// views cross to the other thread as a copy under fViewLock.
const QString PCUndoCmdRotate::kContext = QStringLiteral("user_rotate");

namespace {
// 2 is clockwise, as the rotateCaches call shows, and 3 the other way: 2 gives 3, and 3 gives 2.
QVCoreRotateDirection Opposite(QVCoreRotateDirection direction) { return direction == 2 ? 3 : 2; }
}  // namespace

PCUndoCmdRotate::PCUndoCmdRotate() : QThread(nullptr) {}

PCUndoCmdRotate::~PCUndoCmdRotate() {
  // The thread runs this object's methods, so it must end before the fields are released.
  wait();
  if (fDocCtrlr) fDocCtrlr->Release();
}

bool PCUndoCmdRotate::isImageEditorDocument(const QVQtPath& path) {
  // Lower-cased first, so "Photo.PSD" matches as well as "photo.psd".
  const QString suffix = QFileInfo(path.path()).suffix().toLower();
  return suffix == QLatin1String("psd") || suffix == QLatin1String("psb");
}

int PCUndoCmdRotate::initialize(IPCRotateViewDelegate* views, const QList<QVExploreKey>& keys,
                                QVCoreRotateDirection direction) {
  fDirection = direction;
  fViews.reset(views);
  fGuids.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  for (const QVExploreKey& key : keys) {
    QString guid;
    QVQtPath path;
    int err = catalogue->guidForKey(key, &guid);
    if (err == 0) err = catalogue->makePhotoPath(key, 0, &path);
    if (err != 0) {
      PC_LOG_FAILURE(err);
      return err;
    }
    if (isImageEditorDocument(path)) continue;
    // A photo listed twice must be kept once, or one step would turn it by 180 degrees instead of
    // 90.
    if (!fGuids.contains(guid)) fGuids.append(guid);
  }
  // 1056 means nothing is left to turn: the list was empty or held image editor documents alone.
  return fGuids.isEmpty() ? 1056 : 0;
}

// Leaves fGuids and fViews alone, so calling it after the other overload adds the open document to
// the same step.
int PCUndoCmdRotate::initialize(PCStackDocCtrlr* docCtrlr, QVCoreRotateDirection direction) {
  fDirection = direction;
  setInMemoryDocCtrlr(docCtrlr);
  return 0;
}

void PCUndoCmdRotate::setInMemoryDocCtrlr(PCStackDocCtrlr* docCtrlr) { PCHoldInSlot(fDocCtrlr, docCtrlr); }

// Depends on fUndoing, which redo and undo therefore set before either half runs.
QVCoreRotateDirection PCUndoCmdRotate::passDirection() const { return fUndoing ? Opposite(fDirection) : fDirection; }

void PCUndoCmdRotate::redo() {
  fResult = 0;
  fUndoing = false;
  if (fDocCtrlr) fResult = doInMemoryPhoto();
  // If the open document could not be turned, the catalogued photos are left alone and its code is
  // the step's result.
  if (!fDocCtrlr || fResult == 0) fResult = execute();
  report(fResult);
  setText(QCoreApplication::translate("PCUndoCmdRotate", "Rotate"));
}

void PCUndoCmdRotate::undo() {
  fResult = 0;
  fUndoing = true;
  if (fDocCtrlr) fResult = doInMemoryPhoto();
  if (!fDocCtrlr || fResult == 0) fResult = execute();
  report(fResult);
}

void PCUndoCmdRotate::report(int code) {
  if (code == 0 || code == 1007) return;
  QString text = QCoreApplication::translate("PCUndoCmdRotate", "Rotate Photo");
  if (!fFailedPath.isEmpty()) text += QStringLiteral("\n") + QFileInfo(fFailedPath).fileName();
  text += QStringLiteral("\n") + QCoreApplication::translate("PCUndoCmdRotate", "An error (%1) occurred.").arg(code);
  ZarvoMessageBox::critical(QApplication::activeWindow(), QCoreApplication::translate("PCUndoCmdRotate", "Photo Error"),
                            text);
}

int PCUndoCmdRotate::doInMemoryPhoto() {
  // rotate takes the orientation to reach, not a direction, so the target is worked out from the
  // present one; 0 is replaced by 1.
  const QVMetaDataOrientation target = QVMetaDataCalculateOrientation(fDocCtrlr->orientation(), passDirection());
  int err = fDocCtrlr->rotate(target ? target : 1, false, true);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  if (QVMetaDataRef metadata = fDocCtrlr->metaData()) {
    // Read after the turn, so the metadata gets the turned canvas's size.
    const _QVRectF canvas = fDocCtrlr->canvasRect100();
    QVMetaDataSetDimensions(metadata, _QVSize{int32_t(canvas.width), int32_t(canvas.height)});
  }
  return 0;
}

int PCUndoCmdRotate::execute() {
  if (fGuids.isEmpty()) return 0;
  // The thread waits on each view update until the user-interface thread has handled it.
  const QMetaObject::Connection connection =
      connect(this, &PCUndoCmdRotate::updateView, this, &PCUndoCmdRotate::onUpdateView, Qt::BlockingQueuedConnection);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setDelay(1000);
  progress->setTitle(QCoreApplication::translate("PCUndoCmdRotate", "Rotating Photos"));
  const int handle = progress->beginProgress(QApplication::activeWindow(), 0);
  // The pass never checks for a cancel, so none is offered.
  progress->setCancelEnabled(false);
  { std::lock_guard<std::mutex> publish(fRunLock); }
  start(QThread::InheritPriority);
  // This modal run keeps the user-interface thread handling events, which the blocking updateView
  // signal relies on. A bare wait() here would leave both threads waiting for each other.
  progress->runProgressIndeterminate(QCoreApplication::translate("PCUndoCmdRotate", "Rotate Photos"), handle);
  progress->endProgress(handle);
  // The progress manager is shared, so the delay set above must not stay in force for its other
  // users.
  progress->setDelay(2000);
  // run ends the progress slightly before the thread itself finishes, so the thread still has to
  // be waited for.
  wait();
  // The connection is made anew by each execute. Left in place, a redo followed by an undo would
  // call onUpdateView twice for one signal.
  disconnect(connection);
  std::lock_guard<std::mutex> done(fRunLock);
  return fResult;
}

void PCUndoCmdRotate::run() {
  // The progress ends whichever way the pass leaves: the modal run on the user-interface thread
  // is never left waiting.
  struct End {
    ~End() { ZarvoProgressMgr::sharedInstance()->endProgress(0); }
  } end;
  // Declared after end and so destroyed before it: fResult is written and the lock free by the
  // time the progress ends.
  std::lock_guard<std::mutex> run(fRunLock);
  fResult = doPersistedPhotos();
}

int PCUndoCmdRotate::doPersistedPhotos() {
  QVNDService* settings = QVNDService::sharedInstance();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  fFailedPath.clear();
  int err = 0;
  // Sets the code instead of returning, so the watcher is still resumed and fTurned still updated
  // below.
  if (!settings) {
    PC_LOG_FAILURE(1016);
    err = 1016;
  }
  if (fViews) {
    fDetailViewKeys = fViews->detailViewKeys();
    fViews->setPauseFSWatcher(true);
  } else {
    fDetailViewKeys.clear();
  }
  fItems.clear();
  // An undo turns back only what the last do pass turned.
  const QStringList guids = fUndoing ? fTurned : fGuids;
  QStringList turned;
  for (const QString& guid : guids) {
    if (err != 0) break;
    PCUndoCmdRotateItem item(guid);
    if ((err = catalogue->keyForGuid(guid, &item.key)) == 0) err = doPersistedPhoto(catalogue, settings, item, passDirection());
    if (err != 0) {
      PC_LOG_FAILURE(err);
      QVQtPath path;
      if (catalogue->pathFromKey(item.key, &path) == 0) fFailedPath = path.path();
      break;
    }
    // A photo passed over without an error is neither kept for undo nor reported to the views.
    if (item.turned) {
      fItems.append(item);
      turned.append(guid);
    }
  }
  if (!fUndoing) {
    if (err != 0) {
      // A failed do pass is put back whole: the photos turned before the failing one turn back.
      for (int i = int(fItems.size()) - 1; i >= 0; --i) {
        // A fresh item, because the turn back starts from the orientation and size the catalogue
        // holds now. It replaces the old item, so the views hear of the state the photo ended in.
        PCUndoCmdRotateItem back(fItems[i].guid);
        back.key = fItems[i].key;
        PC_LOG_FAILURE(doPersistedPhoto(catalogue, settings, back, Opposite(fDirection)));
        fItems[i] = back;
      }
      // With nothing listed as turned, an undo after a failed do pass leaves the catalogued photos
      // alone.
      turned.clear();
    }
    fTurned = turned;
  } else if (err == 0) {
    fTurned.clear();
  }
  if (fViews) {
    {
      // The lock must be free before the signal below: emit blocks until onUpdateView returns, and
      // that takes the same lock.
      std::lock_guard<std::mutex> hand(fViewLock);
      fViewItems = fItems;
    }
    emit updateView();
    fViews->setPauseFSWatcher(false);
  }
  return err;
}

int PCUndoCmdRotate::doPersistedPhoto(QVExploreService* catalogue, QVNDService* settings, PCUndoCmdRotateItem& item,
                                      QVCoreRotateDirection direction) {
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  if (previews) previews->pause();
  // The work sits in a function of its own so that its many early returns all pass through
  // resume().
  const int err = rotatePersistedPhoto(catalogue, settings, item, direction);
  PC_LOG_FAILURE(err);
  if (previews) previews->resume();
  return err;
}

QString PCUndoCmdRotate::contextForKey(const QVExploreKey& key) const {
  return key.isValid() && fViews ? kContext : QString();
}

int PCUndoCmdRotate::rotatePersistedPhoto(QVExploreService* catalogue, QVNDService* settings,
                                          PCUndoCmdRotateItem& item, QVCoreRotateDirection direction) {
  const QString context = contextForKey(item.key);
  QVExploreBaseItem* read = nullptr;
  int err = catalogue->readCopy(item.key, QVExploreService::kReadMetadata, &read);
  // Takes the reference before the code is checked, so the early returns below release it.
  QVRef<QVExploreBaseItem> held(read);
  QVQtPath path;
  if (err == 0) err = catalogue->pathFromKey(item.key, &path);
  if (err != 0) return err;
  if (isImageEditorDocument(path)) {
    item.turned = false;
    return 0;
  }
  auto* photo = dynamic_cast<QVExplorePhoto*>(read);
  if (!photo || !photo->hasMetadata()) {
    item.turned = false;
    return 0;
  }
  QJsonObject metadata;
  {
    // Orientation, size and the metadata's copies of them change under one lock, so whoever else
    // locks the photo sees them agree.
    QVExploreItemLocker lock(photo);
    item.updateOrientation(photo->orientation(), photo->width(), photo->height(), direction);
    photo->setOrientation(item.newOrientation);
    photo->setSize(item.newWidth, item.newHeight);
    metadata = photo->metadata();
    metadata.insert(QStringLiteral("orientation"), item.newOrientation);
    metadata.insert(QStringLiteral("width"), item.newWidth);
    metadata.insert(QStringLiteral("height"), item.newHeight);
    photo->setMetadata(metadata);
  }
  // The turn lives in the catalogue and the settings: the photo's file is never written.
  if ((err = catalogue->update(photo, 0, context)) != 0) return err;
  if (settings && (err = rotatePhotoSettings(settings, item)) != 0) {
    // The photo is put back as it was: its settings were not turned.
    QVExploreItemLocker lock(photo);
    // The item still holds the values from before the turn, which makes this step back possible.
    photo->setOrientation(item.oldOrientation);
    photo->setSize(item.width, item.height);
    metadata.insert(QStringLiteral("orientation"), item.oldOrientation);
    metadata.insert(QStringLiteral("width"), item.width);
    metadata.insert(QStringLiteral("height"), item.height);
    photo->setMetadata(metadata);
    PC_LOG_FAILURE(catalogue->update(photo, 0, context));
    return err;
  }
  const int serial = fViews ? fViews->makeSerial(item.guid) : -1;
  if ((err = rotateCaches(item.key, direction == 2, serial)) != 0) return err;
  if (fViews) fViews->invalidatePreview(item.key);
  // The photo itself goes along only for keys that a detail view showed when the pass began.
  if (fViews && fDetailViewKeys.contains(item.key)) item.setPhoto(photo);
  return 0;
}

int PCUndoCmdRotate::rotatePhotoSettings(QVNDService* settings, PCUndoCmdRotateItem& item) {
  QVNDPresetWrapper* record = nullptr;
  int err = settings->getSettingForPhotoCopy(item.guid, HMConstants::currentNDESettingsKey(), true, record);
  QVRef<QVNDPresetWrapper> held(record);
  if (err != 0) return err;
  // A photo without saved settings has nothing to turn (no AI quick mask is kept by this build).
  if (!record) return 0;
  QVRef<PCStackDocCtrlr> scratch;
  // The scratch document gets the size from before the turn, which the saved archive belongs to;
  // rotate then brings it to the new orientation.
  if ((err = PCMakeScratchDoc(_QVRectF{0, 0, float(item.width), float(item.height)}, record->data(), scratch)) != 0)
    return err;
  if ((err = scratch->rotate(item.newOrientation, false, true)) != 0) return err;
  QByteArray bytes;
  CFDataRef archive = nullptr;
  if ((err = PCScratchDocBytes(scratch.get(), bytes, &archive)) != 0) return err;
  QVQtCF::Ref<CFDataRef> heldArchive(archive);
  // The changes go into a copy, so the record as read stays unaltered if the store fails.
  QVRef<QVNDPresetWrapper> turned(record->shallowCopy());
  turned->setData(bytes);
  turned->setLastEditMachine(QString());
  if ((err = settings->setSettingForPhoto(item.guid, HMConstants::currentNDESettingsKey(), turned.get(), true, false,
                                          contextForKey(item.key))) != 0)
    return err;
  // Reached only after a successful store, so the item never carries settings that were not saved.
  item.setSettings(archive);
  return 0;
}

int PCUndoCmdRotate::rotateCaches(const QVExploreKey& key, bool clockwise, int serial) {
  QVPreviewSvc* previews = QVPreviewSvc::sharedInstance();
  QVPreviewSvcEntry* entry = previews ? previews->checkCacheCopy(key) : nullptr;
  // Without a preview service or a cached picture there is nothing to turn, which is a success.
  if (!entry) return 0;
  QVRef<QVPreviewSvcEntry> held(entry);
  // Cancelled before the turn, so that a job begun for the old orientation does not compete with
  // the turned entry.
  int err = previews->cancelJobByKey(key, false, true);
  // A non-zero code from rotate90 empties the entry and is not passed on: a lost cached picture
  // does not fail the photo.
  if (err == 0 && entry->rotate90(clockwise, serial)) entry->clear();
  return err;
}

void PCUndoCmdRotate::onUpdateView() {
  QList<PCUndoCmdRotateItem> items;
  {
    std::lock_guard<std::mutex> hand(fViewLock);
    // Copied out so that the lock is no longer held while the views do their update.
    items = fViewItems;
  }
  if (fViews) fViews->updateOrientation(items);
}
