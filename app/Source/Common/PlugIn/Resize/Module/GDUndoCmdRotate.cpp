// The rotation of photos' resize settings: the open document turned in memory, the stored photos
// turned on the command's thread and put back by the undo.
#include "GDUndoCmdRotate.h"

#include <QApplication>
#include <QCoreApplication>

#include "BRUtils.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "GDStackDocCtrlr.h"
#include "GDStackLayer.h"
#include "HMUtils.h"
#include "PCUndoCmdRotate.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "ZarvoProgressMgr.h"

// Turns resize settings by a quarter, for an open document, a settings stack in memory, or stored
// photos named by catalogue id. One of the initialize overloads chooses the target before redo
// runs. The in-memory targets turn on the calling thread and are undone by the opposite turn.
// Stored photos go through runStoredPhotos to run on the command's own thread, and are undone by
// writing back the bytes saved in fItems. The caller waits for that thread in each case, so
// fResult is settled when redo or undo returns.
GDUndoCmdRotate::GDUndoCmdRotate() = default;

GDUndoCmdRotate::~GDUndoCmdRotate() {
  // The thread uses this object's members, and Qt does not allow a running QThread to be
  // destroyed, so it is waited for before anything is released.
  wait();
  if (fDocCtrlr) fDocCtrlr->Release();
  if (fStack) fStack->Release();
}

int GDUndoCmdRotate::initialize(GDStackCtrlr* stack, QVCoreRotateDirection direction, std::function<void()> turned) {
  // The new reference is taken before the old one is dropped, so passing the stack already held
  // cannot free it.
  if (stack) stack->AddRef();
  if (fStack) fStack->Release();
  fStack = stack;
  fDirection = direction;
  fTurned = std::move(turned);
  return 0;
}

// The new orientation is worked out from the stack's current one and the direction, so turning 2
// and then 3 brings it back. The base size is read after the turn and handed to the document size
// bundle.
int GDUndoCmdRotate::turnStack(GDStackCtrlr& stack, QVCoreRotateDirection direction) {
  if (int err = stack.rotate(QVMetaDataCalculateOrientation(stack.orientation(), direction), false, true, nullptr))
    return err;
  // Without pixels only the rectangle turned: the sizes the bundles read follow it.
  const _QVRectF rect = stack.baseImageRectAt100();
  stack.setBaseImageRectAt100(rect);
  if (GDStackBundleDocumentSize* size = stack.documentSizeBundle())
    size->documentSize().setBaseSize(rect.width, rect.height);
  return 0;
}

int GDUndoCmdRotate::initialize(GDStackDocCtrlr* docCtrlr, QVCoreRotateDirection direction) {
  setInMemoryDocCtrlr(docCtrlr);
  fDirection = direction;
  return 0;
}

void GDUndoCmdRotate::setInMemoryDocCtrlr(GDStackDocCtrlr* docCtrlr) {
  // Same order as for the stack: add first, then release, so setting the same document twice is
  // harmless.
  if (docCtrlr) docCtrlr->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = docCtrlr;
}

// Stores ids rather than keys; each redo looks the key up again. One key that fails empties the
// whole list, so a selection is never turned in part because of a bad key. Code 1007 is returned
// without a log entry.
int GDUndoCmdRotate::initialize(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction) {
  fDirection = direction;
  fPhotoIDs.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QVExploreKey& key : keys) {
    QString id;
    QVQtPath path;
    int err = catalogue->guidForKey(key, &id);
    if (err == 0) err = catalogue->makePhotoPath(key, 0, &path);
    if (err) {
      if (err != 1007) QV_LOG_EVENT(err);
      fPhotoIDs.clear();
      return err;
    }
    // An image editor's document is never turned.
    if (PCUndoCmdRotate::isImageEditorDocument(path)) continue;
    fPhotoIDs.append(id);
  }
  return fPhotoIDs.isEmpty() ? 1056 : 0;
}

// Loads the archive into a temporary document, turns that and archives it again. Without an
// archive, an empty layer of the photo's size stands in, so both paths share the same turn.
// outData is null until the last step fills it.
int GDUndoCmdRotate::rotateArchive(CFDataRef data, _QVRect bounds, QVCoreRotateDirection direction,
                                   CFDataRef& outData) {
  outData = nullptr;
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  int err = 0;
  if (data) {
    err = doc->loadArchiveParts(data, GDStackArchivePartAll);
    // Settings made without their picture's size turn over the photo's rectangle.
    GDStackCtrlr* stack = err == 0 ? doc->cropStackCtrlr() : nullptr;
    // The settings' own known dimension comes first, the photo's second. With no base width, no
    // known dimension and a 6000 by 4000 photo, the rectangle becomes 0, 0, 6000, 4000.
    if (stack && !(stack->baseImageRectAt100().width > 0) && bounds.width > 0 && bounds.height > 0) {
      const _QVSizeF known = stack->settingsDimension();
      stack->setBaseImageRectAt100(known.width > 0 && known.height > 0
                                       ? _QVRectF{0, 0, known.width, known.height}
                                       : _QVRectF{0, 0, float(bounds.width), float(bounds.height)});
    }
  } else {
    if (bounds.width <= 0 || bounds.height <= 0) return 1001;
    GDStackLayer* layer = nullptr;
    err = doc->initializeWithEmptyLayer(bounds, 1, layer);
  }
  if (err == 0) err = doc->rotateDirection(direction, false, false);
  if (err == 0) err = doc->createPresetArchive(outData);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// The undoing branch needs only the photo id and the saved bytes, so it reads nothing from the
// catalogue. The other branch saves the former settings in the item before it writes the turned
// ones.
int GDUndoCmdRotate::rotateStoredPhoto(GDUndoCmdRotateItem& item) {
  GDPhotoSettingsCache* cache = GDPhotoSettingsCache::sharedInstance();
  if (fUndoing) {
    // Back to what the photo had: its settings of before, or none.
    QVQtCF::Ref<CFDataRef> before(item.before().isEmpty() ? nullptr : QVQtCF::createData(item.before()));
    return cache->setSettingForPhoto(item.photoID(), before.get(), false);
  }
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  QVExploreBaseItem* read = nullptr;
  if (int err = catalogue->readCopy(item.key(), QVExploreService::kReadMetadata, &read)) return err;
  QVRef<QVExploreBaseItem> photo(read);
  auto* media = dynamic_cast<QVExploreMediaItem*>(read);
  if (!media) return 0;
  // The width and height passed to rotateArchive come from the photo's item, so it is refused when
  // its metadata is not there.
  if (!media->hasMetadata()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  CFDataRef data = nullptr;
  cache->settingForPhotoCopy(item.photoID(), data);
  QVQtCF::Ref<CFDataRef> held(data);
  item.setBefore(data ? QVQtCF::toByteArray(data) : QByteArray());
  CFDataRef turned = nullptr;
  int err = rotateArchive(data, {0, 0, media->width(), media->height()}, fDirection, turned);
  // Takes ownership before the error is looked at, so the turned archive is released on every
  // path.
  QVQtCF::Ref<CFDataRef> made(turned);
  if (err == 0) err = cache->setSettingForPhoto(item.photoID(), turned, false);
  return err;
}

// Redo rebuilds fItems from fPhotoIDs each time; undo walks fItems as the last redo left it.
int GDUndoCmdRotate::doStoredPhotos() {
  if (fUndoing) {
    // The photos the redo turned, last first.
    for (int i = int(fItems.size()) - 1; i >= 0; --i)
      if (int err = rotateStoredPhoto(fItems[i])) return err;
    return 0;
  }
  fItems.clear();
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  for (const QString& id : fPhotoIDs) {
    GDUndoCmdRotateItem item(id);
    QVExploreKey key;
    if (int err = catalogue->keyForGuid(id, &key)) return err;
    item.setKey(key);
    const int err = rotateStoredPhoto(item);
    if (err) return err;
    // Added only after success. If the third of five photos fails, fItems holds two, and a later
    // undo restores just those two.
    fItems.append(item);
  }
  return 0;
}

void GDUndoCmdRotate::run() {
  // Declared before the lock, so it is destroyed after it: fResult is written and the mutex free
  // by the time the progress is ended and the caller's modal loop can return.
  struct End {
    bool shown;
    ~End() {
      if (shown) ZarvoProgressMgr::sharedInstance()->endProgress(0);
    }
  } end{QApplication::activeWindow() != nullptr};
  std::lock_guard<std::mutex> hold(fRunLock);
  fResult = doStoredPhotos();
}

// Returns only when the thread has finished, with or without a window. Cancel is disabled because
// the pass has no point at which it polls for it.
void GDUndoCmdRotate::runStoredPhotos() {
  auto* widgets = qobject_cast<QApplication*>(QCoreApplication::instance());
  QWidget* window = widgets ? QApplication::activeWindow() : nullptr;
  if (!window) {
    // No window to show a progress over (a tool): the thread runs and is waited for.
    { std::lock_guard<std::mutex> publish(fRunLock); }
    start(QThread::InheritPriority);
    wait();
  } else {
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    progress->setDelay(1000);
    progress->setTitle(QCoreApplication::translate("GDUndoCmdRotate", "Rotating Photos"));
    const int handle = progress->beginProgress(window, 0);
    progress->setCancelEnabled(false);
    { std::lock_guard<std::mutex> publish(fRunLock); }
    start(QThread::InheritPriority);
    progress->runProgressIndeterminate(QCoreApplication::translate("GDUndoCmdRotate", "Rotate Photos"), handle);
    progress->endProgress(handle);
    progress->setDelay(2000);
    // The end of the modal loop does not mean the thread has ended, so it is still waited for
    // before fResult and fItems are used.
    wait();
  }
  std::lock_guard<std::mutex> done(fRunLock);
}

void GDUndoCmdRotate::report() const {
  if (fResult == 0 || fResult == 1007) return;
  QV_LOG_EVENT(fResult);
  // Told once in a box where a person sees the program; a tool has only the log.
  auto* widgets = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (widgets && QApplication::activeWindow())
    BRUtils::reportError(fResult, QCoreApplication::translate("GDUndoCmdRotate", "Rotate Photo"), QString());
}

void GDUndoCmdRotate::redo() {
  // Set before the thread starts, since doStoredPhotos and rotateStoredPhoto choose their branch
  // by it.
  fUndoing = false;
  fResult = 0;
  if (fDocCtrlr) fResult = fDocCtrlr->rotateDirection(fDirection, false, true);
  if (fStack) {
    fResult = turnStack(*fStack, fDirection);
    if (fTurned) fTurned();
  }
  // Stored photos are left alone when the turn in memory failed.
  if (fResult == 0 && !fPhotoIDs.isEmpty()) runStoredPhotos();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("resize: rotated %1 photos %2").arg(fItems.size()).arg(fResult));
  report();
  setText(QCoreApplication::translate("GDUndoCmdRotate", "Rotate"));
}

void GDUndoCmdRotate::undo() {
  fUndoing = true;
  fResult = 0;
  // The opposite quarter turn: 2 becomes 3, and 3 becomes 2.
  if (fDocCtrlr) fResult = fDocCtrlr->rotateDirection(fDirection == 2 ? 3 : 2, false, true);
  if (fStack) {
    fResult = turnStack(*fStack, fDirection == 2 ? 3 : 2);
    if (fTurned) fTurned();
  }
  // Tests fItems, not fPhotoIDs, so no thread is started when the redo turned no stored photo.
  if (fResult == 0 && !fItems.isEmpty()) runStoredPhotos();
  report();
  fUndoing = false;
}
