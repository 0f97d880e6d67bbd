// The edit cache's picture of a photo taken for its file instead of a render, when it was made
// from the photo's current settings and file and is no smaller than the file.
#include "HMExportRunner.h"

#include "HMConstants.h"
#include "HMDoc.h"
#include "HMExportMgr.h"
#include "HMExportResizeParams.h"
#include "QVExploreService.h"
#include "QVExportCacheMgr.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

namespace {
// The picture in the file's profile and depth, its one layer the composite: a document in doc's
// place (the old one released), 0 or the code.
int EditCacheForFile(QVDocRef& doc, QVColorProfileRef profile, int depth, QVProgressRef progress) {
  if (profile)
    if (const int err = QVDocConvertColorProfile(doc, profile, progress)) return err;
  if (QVDocGetLayerCount(doc) != 1 || !QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0))) return 1026;
  if (QVDocGetDepth(doc) != depth) {
    QVDocRef made = nullptr;
    if (const int err = HMDoc::CreateNormalizedBitDepthDoc(doc, depth, made)) return err;
    QVDocSetMetaData(made, QVDocGetMetaData(doc));
    QVDocRelease(doc);
    doc = made;
  }
  QVDocSetCompositeImage(doc, QVLayerGetImage(QVDocGetLayerAtIndex(doc, 0)));
  return 0;
}
}  // namespace

int HMExportRunner::loadFileFromCache(HMExportParams2* params, HMExportPhoto* photo, QVColorProfileRef profile,
                                      QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  const int type = params->fileType();
  if (!photo->exploreKey().isValid() || photo->stackDocCtrlr() || photo->nativeDoc() || photo->containsResize() ||
      params->exportOriginal() || type == 4 || type == 7 || type == 9 || type == 10 || !QVExploreService::sRunning.load())
    return 0;
  QString guid;
  if (const int err = QVExploreService::sharedInstance()->guidForKey(photo->exploreKey(), &guid)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (guid.isEmpty()) return 0;
  // The settings the photo has now: a picture made from others is none of its.
  QVNDPresetWrapper* found = nullptr;
  if (const int err =
          QVNDService::sharedInstance()->getSettingForPhotoCopy(guid, HMConstants::currentNDESettingsKey(), false, found)) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVNDPresetWrapper> record(found);
  if (!record || record->data().isEmpty()) return 0;
  QVQtCF::Ref<CFDataRef> settings(QVQtCF::createData(record->data()));
  if (CFDataRef given = photo->developSettings(); given && !CFEqual(given, settings.get())) return 0;
  _QVSize cached{0, 0};
  if (const int err = QVExportCacheMgr::sharedInstance()->getCachedSize(guid, settings.get(), cached)) return err;
  const bool logging = HMExportMgr::loggingLevel() > 0;
  if (cached.width <= 0 || cached.height <= 0) {
    if (logging) QVLogUTF8("Export: No Edit cache entry found for %s.\n", photo->name().toUtf8().constData());
    return 0;
  }
  if (logging) QVLogUTF8("Export: Edit Cache size is %dx%d.\n", cached.width, cached.height);
  // The file's size: the photo as its settings crop it, through the preset's resize.
  _QVRect target{0, 0, 0, 0};
  if (!photo->filteredRect(target) || target.width <= 0 || target.height <= 0) return 0;
  if (params->resizeParams()->enabled()) {
    _QVRect resized{0, 0, 0, 0};
    if (const int err = params->resizeParams()->calculate(target, resized)) {
      QV_LOG_EVENT(err);
      return err;
    }
    target = resized;
  }
  if (target.width > cached.width || target.height > cached.height) return 0;
  QVDocRef doc = nullptr;
  if (const int err = QVExportCacheMgr::sharedInstance()->copyCachedDoc(guid, progress, doc)) return err;
  if (!doc) return 0;
  const int depth = type == 2 ? 8 : (params->saveTo16Bit() ? 16 : 8);
  if (const int err = EditCacheForFile(doc, profile, depth, progress)) {
    QVDocRelease(doc);
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  if (logging)
    QVLogUTF8("Export: Going to use the Edit cache image for %s.\n", photo->name().toUtf8().constData());
  outDoc = doc;
  return 0;
}
