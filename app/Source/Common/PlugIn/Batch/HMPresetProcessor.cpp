// The preset processor: the photo's settings with the preset merged, rendered through the edit
// stack and the export's renderer, resized by the resize module's settings when given, scaled
// to the edge asked and converted to the depth asked.
#include "HMPresetProcessor.h"

#include <QImage>

#include <algorithm>
#include <exception>

#include "HMExportRunner.h"
#include "HMImageDataProvider.h"
#include "PCScratchDoc.h"
#include "QVCoreDocExporter.h"
#include "QVCoreGraphicsEngine.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {

// The settings archive of the render: the photo's (or none) with the preset over them.
int PresetProcessorSettings(const QVNDApplyParams& params, const _QVRect& bounds, QByteArray& outBytes) {
  // A scratch stack of the image's size, used only to combine settings: the photo's archive goes
  // in first, the preset over it, and the result is read back as bytes. No pixels are passed in.
  QVRef<PCStackDocCtrlr> scratch;
  const _QVRectF rect{0, 0, float(bounds.width), float(bounds.height)};
  if (int err = PCMakeScratchDoc(rect, params.photoSettings, scratch)) return err;
  if (!params.preset.isEmpty()) {
    QVQtCF::Ref<CFDataRef> preset(QVQtCF::createData(params.preset));
    // apply has already turned away other usages of a non-empty preset, so the second branch means
    // kUsageLayer.
    const int err = params.presetUsage == HMPresetProcessor::kUsageMerged
                        ? scratch->mergeArchive(0, preset.get())
                        : scratch->loadArchiveWithUsage(preset.get(), HMPresetProcessor::kUsageLayer);
    if (err) return err;
  }
  return PCScratchDocBytes(scratch.get(), outBytes);
}

int PresetProcessorRender(QVNDApplyParams& params, QVImageRef& outImage) {
  QVImageRef source = params.sourceImage;
  const _QVRect bounds = QVImageGetBounds(source);
  if (bounds.width <= 0 || bounds.height <= 0) return 1002;
  QByteArray settings;
  if (int err = PresetProcessorSettings(params, bounds, settings)) return err;
  // sRGB stands in only when the caller gives no profile. Just this one is released below; the
  // caller's is left alone.
  QVColorProfileRef srgb = params.colorProfile ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVDocRef doc = nullptr;
  int err = QVCoreDocExporter::createQVDoc(source, params.colorProfile ? params.colorProfile : srgb, nullptr, doc);
  if (srgb) QVColorProfileRelease(srgb);
  if (err) return err;
  const int threads = params.threads > 0 ? params.threads : std::max(1, int(QVProcessGetNumProcessors()));
  QVQtCF::Ref<CFDataRef> data(QVQtCF::createData(settings));
  QVCoreStackDocCtrlr* made = nullptr;
  err =
      QVCoreStackDocBuilder::makeDocCtrlr(doc, data.get(), QVExploreKey(), threads, false, false, true, nullptr, made);
  QVRef<QVCoreStackDocCtrlr> controller(made);
  // Dropped on success and failure alike, before the code is looked at; the QVRef above does the
  // same for the controller on each return.
  QVDocRelease(doc);
  if (err) return err;
  QVCoreDocExportParams render;
  render.threads = threads;
  render.graphicsEngine = int(QVCoreGraphicsEngine::presetProcessorGraphicsEngine());
  QVDocRef rendered = nullptr;
  if ((err = QVCoreDocExporter::createQVDoc(controller.get(), render, false, nullptr, rendered))) return err;
  // The resize module's settings: a second render, from the first's pixels.
  if (!params.resizeSettings.isEmpty()) {
    QVQtCF::Ref<CFDataRef> resize(QVQtCF::createData(params.resizeSettings));
    if ((err = HMExportRunner::resizeDocument(resize.get(), rendered, nullptr, QString(), nullptr, threads))) {
      if (rendered) QVDocRelease(rendered);
      return err;
    }
  }
  QVImageRef pixels = rendered ? QVDocGetCompositeOrFirstLayerImage(rendered) : nullptr;
  if (!pixels) {
    if (rendered) QVDocRelease(rendered);
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // The image belongs to the document, so it needs a reference of its own before the document
  // goes.
  QVImageRetain(pixels);
  QVDocRelease(rendered);
  // No larger than asked: scaled down through a picture (8 bits a channel on the way).
  const int edge =
      std::clamp(params.maxEdge > 0 ? params.maxEdge : HMPresetProcessor::kMaxEdge, 16, HMPresetProcessor::kMaxEdge);
  const _QVRect size = QVImageGetBounds(pixels);
  // With maxEdge 0 the limit is 4096, with 5 it is 16. For a limit of 1500, 6000 by 4000 pixels
  // become 1500 by 1000, while an image within the limit skips the picture step.
  if (std::max(size.width, size.height) > edge) {
    QImage picture;
    err = QVPreviewSvc::pictureOfImage(pixels, &picture);
    // Released before the code is checked, so the failing return needs no release of its own.
    QVImageRelease(pixels);
    pixels = nullptr;
    if (err) return err;
    picture = picture.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixels = HMImageDataProvider::createImageFromPicture(picture);
    if (!pixels) return 1002;
  }
  // Only two-byte planes are brought down to 8 bits. Any other depth asked leaves the image as it
  // is; nothing here converts upwards.
  if (params.depth == 8 && QVImageGetPlaneBytes(pixels) == 2) {
    QVImageRef eight = nullptr;
    err = QVImageConvertToDepth(pixels, 8, &eight);
    QVImageRelease(pixels);
    if (err) return err;
    pixels = eight;
  }
  // Written back into the caller's parameters: the bounds after resizing and scaling, not the
  // source's.
  params.filteredRect = QVImageGetBounds(pixels);
  // The one reference held passes to the caller.
  outImage = pixels;
  return 0;
}

}  // namespace

// The output is cleared before the checks, so a caller finds null after a failure, not an old
// image.
int HMPresetProcessor::apply(QVNDApplyParams* params, QVImageRef& outImage) {
  outImage = nullptr;
  if (!params) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (!params->sourceImage) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  // An empty preset passes with any usage, as it is never merged: the photo then renders with its
  // own settings alone.
  if (!params->preset.isEmpty() && params->presetUsage != kUsageMerged && params->presetUsage != kUsageLayer) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  try {
    const int err = PresetProcessorRender(*params, outImage);
    // 1007 is a cancel, not an error, so it is returned without a log entry.
    if (err != 0 && err != 1007) QV_LOG_EVENT(err);
    return err;
  } catch (const std::exception&) {
    if (outImage) QVImageRelease(outImage);
    outImage = nullptr;
    QV_LOG_EVENT(1006);
    return 1006;
  }
}
