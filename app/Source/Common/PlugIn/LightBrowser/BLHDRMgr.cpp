// The light browser's HDR manager: after-merge steps and the hand-back rules of the HDR edition.
#include "BLHDRMgr.h"

#include <QFileInfo>

#include "HMConduitMgr.h"
#include "HMConstants.h"
#include "HMHostConfig.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "KTZRunInfo.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPhotoLocationFactory.h"
#include "QVQtCF.h"

// Carries a finished HDR merge onward: the result key is announced by signal, and when a module id
// came with the success the merged photo is opened for editing. Locations are made from keys
// through the factory, and the caller holds the reference. The static functions stand apart from
// that flow and keep no state; they read the shared conduit, host configuration, settings and
// plugin manager to work out where and in which format a result returns to Lightroom.
BLHDRMgr::BLHDRMgr(BRModelAdaptor* browseModel) : BRHDRMgr(BRHDRDlgConfig()) { setBrowseModel(browseModel); }

int BLHDRMgr::handleDlgSuccessSelectKey(const QVExploreKey& key) {
  QVPhotoLocation* location = nullptr;
  const int result = QVPhotoLocationFactory::initialize(key, &location);
  // A key that resolves to something other than a file emits nothing, yet the code returned is
  // still 0, so the result alone does not tell whether the signal went out.
  if (result == 0 && location->isFile()) emit successSelectKey(key);
  if (location) location->Release();
  QV_LOG_EVENT(result);
  return result;
}

int BLHDRMgr::handleDlgSuccess(const QString& pluginID) {
  const QVExploreKey key = resultKey();
  int result = handleDlgSuccessSelectKey(key);
  if (result != 0) return result;
  if (pluginID.isEmpty()) return 0;
  QVPhotoLocation* location = nullptr;
  result = QVPhotoLocationFactory::initialize(key, &location);
  if (result != 0) {
    QV_LOG_EVENT(result);
    return result;
  }
  // Whatever module the id names, the merged photo opens in the effects module.
  const bool saveIntermediateFiles = !HMConduitMgr::sharedInstance()->hostIsLightroom();
  HMPluginMgr::sharedInstance()->startEditSingleImage(location, HMConstants::kQVKTZPluginIDDovraEffects,
                                                      saveIntermediateFiles);
  // Given up only after the edit call, which is handed this location.
  location->Release();
  return 0;
}

QVQtPath BLHDRMgr::makeHdrStandaloneLrSavePath(const QVQtPath& /*path*/) {
  HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
  if (HMHostConfig::sharedInstance()->hdrStandalone() && conduit->hostIsLightroom())
    return QVQtPath(conduit->savePath());
  return QVQtPath();
}

int BLHDRMgr::getHdrStandaloneLrSaveInfo(const QVQtPath& sourcePath, QVQtPath& outSavePath,
                                         QVImageFormatType& outFormat) {
  if (sourcePath.isEmpty() || sourcePath.isFolder()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int preference = HMSettings::sharedInstance()->lightroomFileType();
  outSavePath = makeHdrStandaloneLrSavePath(sourcePath);
  if (outSavePath.isEmpty()) {
    QV_LOG_EVENT(1003);
    return 1003;
  }
  // PSD stays for a preference outside 1 to 3, and for preference 1 when the suffix is neither tif
  // nor jpg. With preference 1, shot.TIF is lowercased and gives TIFF, while shot.png stays PSD.
  QVImageFormatType format = kQVImageFormatPSD;
  if (preference == 1) {
    const QString suffix = QFileInfo(sourcePath.path()).suffix().toLower();
    if (suffix == QLatin1String("tif"))
      format = kQVImageFormatTIFF;
    else if (suffix == QLatin1String("jpg"))
      format = kQVImageFormatJPEG;
  } else if (preference == 2) {
    format = kQVImageFormatTIFF;
  } else if (preference == 3) {
    format = kQVImageFormatJPEG;
  }
  outFormat = format;
  return 0;
}

QVQtPath BLHDRMgr::getOriginalHdrStandalonePath() {
  HMPlugin* hdr = HMPluginMgr::sharedInstance()->pluginForID(HMConstants::kQVKTZPluginIDHDR);
  if (!hdr) return QVQtPath();
  QVQtPath path;
  const QList<_KTZRunInfoPhoto>& photos = hdr->runInfo().photos();
  if (!photos.isEmpty() && photos.first().location) path = photos.first().location->path();
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(path.path()));
  // The path is an argument of the line, never its format.
  QVLog(CFSTR("BLHDRMgr::getOriginalHdrStandalonePath() : %@\n"), text.get());
  return path;
}
