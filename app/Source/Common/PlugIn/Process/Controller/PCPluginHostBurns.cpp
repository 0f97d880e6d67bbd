// The edit handed back to an image editor that runs the module as a filter: the target layer's
// settings as the run's preset, its render and mask (or the whole edit) written into a layer of
// the editor's document.
#include <QThread>

#include <algorithm>
#include <vector>

#include "HMHostConfig.h"
#include "KTZDoc.h"
#include "KTZPreset.h"
#include "KTZRunInfo.h"
#include "PCEditDocsLog.h"
#include "PCPlugin.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackLayer.h"
#include "QVGeometry.h"
#include "QVProductNames.h"
#include "QVQtCF.h"

namespace {
// The wide-gamut profile some editors hand over; the editor takes sRGB back instead.
const QString kWideSharingProfile = QStringLiteral("Apple Wide Color Sharing Profile");

// The source's pixels from its own origin over the destination's (the overlap of both sizes; the
// planes both have), in the destination's depth. 0; the images' codes.
int HostBurnBlit(QVImageRef source, QVImageRef into) {
  QVImageRef converted = source;
  if (QVImageGetDepth(source) != QVImageGetDepth(into))
    if (int err = QVImageConvertToDepth(source, QVImageGetDepth(into), &converted)) return err;
  const _QVRect from = QVImageGetBounds(converted), to = QVImageGetBounds(into);
  const int32_t width = std::min(from.width, to.width), height = std::min(from.height, to.height);
  const int32_t planes = std::min(QVImageGetNumPlanes(converted), QVImageGetNumPlanes(into));
  int err = 0;
  if (width > 0 && height > 0 && planes > 0) {
    const int64_t rowBytes = int64_t(width) * planes * (QVImageGetDepth(into) / 8);
    std::vector<uint8_t> row(size_t(rowBytes) * size_t(height));
    err = QVImageRead(converted, _QVRect{from.x, from.y, width, height}, 0, planes - 1, row.data(), rowBytes);
    if (err == 0) err = QVImageWrite2(into, _QVRect{to.x, to.y, width, height}, 0, planes - 1, row.data(), rowBytes, 0);
  }
  if (converted != source) QVImageRelease(converted);
  return err;
}

// A layer mask (8-bit grey) as a one-plane image over 0,0 (one reference for the caller); null
// for none.
QVImageRef HostBurnMaskImage(const QImage& mask, int& err) {
  err = 0;
  if (mask.isNull()) return nullptr;
  const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
  QVImageRef image = nullptr;
  err = QVImageCreateWithParams2(QVRectMake(0, 0, grey.width(), grey.height()), 8, 1, kQVColorSpaceGray, 0,
                                 kQVImageDataSourceMemory, &image);
  if (err == 0 && !image) err = 1003;
  if (err == 0)
    err = QVImageWrite(image, QVRectMake(0, 0, grey.width(), grey.height()), 0, -1, grey.constBits(),
                       grey.bytesPerLine());
  if (err && image) {
    QVImageRelease(image);
    image = nullptr;
  }
  return image;
}
}  // namespace

QString PCPlugin::resultLayerName(const KTZRunInfo& run) {
  const HMHostConfig* edition = HMHostConfig::sharedInstance();
  CFStringRef product = kQVProductDovraPhotoPellora;
  const QString personality = run.personalityID;
  auto is = [&personality](CFStringRef id) { return personality == QVQtCF::toQString(id); };
  if (edition->effectsStandalone())
    product = kQVProductDovraEffects;
  else if (edition->portraitStandalone())
    product = kQVProductDovraPortrait;
  else if (edition->corvaneStandalone() || is(kQVKTZPluginIDZandrel))
    product = kQVProductZandrel;
  else if (is(kQVKTZPluginIDDevelop))
    product = kQVProductDevelop;
  else if (is(kQVKTZPluginIDDovraEffects))
    product = kQVProductDovraEffects;
  else if (is(kQVKTZPluginIDDovraPortrait))
    product = kQVProductDovraPortrait;
  else if (is(kQVKTZPluginIDStelvo))
    product = kQVProductStelvo;
  else if (is(kQVKTZPluginIDResize))
    product = kQVProductResize;
  else if (is(kQVKTZPluginIDDovraResize))
    product = kQVProductDovraResize;
  return QVQtCF::toQString(product);
}

int PCPlugin::virtualApplyPhotoshopConduit(KTZRunInfo& run) {
  if (!fDocCtrlr) return 0;
  if (!run.preset()) {
    QVRef<KTZPreset> made(new KTZPreset());
    run.setPreset(made.get());
  }
  if (!run.preset()) return 1002;
  // The editor keeps the settings of the layer it ran the module on (a smart filter's too).
  CFDataRef archive = nullptr;
  if (int err = fDocCtrlr->createPresetArchive(fDocCtrlr->targetLayerIndex(), archive)) return err;
  run.preset()->setInfo(archive);
  if (archive) CFRelease(archive);
  return 0;
}

int PCPlugin::burnPhotoshopConduit(KTZDoc* doc, KTZRunInfo& run) {
  if (!doc || !doc->nativeDoc()) return 1005;
  const QVCoreStackLayer* target = fDocCtrlr ? fDocCtrlr->targetLayer() : nullptr;
  if (!target) return 1026;
  // A copy showing the target layer alone as its own render: the others hidden, at full opacity,
  // without its mask (which goes to the host's layer mask).
  QVCoreStackDocCtrlr* made = nullptr;
  if (int err = fDocCtrlr->createCopy(true, &made)) return err;
  QVRef<QVCoreStackDocCtrlr> copy(made);
  const int index = fDocCtrlr->targetLayerIndex();
  for (int i = 0; i < copy->numLayers(); ++i) copy->layerAtIndex(i)->setVisible(i == index);
  QVCoreStackLayer* alone = copy->layerAtIndex(index);
  if (!alone) return 1026;
  alone->setOpacity(1.0f);
  alone->setMask(QImage());
  // The document's profile, but sRGB for the wide-sharing profile.
  QVColorProfileRef profile = doc->colorProfile();
  QVColorProfileRef srgb = nullptr;
  if (profile && QVQtCF::toQString(QVColorProfileGetICCName(profile)) == kWideSharingProfile) {
    srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    if (!srgb) return 1062;
    profile = srgb;
  }
  QVCoreStackCreateImageParams params(QStringLiteral("PhotoShop"), 1.0f);
  if (profile) params.setOutputProfile(profile);
  params.threads = std::max(1, QThread::idealThreadCount());
  QVImageRef pixels = nullptr;
  int err = renderForHost(copy.get(), params, pixels);
  if (srgb) QVColorProfileRelease(srgb);
  QVImageRef mask = nullptr;
  if (err == 0) mask = HostBurnMaskImage(target->mask(), err);
  if (err == 0) err = applyPixelsPhotoshopConduit(doc, pixels, mask, run);
  if (mask) QVImageRelease(mask);
  if (pixels) QVImageRelease(pixels);
  return err;
}

int PCPlugin::applyPixelsPhotoshopConduit(KTZDoc* doc, QVImageRef pixels, QVImageRef mask, KTZRunInfo& run) {
  if (!doc || !pixels) return 1005;
  int target = doc->targetLayer();
  if (target == -1) return 1005;
  if (!run.applyToTargetLayer) {
    int copy = -1;
    if (int err = doc->duplicateLayer(target, copy)) return err;
    doc->setLayerName(copy, resultLayerName(run));
    doc->setTargetLayer(copy);
    target = copy;
  }
  QVImageRef layerPixels = nullptr;
  int err = doc->layerPixels(target, 0, kKTZPixelOptionWrite, layerPixels);
  if (err == 0 && !layerPixels) err = 1005;
  if (err == 0) err = HostBurnBlit(pixels, layerPixels);
  const _QVRect bounds = layerPixels ? QVImageGetBounds(layerPixels) : _QVRect{0, 0, 0, 0};
  if (err == 0)
    err = doc->layerImagePixelsChanged(target, _QVRect{0, 0, bounds.width, bounds.height}, kKTZPixelsChangedAll);
  if (err == 0 && mask) {
    // The layer's mask, made when it has none, takes the edit's.
    int maskID = doc->maskWithType(target, kKTZMaskTypeBrush);
    if (maskID < 0) err = doc->makeMask(target, kKTZMaskTypeBrush, nullptr, maskID, 0);
    QVImageRef maskPixels = nullptr;
    if (err == 0) err = doc->maskPixels(target, maskID, 0, kKTZPixelOptionWrite, maskPixels);
    if (err == 0 && !maskPixels) err = 1005;
    if (err == 0) err = HostBurnBlit(mask, maskPixels);
    if (err == 0) {
      const _QVRect own = QVImageGetBounds(maskPixels);
      err = doc->layerMaskPixelsChanged(target, maskID, _QVRect{0, 0, own.width, own.height}, kKTZPixelsChangedAll);
    }
  }
  if (err == 0) doc->setDocDirty(true);
  return err;
}

int PCPlugin::burnAffinityPhoto(KTZDoc* doc) {
  if (!doc || !doc->nativeDoc()) return 1005;
  const int target = doc->targetLayer();
  QVImageRef layerPixels = nullptr;
  int err = target == -1 ? 1005 : doc->layerPixels(target, 0, kKTZPixelOptionWrite, layerPixels);
  if (err == 0 && !layerPixels) err = 1005;
  QVImageRef image = nullptr;
  if (err == 0)
    err = createQVImage100(doc->colorProfile(), QVImageGetDepth(layerPixels), QVImageGetNumPlanes(layerPixels), image);
  if (err == 0) err = HostBurnBlit(image, layerPixels);
  if (image) QVImageRelease(image);
  if (err == 0) {
    const _QVRect bounds = QVImageGetBounds(layerPixels);
    err = doc->layerImagePixelsChanged(target, _QVRect{0, 0, bounds.width, bounds.height}, kKTZPixelsChangedAll);
  }
  if (err == 0) doc->setDocDirty(true);
  return err;
}
