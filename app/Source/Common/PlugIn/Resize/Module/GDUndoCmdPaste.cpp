// Pasting resize settings to photos that are not open: merge, worker thread, progress and undo.
#include "GDUndoCmdPaste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <memory>
#include <thread>

#include "BRMainThreadGapWindow.h"
#include "GDPhotoSettingsCache.h"
#include "GDStackBundleChildAlgorithm.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackBundleFilmGrain.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleSharpening.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackSettings.h"
#include "HMUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVProgress.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

// Merges one pasted settings archive into the stored settings of many photos, and takes it back on
// undo. Both redo and undo go through execute, which runs the pass on a worker thread and blocks
// the caller until it is joined. The first redo records each photo's former archive, and every
// later redo merges from that record, not from what the store holds by then. A flag per photo
// marks what was written, so undo, and the rollback of a failed or cancelled redo, touch just
// those photos.
GDUndoCmdPaste::GDUndoCmdPaste(CFDataRef archive, const QStringList& ids, QWidget* progressParent)
    : fArchive(archive ? static_cast<CFDataRef>(CFRetain(archive)) : nullptr), fIds(ids), fParent(progressParent) {
  setText(QCoreApplication::translate("GDUndoCmdPaste", "Apply Settings"));
}

GDUndoCmdPaste::~GDUndoCmdPaste() {
  if (fArchive) CFRelease(fArchive);
}

// Pairs by kind, the target's bundle first. A kind that either stack lacks is left out, so callers
// may use both pointers unchecked.
QList<QPair<QVCoreStackBundle*, QVCoreStackBundle*>> GDUndoCmdPaste::bundlePairs(GDStackCtrlr& from,
                                                                                 GDStackCtrlr& into) {
  QList<QPair<QVCoreStackBundle*, QVCoreStackBundle*>> pairs;
  auto add = [&pairs](QVCoreStackBundle* mine, QVCoreStackBundle* theirs) {
    if (mine && theirs) pairs.append(qMakePair(mine, theirs));
  };
  add(into.documentSizeBundle(), from.documentSizeBundle());
  add(into.sharpeningBundle(), from.sharpeningBundle());
  add(into.filmGrainBundle(), from.filmGrainBundle());
  add(into.tilingBundle(), from.tilingBundle());
  add(into.galleryWrapBundle(), from.galleryWrapBundle());
  return pairs;
}

// Each bundle travels as a dictionary: the source writes its info, the target's bundle reloads
// from it. The crop is copied out before the loop because reloading the document size would
// overwrite it.
void GDUndoCmdPaste::mergeBundles(GDStackCtrlr& from, GDStackCtrlr& into, bool keepCrop) {
  GDStackBundleDocumentSize* size = into.documentSizeBundle();
  const GDFilterCrop crop = size ? size->documentSize().cropFilter() : GDFilterCrop();
  for (const auto& [mine, theirs] : bundlePairs(from, into)) {
    CFDictionaryRef info = theirs->createInfo();
    // A source bundle that gives no info leaves the target's own settings of that kind as they
    // are.
    if (!info) continue;
    mine->reloadInfo(info);
    CFRelease(info);
  }
  // A crop belongs to the photo it was drawn on.
  if (size && keepCrop) size->documentSize().cropFilter() = crop;
}

CFDataRef GDUndoCmdPaste::pasteInto(CFDataRef pasted, CFDataRef former) {
  if (!pasted || GDStackCtrlr::registerKinds() != 0) return nullptr;
  QVRef<GDStackCtrlr> source(new GDStackCtrlr());
  if (source->configureModel() != 0 || source->loadArchive(pasted) != 0) return nullptr;
  return pasteInto(*source.get(), former);
}

// Builds the result in a fresh stack, so the source is only read from and can serve the next
// photo. The caller owns the returned archive and must release it.
CFDataRef GDUndoCmdPaste::pasteInto(GDStackCtrlr& source, CFDataRef former) {
  QVRef<GDStackCtrlr> target(new GDStackCtrlr());
  if (target->configureModel() != 0) return nullptr;
  // A failed load may have left the stack half filled, so a new one is configured instead of
  // merging into it.
  if (former && target->loadArchive(former) != 0) {
    // Settings that no longer read are replaced whole.
    target = QVRef<GDStackCtrlr>(new GDStackCtrlr());
    if (target->configureModel() != 0) return nullptr;
  }
  mergeBundles(source, *target.get(), former != nullptr);
  CFDataRef out = nullptr;
  return target->createArchive(out) == 0 ? out : nullptr;
}

// Works in two passes: first the record of former settings, then the merge and write of each
// photo. It stops at the first error or cancel and leaves the rollback to execute, which relies on
// fDone being right at every return.
int GDUndoCmdPaste::runRedo(QVProgressRef progress) {
  GDPhotoSettingsCache* store = GDPhotoSettingsCache::sharedInstance();
  if (!fFormerLoaded) {
    // Once: which photos the catalogue still has, and the settings each had before.
    QVExploreService* catalogue = QVExploreService::sharedInstance();
    // This loop ends before the first write, so an id listed twice still has its true former
    // settings recorded.
    for (const QString& id : fIds) {
      QVExploreKey key;
      if (id.isEmpty() || catalogue->keyForGuid(id, &key) != 0 || !key.isValid()) {
        fGone.append(id);
        continue;
      }
      CFDataRef data = nullptr;
      store->settingForPhotoCopy(id, data);
      // No entry in fFormer means the photo had no settings, which undo answers by removing them
      // rather than writing an empty archive.
      if (data) {
        fFormer.insert(id, QVQtCF::toByteArray(data));
        CFRelease(data);
      }
    }
    fFormerLoaded = true;
  }
  // Flags run parallel to fIds. With five photos and a cancel seen before the third, they read
  // true, true, false, false, false, and the rollback restores the first two.
  fDone = QList<bool>(fIds.size(), false);
  fPasted = 0;
  fSkipped = int(fGone.size());
  // The pasted settings read once for every photo.
  if (GDStackCtrlr::registerKinds() != 0) return 1026;
  QVRef<GDStackCtrlr> source(new GDStackCtrlr());
  if (source->configureModel() != 0 || source->loadArchive(fArchive) != 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  for (int i = 0; i < fIds.size(); ++i) {
    if (progress && QVProgressGetCancel(progress)) return 1007;
    const QString& id = fIds[i];
    if (fGone.contains(id)) continue;
    const auto former = fFormer.constFind(id);
    // Merging from the recorded archive makes a second redo give the same result as the first; a
    // photo without one passes null and starts from a default stack.
    QVQtCF::Ref<CFDataRef> formerData(former == fFormer.constEnd() ? nullptr : QVQtCF::createData(former.value()));
    QVQtCF::Ref<CFDataRef> merged(pasteInto(*source.get(), formerData.get()));
    if (!merged.get()) {
      QV_LOG_EVENT(1005);
      return 1005;
    }
    if (int err = store->setSettingForPhoto(id, merged.get(), false)) {
      QV_LOG_EVENT(err);
      return err;
    }
    // Set only after the store took the settings, so a photo whose write failed is not rolled
    // back.
    fDone[i] = true;
    ++fPasted;
  }
  return 0;
}

// Goes on past a failure and returns the last error code, 0 if there was none. A photo that fails
// keeps its flag, while a restored one loses it, so calling this again retries just the failures.
int GDUndoCmdPaste::runUndo() {
  GDPhotoSettingsCache* store = GDPhotoSettingsCache::sharedInstance();
  int result = 0;
  // As many photos as possible get their former settings back.
  for (int i = 0; i < fIds.size() && i < fDone.size(); ++i) {
    if (!fDone[i]) continue;
    const QString& id = fIds[i];
    const auto former = fFormer.constFind(id);
    int err = 0;
    if (former == fFormer.constEnd()) {
      store->removeSettingForPhoto(id);
    } else {
      QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(former.value()));
      err = store->setSettingForPhoto(id, data.get(), false);
    }
    if (err) {
      QV_LOG_EVENT(err);
      result = err;
    } else {
      fDone[i] = false;
    }
  }
  return result;
}

// Without a parent window there is no progress and no cancel, but the work still runs on a thread
// and the caller waits in join. Undo hides the cancel button and never polls for it.
void GDUndoCmdPaste::execute(bool undoing) {
  QElapsedTimer clock;
  clock.start();
  int code = 0;
  ZarvoProgressMgr* progress = fParent ? ZarvoProgressMgr::sharedInstance() : nullptr;
  int handle = 0;
  QVProgressRef run = nullptr;
  if (progress) {
    progress->setTitle(QCoreApplication::translate("GDUndoCmdPaste", "Pasting settings"));
    handle = progress->beginProgress(fParent->window(), 0);
    progress->setCancelVisible(!undoing);
    run = progress->copyCurrentProgress();
  }
  // Test tooling: the main thread's longest wait while the window shows, and what held it.
  qint64 waitMs = -1;
  QString waitCause;
  std::unique_ptr<BRMainThreadGapWindow> gaps;
  if (progress && HMUtils::startupTraceEnabled()) {
    gaps = std::make_unique<BRMainThreadGapWindow>(nullptr, 3600 * 1000, [&](qint64 ms, const QString& cause) {
      waitMs = ms;
      waitCause = cause;
    });
    gaps->begin();
  }
  // The lambda writes to code, a local of this function, so the thread must be joined before the
  // function reads it or returns.
  std::thread worker([this, undoing, &code, run, progress, handle] {
    if (undoing) {
      code = runUndo();
    } else {
      code = runRedo(run);
      // A cancelled or failed paste leaves the photos as they were.
      if (code != 0) runUndo();
    }
    if (progress) progress->endProgress(handle);
  });
  if (progress) {
    // The window's modal loop runs until the worker ends it.
    progress->runProgress(handle);
    progress->endProgress(handle);
  }
  // The join comes before run is released, since the worker polls it for cancel, and before
  // fResult is taken from code.
  worker.join();
  // The gap callback fills waitMs and waitCause, so the measuring is finished before they are read
  // below. If it never reports, waitMs stays -1 and the log line leaves the wait out.
  if (gaps) gaps->finish();
  if (run) QVProgressRelease(run);
  fResult = code;
  fMilliseconds = clock.elapsed();
  if (!HMUtils::startupTraceEnabled()) return;
  const QString wait = waitMs < 0 ? QString()
                                  : QStringLiteral(", longest wait %1 ms%2")
                                        .arg(waitMs)
                                        .arg(waitCause.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(waitCause));
  HMUtils::extraLoggingForStartupCrash(undoing
                                           ? QStringLiteral("resize: paste undone %1 ms%2").arg(fMilliseconds).arg(wait)
                                           : QStringLiteral("resize: pasted %1 photos %2 skipped %3 ms%4")
                                                 .arg(fPasted)
                                                 .arg(fSkipped)
                                                 .arg(fMilliseconds)
                                                 .arg(wait));
}

void GDUndoCmdPaste::redo() {
  if (!fArchive) {
    QV_LOG_EVENT(1005);
    fResult = 1005;
    return;
  }
  execute(false);
}

void GDUndoCmdPaste::undo() {
  // Without the record of former settings nothing was written, for example when redo refused a
  // null archive, so there is nothing to put back.
  if (!fFormerLoaded) {
    QV_LOG_EVENT(1003);
    return;
  }
  execute(true);
}
