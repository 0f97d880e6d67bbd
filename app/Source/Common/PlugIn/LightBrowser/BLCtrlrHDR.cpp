// The light browser controller's HDR merges: photos opened together in the HDR edition, files a
// host application hands over, and the clean-up of the layered photo file made for Lightroom.
#include <sys/stat.h>

#include <QFileInfo>

#include "BLCtrlr.h"
#include "BLHDRMgr.h"
#include "BRModelAdaptor.h"
#include "HMConduitMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVExploreSortParams.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

QWidget* HostWindow(KTZHost* host) { return host ? host->hostWindow() : nullptr; }

// What lies at path, without following a link; false when nothing is there.
bool LinkStatus(const QString& path, struct stat& info) { return lstat(path.toLocal8Bit().constData(), &info) == 0; }

// The identity of the regular file at path; all 0 for anything else or nothing.
template <typename Identity>
Identity RegularFileIdentity(const QString& path) {
  Identity identity;
  struct stat info {};
  if (!LinkStatus(path, info) || !S_ISREG(info.st_mode)) return identity;
  identity.device = quint64(info.st_dev);
  identity.inode = quint64(info.st_ino);
  identity.size = quint64(info.st_size);
  identity.changedSeconds = qint64(info.st_ctim.tv_sec);
  identity.changedNanoseconds = qint64(info.st_ctim.tv_nsec);
  return identity;
}

// Tears the merge's adaptor down on every way out of a merge.
class HDRAdaptorScope {
 public:
  explicit HDRAdaptorScope(std::function<void()> tearDown) : fTearDown(std::move(tearDown)) {}
  ~HDRAdaptorScope() { fTearDown(); }
  HDRAdaptorScope(const HDRAdaptorScope&) = delete;
  HDRAdaptorScope& operator=(const HDRAdaptorScope&) = delete;

 private:
  std::function<void()> fTearDown;
};

// Deletes one temporary file; logs as the clean-up's lines say. kind names it in the lines.
void DeleteTemporary(const QString& path, const char* kind, bool ours) {
  struct stat info {};
  if (!LinkStatus(path, info)) {
    QVLogWithParams(1, CFSTR("BLCtrlr"), 1059, CFSTR("deleteTemporaryLightroomFile - Could not find %s file: %s"),
                    kind, path.toLocal8Bit().constData());
    QV_LOG_EVENT(1059);
    return;
  }
  int result = ours && S_ISREG(info.st_mode) ? 0 : 1003;
  if (result == 0) {
    QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
    result = QVFileMgrDeleteFile(url.get());
  }
  if (result != 0) {
    QVLogWithParams(1, CFSTR("BLCtrlr"), result, CFSTR("deleteTemporaryLightroomFile - Could not delete %s file: %s"),
                    kind, path.toLocal8Bit().constData());
    QV_LOG_EVENT(result);
  }
}

}  // namespace

BRModelAdaptor* BLCtrlr::makeHDRModelAdaptor() {
  QString profile;
  if (HMUtils::GetWidgetColorProfileName(HMUtils::mainHostWindow(), profile) == 0) displayProfileName = profile;
  auto* adaptor = new BRModelAdaptor();
  adaptor->setIsBrowser(true);
  adaptor->setSortType(QVExploreSortParams::kSortModified);
  adaptor->setUseLoadingImageGraphic(false);
  adaptor->loadConfig(QVConfig::sharedInstance());
  adaptor->useParentPreview = false;
  HMSettings* settings = HMSettings::sharedInstance();
  QVRef<QVExploreSortParams> sort(new QVExploreSortParams());
  sort->setSortType(QVExploreSortParams::SortType(settings->browseSortType()));
  sort->setAscending(settings->browseSortAscending());
  sort->setFoldersAfter(!settings->browseSortSubfolderAtTheTop());
  sort->setSet(true);
  adaptor->setSortParams(*sort.get());
  adaptor->setDiskCacheParams(fCacheParams);
  adaptor->activate();
  fHDRModelAdaptor = adaptor;
  return adaptor;
}

void BLCtrlr::tearDownHDRModelAdaptor() {
  if (!fHDRModelAdaptor) return;
  BRModelAdaptor* adaptor = fHDRModelAdaptor;
  fHDRModelAdaptor = nullptr;
  adaptor->deactivate();
  adaptor->shutdown();
  delete adaptor;
}

void BLCtrlr::hdrMergeSucceeded(const QVExploreKey& key) {
  addRecentFile(key);
  fTemporaryHostFileKey = QVExploreKey();
  fTemporaryHostFile = FileIdentity();
  if (!HMConduitMgr::sharedInstance()->hostIsLightroom()) return;
  fTemporaryHostFileKey = key;
  // Remember which file the merge left, so the clean-up never takes another in its place.
  QVPhotoLocation* location = nullptr;
  const int made = QVPhotoLocationFactory::initialize(key, &location);
  if (made != 0 || !location) {
    QV_LOG_EVENT(made);
    return;
  }
  fTemporaryHostFile = RegularFileIdentity<FileIdentity>(location->path().path());
  location->Release();
}

void BLCtrlr::openHDR(const QList<QVPhotoLocation*>& locations) {
  BRModelAdaptor* adaptor = makeHDRModelAdaptor();
  HDRAdaptorScope scope([this] { tearDownHDRModelAdaptor(); });
  BLHDRMgr manager(adaptor);
  connect(&manager, &BLHDRMgr::successSelectKey, this, [this](const QVExploreKey& key) { hdrMergeSucceeded(key); });
  manager.setHost(fHost);
  manager.setKeys(getPhotoKeys(locations));
  manager.run(HostWindow(fHost), {});
}

int BLCtrlr::runHDRConduit(const QList<QVQtPath>& paths, HDRConduitCompletion completion) {
  BRModelAdaptor* adaptor = makeHDRModelAdaptor();
  HDRAdaptorScope scope([this] { tearDownHDRModelAdaptor(); });
  BLHDRMgr manager(adaptor);
  manager.setHost(fHost);
  // A path the catalogue cannot take leaves it out; the run's own checks then decide.
  manager.setKeysFromPaths(paths);
  return manager.run(HostWindow(fHost), [completion](const QString& moduleID, const QVExploreKey& key) {
    if (completion) completion(moduleID, key);
  });
}

qint64 BLCtrlr::makeStandaloneBrowserPhotoSerial(const QString& path) {
  return fHDRModelAdaptor ? fHDRModelAdaptor->makeSerial(path) : 0;
}

void BLCtrlr::deleteTemporaryLightroomFile() {
  if (!fTemporaryHostFileKey.isValid()) return;
  QVPhotoLocation* location = nullptr;
  const int made = QVPhotoLocationFactory::initialize(fTemporaryHostFileKey, &location);
  if (made != 0 || !location) {
    QV_LOG_EVENT(made);
    return;
  }
  const QString path = location->path().path();
  location->Release();
  // Only the very file the merge left: a regular file with its device and inode, never a link
  // or a file put there since. Its sidecar goes only with it.
  const bool ours = fTemporaryHostFile.inode != 0 && RegularFileIdentity<FileIdentity>(path) == fTemporaryHostFile;
  DeleteTemporary(path, "qvphoto", ours);
  if (ours) fTemporaryHostFile = FileIdentity();
  const QFileInfo merged(path);
  const QString sidecar = merged.path() + QLatin1Char('/') + merged.completeBaseName() + QVNDService::kSidecarExtension;
  DeleteTemporary(sidecar, "sidecar", ours);
}
