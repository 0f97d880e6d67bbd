// Merging layers into one.
#include "PCMergeLayers.h"

#include <QCoreApplication>

#include <cmath>

#include "CBaseCore.h"
#include "PCEditDocsLog.h"
#include "PCPixelCreator.h"
#include "QVColorProfile.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVQtCF.h"

// Turns several layers into one in two steps: render composites a copy of the document with only
// the listed layers shown, and layerFromPixels wraps the result as a new stack layer. The live
// document is read for indexes and the corner but never changed, and adding the new layer is left
// to the caller. The pixels belong to merge between the steps and are released whether or not the
// layer could be made.
int PCMergeLayers::merge(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, const QString& name,
                         QWidget* parent, QVCoreStackLayer*& outLayer) {
  outLayer = nullptr;
  QVImageRef pixels = nullptr;
  _QVPointF corner{0, 0};
  const QString title = QCoreApplication::translate("PCMergeLayers", "Merging");
  if (int err = render(doc, layers, parent, title, pixels, corner)) return err;
  const int err = layerFromPixels(pixels, nullptr, name, corner, outLayer);
  QVImageRelease(pixels);
  return err;
}

int PCMergeLayers::render(QVCoreStackDocCtrlr* doc, const QVCoreStackLayerList& layers, QWidget* parent,
                          const QString& title, QVImageRef& outPixels, _QVPointF& outCorner) {
  outPixels = nullptr;
  std::vector<int> indexes;
  // Layers the document lacks are dropped here and caught by the count below: three listed with
  // one foreign gives 2 against 3, hence 1026.
  for (QVCoreStackLayer* layer : layers)
    if (doc && doc->indexOfLayer(layer) >= 0) indexes.push_back(doc->indexOfLayer(layer));
  if (!doc || layers.empty() || indexes.size() != layers.size()) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  // A copy showing only the listed layers, rendered whole.
  QVCoreStackDocCtrlr* copy = nullptr;
  if (int err = doc->createCopy(true, &copy)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVRef<QVCoreStackDocCtrlr> held(copy);
  // Starts one past the last index, so the first listed layer found lowers it; it ends as the
  // lowest listed index.
  int bottom = doc->numLayers();
  for (int i = 0; i < copy->numLayers(); ++i) {
    const bool listed = std::find(indexes.begin(), indexes.end(), i) != indexes.end();
    copy->layerAtIndex(i)->setVisible(listed);
    if (listed) bottom = std::min(bottom, i);
  }
  QVRef<QVCorePixelJob> job(new QVCorePixelJob());
  job->setDocCtrlr(copy, QVCoreStackCreateImageParams(QStringLiteral("MergeLayers"), 1.0f));
  job->setRenderMode(QVCorePixelJob::kRenderModeComposite);
  job->setKeepPixelOrigin(false);
  if (int err = PCPixelCreator::sharedInstance()->renderJobWithProgressDlg(job.get(), parent, title)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  QVImageRef pixels = job->pixels();
  if (!pixels) {
    PC_LOG_FAILURE(1026);
    return 1026;
  }
  QVImageAdjustOrigin(pixels, _QVPoint{0, 0});
  // The job goes away when this method returns, so the caller needs a reference of its own.
  QVImageRetain(pixels);
  outPixels = pixels;
  // Rounds down rather than towards zero: a corner of 10.7, -3.2 becomes 10, -4.
  const _QVPointF corner = doc->layerAtIndex(bottom)->origin();
  outCorner = _QVPointF{std::floor(corner.x), std::floor(corner.y)};
  return 0;
}

// Builds a temporary one-layer document, because the builder makes stack layers from documents.
// Pixels and profile stay the caller's; outLayer stays null on failure.
int PCMergeLayers::layerFromPixels(QVImageRef pixels, QVColorProfileRef profile, const QString& name,
                                   _QVPointF corner, QVCoreStackLayer*& outLayer) {
  outLayer = nullptr;
  const _QVRect bounds = QVImageGetBounds(pixels);
  // The pixels as a one-layer document in their profile, made into a stack layer.
  const _QVRect rect{0, 0, bounds.width, bounds.height};
  QVDocRef file = QVDocCreateWithParams(rect, kQVColorSpaceRGB, QVImageGetDepth(pixels), QVImageGetNumPlanes(pixels), 1,
                                        72.0, 72.0);
  // Made only when the caller gives no profile, and only this one is released here.
  QVColorProfileRef own = profile ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (!file || (!profile && !own)) {
    if (file) QVDocRelease(file);
    if (own) QVColorProfileRelease(own);
    PC_LOG_FAILURE(1062);
    return 1062;
  }
  QVDocSetColorProfile(file, profile ? profile : own);
  if (own) QVColorProfileRelease(own);
  QVQtCF::Ref<CFStringRef> cfName(QVQtCF::createString(name));
  // An image of four planes passes 1 after the rectangle, one of three passes 0.
  QVLayerRef fileLayer = QVLayerCreateWithParams(cfName.get(), kQVColorSpaceRGB, QVImageGetDepth(pixels), rect,
                                                 QVImageGetNumPlanes(pixels) > 3 ? 1 : 0, 0);
  QVLayerSetImage(fileLayer, pixels);
  QVDocAddLayer(file, fileLayer, 0, 0);
  QVLayerRelease(fileLayer);
  QVCoreStackDocBuilder builder;
  builder.setDoc(file);
  QVDocRelease(file);
  QVCoreStackLayer* made = nullptr;
  if (int err = builder.createLayer(0, made)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  made->setName(name);
  made->setVisible(true);
  made->setOpacity(1.0f);
  made->setBlendMode(0x6e6f726d);
  made->setStandsForComposite(false);
  made->setOrigin(corner);
  outLayer = made;
  return 0;
}
