// The multi-photo settings command pattern: the main thread's step, the thread's pass, its
// roll-back and the progress around it.
#include "PCUndoCmdMultiPhoto.h"

#include "HMConstants.h"
#include "PCEditDocsLog.h"
#include "QVLocale.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// Ends the provider's progress when the pass leaves, whichever way it leaves: the main thread
// waiting in the modal run is never left waiting.
struct PCProgressEnd {
  IQVNDProgressProvider* provider;
  ~PCProgressEnd() {
    if (provider) provider->endProgress();
  }
};
}  // namespace

PCUndoCmdMultiPhoto::PCUndoCmdMultiPhoto(const QStringList& photos, IQVNDProgressProvider* provider,
                                         std::function<void()> callback)
    : QThread(nullptr), fProvider(provider), fCallback(std::move(callback)), fPhotos(photos) {}

PCUndoCmdMultiPhoto::~PCUndoCmdMultiPhoto() {
  wait();
  if (fProvider) fProvider->Release();
}

void PCUndoCmdMultiPhoto::redo() {
  fUndoing = false;
  const int err = redoInMemoryPhoto();
  if (err != 0) {
    PC_LOG_FAILURE(err);
    fResult = err;
    return;
  }
  execute();
}

void PCUndoCmdMultiPhoto::undo() {
  fUndoing = true;
  PC_LOG_FAILURE(undoInMemoryPhoto());
  execute();
}

int PCUndoCmdMultiPhoto::execute() {
  fProgress = fProvider ? fProvider->makeProgress(progressTitle(), !fUndoing) : nullptr;
  { std::lock_guard<std::mutex> publish(fPassLock); }
  start(QThread::InheritPriority);
  if (fProvider) {
    fProvider->runProgress();
    fProvider->endProgress();
  }
  wait();
  std::lock_guard<std::mutex> done(fPassLock);
  return fResult;
}

void PCUndoCmdMultiPhoto::run() {
  std::lock_guard<std::mutex> pass(fPassLock);
  PCProgressEnd end{fProvider};
  int result = 0;
  if (!fUndoing) {
    result = doRedoPersistedPhotos();
    // A failed or cancelled do pass puts back what it had changed.
    if (result != 0) result = doUndoPersistedPhotos();
  } else {
    result = doUndoPersistedPhotos();
  }
  fResult = result;
  if (result == 0 && fCallback) fCallback();
}

int PCUndoCmdMultiPhoto::beginStage(const char* name, int total) {
  if (!fProgress) return 0;
  QVQtCF::Ref<CFStringRef> key(QVQtCF::createString(QString::fromUtf8(name)));
  CFStringRef translated = QVLocaleGetString(key.get());
  return QVProgressDoProgressBeginStage(fProgress, 1, translated ? translated : key.get(), total);
}

int PCUndoCmdMultiPhoto::updateStage(int value) {
  return fProgress ? QVProgressDoProgressUpdateStage(fProgress, value) : 0;
}

int PCUndoCmdMultiPhoto::storeSettings(const QString& guid, const QString& key, QVNDPresetWrapper* record) {
  QVNDService* service = QVNDService::sharedInstance();
  return service ? service->setSettingForPhoto(guid, key, record, false, true, QString()) : 1016;
}
