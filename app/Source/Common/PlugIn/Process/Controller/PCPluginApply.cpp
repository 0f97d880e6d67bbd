// The edit module handing its result back to whoever called it: the settings as the run's
// preset, the rendered pixels into the caller's document (exit modes 2 and 3), and batch steps.
#include <QThread>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "HMConduitMgr.h"
#include "HMDoc.h"
#include "HMHostConfig.h"
#include "KTZBatchInfo.h"
#include "KTZDoc.h"
#include "KTZHost.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "PCEditDocsLog.h"
#include "PCPixelCreator.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVDoc.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {
// The name of the layer a burn adds above the target.
const QString kBurnLayerName = QStringLiteral("Zelk Lumora");

// Renders a controller's composite at 100 % in profile and depth on this thread, under the
// progress (null: none; its cancel ends the render with 1007): one reference for the caller.
int RenderAt100(QVCoreStackDocCtrlr* controller, QVColorProfileRef profile, int depth, int threads,
                QVProgressRef progress, QVImageRef& out) {
  out = nullptr;
  QVCoreStackCreateImageParams params(QStringLiteral("PCPlugin::apply"), 1.0f);
  if (profile) params.setOutputProfile(profile);
  if (depth > 0) params.outputDepth = depth;
  params.threads = threads;
  params.progress = progress;
  QVCoreImage* image = nullptr;
  int err = controller->createImage(params, image);
  if (err == 0 && (!image || !image->image())) err = 1003;
  if (err == 0) out = QVImageRetain(image->image());
  if (image) image->Release();
  return err;
}
}  // namespace

namespace {
// An RGBA image of 8 or 16 bits (transparency not premultiplied) laid over opaque white: a new
// image of its colour planes only, at its bounds (one reference for the caller). 0; 1025 for
// another form; the images' codes.
int FlattenOverWhite(QVImageRef image, QVImageRef& out) {
  out = nullptr;
  const int32_t depth = QVImageGetDepth(image);
  if (QVImageGetNumPlanes(image) != 4 || (depth != 8 && depth != 16)) return 1025;
  const _QVRect bounds = QVImageGetBounds(image);
  const size_t count = size_t(bounds.width) * size_t(bounds.height);
  const double full = depth == 8 ? 255.0 : 65535.0;
  std::vector<uint8_t> rgba(count * 4 * size_t(depth / 8)), rgb(count * 3 * size_t(depth / 8));
  if (int err = QVImageRead(image, bounds, 0, 3, rgba.data(), int64_t(bounds.width) * 4 * (depth / 8))) return err;
  auto flatten = [count, full](const auto* from, auto* to) {
    using Sample = std::remove_pointer_t<decltype(to)>;
    for (size_t i = 0; i < count; ++i, from += 4, to += 3) {
      const double alpha = from[3] / full;
      for (int c = 0; c < 3; ++c) to[c] = Sample(std::min(full, from[c] * alpha + full * (1.0 - alpha) + 0.5));
    }
  };
  if (depth == 8)
    flatten(rgba.data(), rgb.data());
  else
    flatten(reinterpret_cast<const uint16_t*>(rgba.data()), reinterpret_cast<uint16_t*>(rgb.data()));
  QVImageRef made = nullptr;
  int err =
      QVImageCreateWithParams2(bounds, depth, 3, QVImageGetColorSpaceType(image), 0, kQVImageDataSourceMemory, &made);
  if (err == 0 && !made) err = 1003;
  if (err == 0) err = QVImageWrite(made, bounds, 0, 2, rgb.data(), int64_t(bounds.width) * 3 * (depth / 8));
  if (err) {
    if (made) QVImageRelease(made);
    return err;
  }
  out = made;
  return 0;
}
}  // namespace

int PCPlugin::renderForHost(QVCoreStackDocCtrlr* copy, const QVCoreStackCreateImageParams& params,
                            QVImageRef& outImage) {
  outImage = nullptr;
  QVRef<QVCorePixelJob> job(new QVCorePixelJob());
  job->setDocCtrlr(copy, params);
  job->setRenderMode(QVCorePixelJob::kRenderModeComposite);
  job->setKeepPixelOrigin(false);
  job->setThreads(params.threads);
  QWidget* window = host() ? host()->hostWindow() : nullptr;
  if (int err = PCPixelCreator::sharedInstance()->renderJobWithProgressDlg(job.get(), window, QString())) return err;
  QVImageRef pixels = job->copyPixels();
  if (!pixels) return 1003;
  QVImageAdjustOrigin(pixels, _QVPoint{0, 0});
  outImage = pixels;
  return 0;
}

int PCPlugin::createQVImage100(QVColorProfileRef profile, int depth, int planes, QVImageRef& outImage) {
  outImage = nullptr;
  if (!fDocCtrlr) return 1026;
  QVCoreStackDocCtrlr* copy = nullptr;
  if (int err = fDocCtrlr->createCopy(true, &copy)) return err;
  QVRef<QVCoreStackDocCtrlr> held(copy);
  QVCoreStackCreateImageParams params(QStringLiteral("PCPlugin::apply"), 1.0f);
  if (profile) params.setOutputProfile(profile);
  if (depth > 0) params.outputDepth = depth;
  params.threads = std::max(1, QThread::idealThreadCount());
  QVImageRef image = nullptr;
  if (int err = renderForHost(copy, params, image)) return err;
  // A destination without transparency takes the edit as it looks over white.
  if (planes > 0 && planes < QVImageGetNumPlanes(image)) {
    QVImageRef flat = nullptr;
    const int err = FlattenOverWhite(image, flat);
    QVImageRelease(image);
    if (err) return err;
    image = flat;
  }
  outImage = image;
  return 0;
}

int PCPlugin::virtualApply(KTZRunInfo& run) {
  if (!fDocCtrlr) return 0;
  if (!run.preset()) {
    QVRef<KTZPreset> made(new KTZPreset());
    run.setPreset(made.get());
  }
  if (!run.preset()) return 1002;
  CFDataRef archive = nullptr;
  if (int err = fDocCtrlr->createArchive(archive)) return err;
  run.preset()->setInfo(archive);
  if (archive) CFRelease(archive);
  return 0;
}

int PCPlugin::burn(KTZDoc* doc, int burnType) {
  if (!doc || !doc->nativeDoc()) return 1005;
  QVImageRef image = nullptr;
  if (int err = createQVImage100(doc->colorProfile(), 0, 0, image)) return err;
  int target = doc->targetLayer();
  int err = 0;
  if (burnType == 0 && target != -1) {
    int copy = -1;
    if ((err = doc->duplicateLayer(target, copy)) == 0) {
      doc->setLayerName(copy, kBurnLayerName);
      doc->setTargetLayer(copy);
      target = copy;
    }
  }
  if (err == 0 && target == -1) {
    int made = -1;
    err = doc->makeNewLayer(kBurnLayerName, 0, 0, image, nullptr, made);
    if (err == 0) doc->setTargetLayer(made);
  } else if (err == 0) {
    QVImageRef pixels = nullptr;
    err = doc->layerPixels(target, 0, kKTZPixelOptionWrite, pixels);
    if (err == 0 && !pixels) err = 1005;
    QVImageRef source = image;
    if (err == 0 && QVImageGetDepth(image) != QVImageGetDepth(pixels))
      err = QVImageConvertToDepth(image, QVImageGetDepth(pixels), &source);
    if (err == 0) {
      // The part of the canvas the layer covers, at the layer's place; an edit smaller than the
      // canvas (a crop) covers its own part of it from the canvas's origin.
      const _QVRect layer = doc->layerBounds(target), canvas = QVDocGetBounds(doc->nativeDoc());
      const int x0 = std::max(layer.x, canvas.x), y0 = std::max(layer.y, canvas.y);
      const int x1 = std::min({layer.x + layer.width, canvas.x + canvas.width, canvas.x + QVImageGetWidth(source)});
      const int y1 = std::min({layer.y + layer.height, canvas.y + canvas.height, canvas.y + QVImageGetHeight(source)});
      if (x1 > x0 && y1 > y0) {
        const _QVRect rect{x0, y0, x1 - x0, y1 - y0};
        QVImageAdjustOrigin(source, _QVPoint{canvas.x, canvas.y});
        // The colour channels (a layer's transparency stays its own).
        const int64_t rowBytes = int64_t(rect.width) * 3 * (QVImageGetDepth(source) / 8);
        std::vector<uint8_t> colours(size_t(rowBytes) * size_t(rect.height));
        err = QVImageRead(source, rect, 0, 2, colours.data(), rowBytes);
        const _QVRect layerRect{rect.x - layer.x, rect.y - layer.y, rect.width, rect.height};
        const _QVRect own = QVImageGetBounds(pixels);
        const _QVRect into{own.x + layerRect.x, own.y + layerRect.y, rect.width, rect.height};
        if (err == 0) err = QVImageWrite2(pixels, into, 0, 2, colours.data(), rowBytes, 0);
        if (err == 0) err = doc->layerImagePixelsChanged(target, layerRect, kKTZPixelsChangedAll);
      }
    }
    if (source && source != image) QVImageRelease(source);
  }
  // The document's recorded dimensions follow the edit (a crop, a canvas change).
  QVMetaDataRef metaData = err == 0 ? QVDocGetMetaData(doc->nativeDoc()) : nullptr;
  _QVSize recorded{0, 0};
  const _QVSize rendered{QVImageGetWidth(image), QVImageGetHeight(image)};
  if (metaData && QVMetaDataGetDimensions(metaData, &recorded) &&
      (recorded.width != rendered.width || recorded.height != rendered.height))
    err = QVMetaDataSetDimensions(metaData, rendered);
  QVImageRelease(image);
  if (err == 0) doc->setDocDirty(true);
  PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::burnEffectsStandalone(KTZDoc* doc) {
  if (!doc || !doc->nativeDoc()) return 1005;
  const int target = doc->targetLayer();
  QVImageRef pixels = nullptr;
  int err = target == -1 ? 1005 : doc->layerPixels(target, 0, kKTZPixelOptionRead, pixels);
  if (err == 0 && !pixels) err = 1005;
  // The layer becomes the edit at its own depth, and the canvas the edit's (a crop, a canvas
  // change).
  QVImageRef image = nullptr;
  if (err == 0) err = createQVImage100(doc->colorProfile(), QVImageGetDepth(pixels), 0, image);
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(image);
    err = doc->updateLayerWithNewImage(target, image, bounds);
    if (err == 0) QVDocSetBounds(doc->nativeDoc(), bounds);
    if (err == 0)
      err = doc->layerImagePixelsChanged(target, _QVRect{0, 0, bounds.width, bounds.height}, kKTZPixelsChangedAll);
  }
  if (image) QVImageRelease(image);
  if (err == 0) doc->setDocDirty(true);
  PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::burnRouteNewLayers(HMDoc* doc) {
  if (!doc || !doc->nativeDoc()) return 1005;
  // The flattened edit (on its own worker, with the host document's profile and density and the
  // edit's metadata; its lens correction in the pixels) becomes the host's document.
  QVDocRef flat = nullptr;
  int err = flattenEdit(doc, flat, false);
  if (err == 0) {
    QVMetaDataRef metaData = QVDocGetMetaData(flat);
    if (metaData) QVMetaDataRetain(metaData);
    err = doc->loadNativeDoc(flat, kHMDocLoadNew, -1, kKTZPreviewerNone, false);
    if (err == 0 && metaData && doc->nativeDoc()) QVDocSetMetaData(doc->nativeDoc(), metaData);
    if (metaData) QVMetaDataRelease(metaData);
  }
  if (flat) QVDocRelease(flat);
  if (err == 0) doc->setDocDirty(true);
  PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::normalApply(KTZDoc* doc, KTZRunInfo& run) {
  int err = 0;
  switch (run.conduitHost) {
    case 3:  // the system photo library: settings only with one layer, the pixels always
      if (fDocCtrlr && fDocCtrlr->numLayers() == 1)
        err = virtualApply(run);
      else
        run.setPreset(nullptr);
      if (err == 0) err = burnApplePhotosConduit(doc);
      break;
    case 2:  // an image editor: the target layer's settings and its pixels
      err = virtualApplyPhotoshopConduit(run);
      if (err == 0) err = burnPhotoshopConduit(doc, run);
      break;
    case 4:
    case 5:  // editors of their own interface: the target layer's settings, the pixels into the target
      err = virtualApplyPhotoshopConduit(run);
      if (err == 0) err = burnAffinityPhoto(doc);
      break;
    default: {
      err = virtualApply(run);
      HMConduitMgr* conduit = HMConduitMgr::sharedInstance();
      const bool settingsOnly = conduit->hostIsLightroom() || conduit->hostIsCaptureOne();
      if (err == 0 && !settingsOnly)
        err = HMHostConfig::sharedInstance()->effectsStandalone() ? burnEffectsStandalone(doc)
                                                                  : burn(doc, run.applyToTargetLayer ? 1 : 0);
    }
  }
  PC_LOG_FAILURE(err);
  return err;
}

int PCPlugin::apply(KTZBatchInfo& batch) {
  if (!batch.preset || batch.preset->info().isEmpty() || !batch.doc || !batch.doc->nativeDoc()) {
    PC_LOG_FAILURE(1005);
    return 1005;
  }
  const int threads = std::max(1, QThread::idealThreadCount());
  QVQtCF::Ref<CFDataRef> settings(QVQtCF::createData(batch.preset->info()));
  QVCoreStackDocCtrlr* made = nullptr;
  int err = QVCoreStackDocBuilder::makeDocCtrlr(batch.doc->nativeDoc(), settings.get(), QVExploreKey(), threads, false,
                                                false, true, batch.progress, made);
  QVRef<QVCoreStackDocCtrlr> controller(made);
  // The batch's progress hears of the render, and its cancel ends the step.
  if (err == 0 && batch.progress &&
      (QVProgressDoProgressBeginStage(batch.progress, 0, nullptr, 0) == 1007 || QVProgressGetCancel(batch.progress)))
    err = 1007;
  QVColorProfileRef pp22 = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  if (err == 0 && !pp22) err = 1062;
  QVImageRef image = nullptr;
  if (err == 0) err = RenderAt100(controller.get(), pp22, 16, threads, batch.progress, image);
  if (err == 0 && QVImageGetDepth(image) != 16) err = 1003;
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(image);
    const int target = batch.doc->targetLayer();
    if (target == -1) {
      int id = -1;
      err = batch.doc->makeNewLayer(QStringLiteral("Process"), 0, 0, image, &bounds, id);
    } else {
      err = batch.doc->updateLayerWithNewImage(target, image, bounds);
    }
    // The canvas is the result's (a preset with a crop makes it smaller).
    if (err == 0) QVDocSetBounds(batch.doc->nativeDoc(), bounds);
    if (err == 0) QVDocSetColorProfile(batch.doc->nativeDoc(), pp22);
  }
  if (image) QVImageRelease(image);
  if (pp22) QVColorProfileRelease(pp22);
  PC_LOG_FAILURE(err);
  return err;
}
