// Saving a layered document: the composite save and the stack-document save, both through the
// image-format writer (a temporary file beside the destination with its permissions, renamed
// into place once whole; a destination that is no regular file or may not be written is refused).
#include <QFileInfo>

#include <cstring>

#include <vector>

#include "HMDoc.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "HMMask.h"
#include "HMSaveInfo.h"
#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLayer.h"
#include "QVMetaDataSidecar.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "QVThread.h"

namespace {

// The file-format type a save writes: the save information's, else the path's extension.
int32_t HMDocSaveFormat(const HMSaveInfo& info, const QVQtPath& path) {
  if (info.format != 0) return info.format;
  const QString suffix = path.suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return 2;
  if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff")) return 3;
  if (suffix == QLatin1String("psd")) return 4;
  if (suffix == QLatin1String("psb")) return 7;
  if (suffix == QLatin1String("png")) return 8;
  if (suffix == QLatin1String("qvphoto")) return 10;
  if (suffix == QLatin1String("heic")) return 11;
  return 0;
}

// Everything a composite save holds, released on every path.
struct HMDocSaveState {
  QVImageRef composite = nullptr;
  QVDocRef saved = nullptr;
  QVDocRef coreDoc = nullptr;  // the core document whose composite is set for the save
  QVImageFormatOptionsRef options = nullptr;
  ~HMDocSaveState() {
    if (coreDoc) QVDocSetCompositeImage(coreDoc, nullptr);
    if (saved) QVDocRelease(saved);
    if (composite) QVImageRelease(composite);
    if (options) QVImageFormatOptionsRelease(options);
  }
};

}  // namespace

int HMDoc::save(QVQtPath& path, HMSaveInfo& saveInfo, QVProgressRef progress) {
  static const char* const kTrace = "HMDoc::save() ";
  if (path.isEmpty()) {
    HM_LAYERS_FAIL(1005, kTrace);
    return 1005;
  }
  if (!fNativeDoc) {
    HM_LAYERS_FAIL(1026, kTrace);
    return 1026;
  }
  // The stack-document save writes through the same writer: the edit engine applies no
  // settings, so the document's layers and composite are what it would export.
  const int err = compositeAndSave(path, saveInfo, progress);
  if (err != 0 && err != 1007) HMLayersTrace(err, kTrace);
  return err;
}

int HMDoc::CreateCompositeImage(QVProgressRef progress, QVImageRef& outImage) {
  outImage = nullptr;
  if (!fNativeDoc) return 1026;
  // Each layer's bug mask joins its layer mask.
  std::vector<QVImageRef> bugMasks(size_t(QVDocGetLayerCount(fNativeDoc)), nullptr);
  for (int i = 0; i < layerCount() && size_t(i) < bugMasks.size(); ++i) {
    HMLayer* layer = GetLayer(i);
    HMMask* bug = layer ? layer->GetMaskWithType(kHMMaskTypeBug) : nullptr;
    if (bug && layer->GetLayerRef() == QVDocGetLayerAtIndex(fNativeDoc, i)) bugMasks[size_t(i)] = bug->getMaskImage();
  }
  const int err =
      QVCoreImageUtils::createCompositePixels(fNativeDoc, QVProcessGetNumProcessors(), progress, &outImage, &bugMasks);
  if (err != 0 && err != 1007) HM_LAYERS_FAIL(err, "HMDoc::CreateCompositeImage() ");
  return err;
}

int HMDoc::compositeAndSave(QVQtPath& path, HMSaveInfo& saveInfo, QVProgressRef progress) {
  static const char* const kTrace = "HMDoc::compositeAndSave() ";
  HMDocSaveState state;
  const int32_t format = HMDocSaveFormat(saveInfo, path);
  if (format == 0) {
    HM_LAYERS_FAIL(1005, kTrace);
    return 1005;
  }
  if (saveInfo.preset) QVLogWithParams(1, kDovraLayersStr, 0, CFSTR("HMDoc::save() the preset is kept, not applied"));

  // 4. The composite of the layers.
  int err = CreateCompositeImage(progress, state.composite);
  if (err != 0) return err;
  if (!state.composite) {
    HM_LAYERS_FAIL(1003, kTrace);
    return 1003;
  }
  // 6. The writer makes its temporary file beside the destination (with the destination's
  // permissions) and swaps it in once whole; it refuses a destination that is no regular file
  // or that the user may not write before a byte is written.
  QVQtCF::Ref<CFURLRef> destination(QVQtPathUtils::createURL(QVQtPath(QFileInfo(path.path()).absoluteFilePath())));
  // 7. The options and the composite for the writers.
  state.options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetJpegQuality(state.options, saveInfo.quality);
  state.coreDoc = fNativeDoc;
  QVDocSetCompositeImage(fNativeDoc, state.composite);

  const bool layered = format == 4 || format == 7 || format == 10;
  if (saveInfo.flatten || !layered) {
    // 10 / 11.1. A normalised flattened copy with the composite.
    err = QVDocCreateNormalizedDoc(fNativeDoc, true, &state.saved);
    if (err == 0 && !state.saved) err = 1026;
    if (err != 0) {
      HM_LAYERS_FAIL(err, kTrace);
      return err;
    }
    QVDocSetCompositeImage(state.saved, state.composite);
    setDocMetadataFromDatabase(state.saved);
    if (saveInfo.flatten) updateMetadataForExport(state.saved);
  } else {
    // 11.2. The layers' file masks go into a shallow copy: nothing live changes, so previews
    // reading masks meanwhile see the layers exactly as before.
    // Making the copy touches the shared images' records: under the pixel lock, as readers of
    // layer and mask pixels hold it.
    if (fPixelLock) QVMutexLock(fPixelLock);
    err = QVDocCreateShallowCopy(fNativeDoc, &state.saved);
    if (fPixelLock) QVMutexUnlock(fPixelLock);
    if (err == 0 && !state.saved) err = 1026;
    if (err != 0) {
      HM_LAYERS_FAIL(err, kTrace);
      return err;
    }
    QVDocSetCompositeImage(state.saved, state.composite);
    for (int i = 0; i < layerCount(); ++i) {
      HMLayer* layer = GetLayer(i);
      QVLayerRef copyLayer = QVDocGetLayerAtIndex(state.saved, i);
      if (!layer || !copyLayer) continue;
      QVImageRef mask = nullptr;
      err = createCompositeMaskForSave(layer, mask);
      if (err != 0) {
        HM_LAYERS_FAIL(err, kTrace);
        return err;
      }
      if (!mask) continue;
      // The copy's mask records are its own (their pixels are shared): giving one a new image
      // leaves the live layer's mask alone.
      if (QVMaskRef own = QVLayerGetLayerMask(copyLayer)) {
        QVMaskSetImage(own, mask);
        QVMaskSetBounds(own, QVLayerGetBounds(copyLayer));
        QVMaskSetEnabled(own, true);
        err = 0;
      } else {
        err = QVLayerCreateLayerMask2(copyLayer, mask);
      }
      QVImageRelease(mask);
      if (err != 0) {
        HM_LAYERS_FAIL(err, kTrace);
        return err;
      }
    }
    setDocMetadataFromDatabase(state.saved);
  }
  // 12. Written and swapped into place; a failure leaves the destination as it was.
  err = QVImageFormatSaveDoc(destination.get(), format, state.options, state.saved, progress);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, kTrace);
    return err;
  }
  // 13. The catalogue.
  QVQtPath finalPath(QVQtPathUtils::pathFromURL(destination.get()));
  err = updateDatabase(finalPath, state.saved);
  if (err != 0) return err;
  // 15. A stale sidecar goes; what the removal reports is only logged.
  if (!saveInfo.flatten) {
    const int removed = QVMetaDataRemoveXMPSidecarForImage(QVDocGetMetaData(fNativeDoc), destination.get(), 0);
    if (removed != 0 && removed != 2)
      QVLogWithParams(1, kDovraLayersStr, removed, CFSTR("Could not delete xmp sidecar file: %d.\n"), removed);
  }
  // 16. The photo's preview is made again.
  if (QVPreviewSvc* previews = QVPreviewSvc::sharedInstance()) previews->invalidatePreview(exploreKey());
  // Only a save that went through takes the destination.
  if (!saveInfo.flatten) {
    setDocPath(finalPath);
    fDirty = 0;
    fUntitled = false;
    ++saveCount;
  }
  return 0;
}

int HMDoc::createCompositeMaskForSave(HMLayer* layer, QVImageRef& outImage) {
  outImage = nullptr;
  QVLayerRef core = layer ? layer->GetLayerRef() : nullptr;
  QVImageRef layerImage = core ? QVLayerGetImage(core) : nullptr;
  if (!layerImage) return 0;
  HMMask* bug = layer->GetMaskWithType(kHMMaskTypeBug);
  QVImageRef bugImage = bug ? bug->getMaskImage() : nullptr;
  QVMaskRef layerMask = QVLayerGetLayerMask(core);
  QVImageRef maskImage = layerMask && QVMaskGetEnabled(layerMask) ? QVMaskGetImage(layerMask) : nullptr;
  // Without a bug mask the layer keeps its own mask as it is.
  if (!bugImage) return 0;
  const _QVRect bounds = QVImageGetBounds(layerImage);
  const int32_t depth = QVImageGetDepth(layerImage) == 16 ? 16 : 8;
  int err = QVImageCreateWithParams2(bounds, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceTiled, &outImage);
  if (err != 0) return err;
  const size_t pixels = size_t(bounds.width) * size_t(bounds.height);
  const int32_t bugDepth = QVImageGetDepth(bugImage);
  std::vector<uint8_t> bugBytes(pixels * size_t(bugDepth / 8), 0);
  const _QVRect bugBounds = QVImageGetBounds(bugImage);
  err = QVImageRead(bugImage, QVRectMake(bugBounds.x, bugBounds.y, bounds.width, bounds.height), 0, -1, bugBytes.data(), 0);
  std::vector<uint8_t> maskBytes;
  int32_t maskDepth = 8;
  _QVRect maskBounds{};
  if (err == 0 && maskImage) {
    maskDepth = QVImageGetDepth(maskImage);
    maskBounds = QVMaskGetBounds(layerMask);
    const _QVRect layerBounds = QVLayerGetBounds(core);
    const uint8_t fill = QVMaskGetDefaultColor(layerMask);
    maskBytes.assign(pixels * size_t(maskDepth / 8), fill);
    const _QVRect area = QVRectIntersect(maskBounds, layerBounds);
    const _QVRect imageBounds = QVImageGetBounds(maskImage);
    for (int32_t y = 0; err == 0 && y < area.height; ++y) {
      const size_t at = (size_t(area.y - layerBounds.y + y) * bounds.width + size_t(area.x - layerBounds.x)) *
                        size_t(maskDepth / 8);
      err = QVImageRead(maskImage,
                        QVRectMake(imageBounds.x + area.x - maskBounds.x, imageBounds.y + area.y - maskBounds.y + y,
                                   area.width, 1),
                        0, -1, maskBytes.data() + at, 0);
    }
  }
  std::vector<uint8_t> out(pixels * size_t(depth / 8));
  const uint32_t outMax = depth == 16 ? 65535 : 255;
  for (size_t i = 0; err == 0 && i < pixels; ++i) {
    auto load = [](const std::vector<uint8_t>& bytes, int32_t d, size_t index) -> double {
      if (d == 16) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + index * 2, 2);
        return v / 65535.0;
      }
      return bytes[index] / 255.0;
    };
    double value = load(bugBytes, bugDepth, i);
    if (!maskBytes.empty()) value *= load(maskBytes, maskDepth, i);
    const uint32_t sample = uint32_t(value * outMax + 0.5);
    if (depth == 16) {
      const uint16_t s = uint16_t(sample);
      std::memcpy(out.data() + i * 2, &s, 2);
    } else {
      out[i] = uint8_t(sample);
    }
  }
  if (err == 0) err = QVImageWrite(outImage, bounds, 0, -1, out.data(), 0);
  if (err != 0) {
    QVImageRelease(outImage);
    outImage = nullptr;
  }
  return err;
}
