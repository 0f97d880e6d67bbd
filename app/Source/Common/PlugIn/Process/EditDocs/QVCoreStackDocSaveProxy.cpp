// The document saver's proxy documents: a photo loaded through the stack-document builder,
// rendered through its stack when it is raw or deep, turned upright, scaled and encoded as a
// layered photo document in memory.
#include <QThread>

#include <algorithm>

#include "HMSettings.h"
#include "HMStackDocBuilder.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocSave.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreMediaItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVStream.h"

namespace {

// The camera's and the photo's orientations of a location: the catalogue's record of the photo,
// else the file's own metadata; 1 when neither says.
void StackDocSaveOrientations(QVPhotoLocation* location, int& camera, int& photo) {
  camera = 1;
  photo = 1;
  int recorded = 0;
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  if (catalogue && location->exploreKey().isValid()) {
    QVExploreBaseItem* item = nullptr;
    if (catalogue->readCopy(location->exploreKey(), QVExploreService::kReadMetadata, &item) == 0 && item) {
      if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) recorded = media->orientation();
      item->Release();
    }
  }
  int fromFile = 0;
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(location->path()));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetMetaDataOnly(options, 1);
  QVDocRef doc = nullptr;
  if (QVImageFormatGetPreviews2(url.get(), options, nullptr, &doc) == 0 && doc) {
    QVMetaDataOrientation value{};
    if (QVMetaDataRef metaData = QVDocGetMetaData(doc))
      if (QVMetaDataGetOrientation(metaData, &value)) fromFile = int(value);
  }
  if (doc) QVDocRelease(doc);
  QVImageFormatOptionsRelease(options);
  camera = fromFile >= 1 && fromFile <= 8 ? fromFile : 1;
  photo = recorded >= 1 && recorded <= 8 ? recorded : camera;
}

}  // namespace

int QVCoreStackDocSave::createProxyData2(QVPhotoLocation* location, float scale, int threads, bool builderFlag,
                                         QVProgressRef progress, CFDataRef& outData) {
  outData = nullptr;
  if (!location) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (!(scale > 0.0f) || scale > 1.0f) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  HMStackDocBuilder builder;
  builder.useMergedComposite = true;
  builder.applyLensCorrection = fApplyLensCorrection;
  builder.setCancelProgress(progress);
  builder.setKey(location->exploreKey());
  builder.load16Bit = false;
  builder.threadCount = threads > 0 ? threads : 1;
  builder.loadAllLayers = builderFlag;
  int err = builder.loadDocLrMigration(location, nullptr, true);
  if (err != 0) return err;
  int camera = 1, photo = 1;
  StackDocSaveOrientations(location, camera, photo);
  QVDocRef loaded = builder.doc();
  QVDocRef doc = nullptr;
  bool upright = false;
  if (!QVDocGetQVPhoto(loaded) && !QVDocIsRaw(loaded) && !location->path().isRawPhoto() &&
      QVDocGetDepth(loaded) != 16) {
    QVDocRetain(loaded);
    doc = loaded;
  } else {
    // Raw or deep: the stack's render, which the renderer already turns upright.
    PCStackDocCtrlr* made = nullptr;
    err = builder.createDocCtrlr(made);
    if (err == 0) {
      setDocCtrlr(made);
      made->Release();
      err = static_cast<PCStackDocCtrlr*>(fDocCtrlr)->createNativeDoc(doc);
    }
    upright = true;
  }
  if (err == 0 && !doc) err = 1002;
  if (err != 0) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The photo loads upright; the proxy keeps its pixels as stored, under the photo's orientation,
  // which its reader applies again. Stored is upright turned by the orientation's inverse: each
  // orientation undoes itself but the two quarter turns, which undo each other (5 to 8 swap the
  // sides back).
  _QVRect bounds = QVDocGetBounds(doc);
  if (!upright && photo != 1) {
    err = QVDocRotate2(doc, photo == 6 ? 8 : photo == 8 ? 6 : photo);
    if (err == 0 && photo >= 5) std::swap(bounds.width, bounds.height);
  }
  QVMetaDataRef metaData = nullptr;
  if (err == 0 && QVDocGetMetaData(doc) && QVMetaDataCreateCopy(QVDocGetMetaData(doc), &metaData) == 0 && metaData) {
    QVMetaDataSetOrientation(metaData, QVMetaDataOrientation(upright ? 1 : photo));
    QVMetaDataSetCameraOrientation(metaData, QVMetaDataOrientation(camera));
    QVMetaDataSetDimensions(metaData, _QVSize{bounds.width, bounds.height});
    QVDocSetMetaData(doc, metaData);
    QVMetaDataRelease(metaData);
  }
  if (err == 0) QVDocSetBounds(doc, _QVRect{bounds.x, bounds.y, bounds.width, bounds.height});
  QVDocRef proxy = nullptr;
  if (err == 0) err = QVDocCreateProxyDoc(doc, &proxy, scale);
  QVDocRelease(doc);
  if (err == 0 && !proxy) err = 1002;
  QVStreamRef stream = err == 0 ? QVStreamCreateForData(nullptr) : nullptr;
  if (err == 0) {
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetThreadCount(options, threads > 0 ? threads : 1);
    QVImageFormatOptionsSetCompressType(options, QVImageFormatCompressType(proxyCompressType));
    QVImageFormatOptionsSetJpegQuality(options, proxyQuality);
    err = QVImageFormatSaveDocToStream(stream, kQVImageFormatQVPhoto, options, proxy, progress);
    QVImageFormatOptionsRelease(options);
  }
  if (err == 0) {
    CFDataRef bytes = QVStreamGetData(stream);
    outData = bytes ? CFDataCreateCopy(nullptr, bytes) : nullptr;
    if (!outData) err = 1002;
  }
  if (stream) QVStreamRelease(stream);
  if (proxy) QVDocRelease(proxy);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int QVCoreStackDocSave::saveProxies(KTZHost* host, const QList<QVPhotoLocation*>& locations,
                                    const QList<QVQtPath>& destinations, float scale, const QString& title,
                                    bool indeterminate) {
  if (locations.isEmpty() || locations.size() != destinations.size()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fHost = host;
  fApplyLensCorrection = HMSettings::sharedInstance()->applyLensCorrectionToRaw();
  const int threads = std::max(1, QThread::idealThreadCount());
  return runUnderProgress(title, true, indeterminate, [&](QVProgressRef progress) {
    for (int i = 0; i < locations.size(); ++i) {
      CFDataRef made = nullptr;
      int err = createProxyData2(locations[i], scale, threads, true, progress, made);
      QVQtCF::Ref<CFDataRef> data(made);
      if (err != 0) return err;
      // The save writer's checks: a link is replaced as a name, a FIFO or folder refused.
      QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(destinations[i]));
      if (!url || QVImageFormatSaveData(url.get(), data.get()) != 0) {
        QV_LOG_EVENT(1005);
        return 1005;
      }
    }
    return 0;
  });
}
