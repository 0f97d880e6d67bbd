// The layered document at reduced resolutions: a core document of chosen layers at a mip level,
// layer bounds at a level, the canvas, and the photo's lens data.
#include <cmath>

#include "HMDoc.h"
#include "HMLayer.h"
#include "HMLayersLog.h"
#include "HMMask.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVImageDataSource.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVMetaData.h"
#include "QVPreviewMask.h"
#include "QVUtilsValues.h"

namespace {

// Builds a smaller core document from chosen layers and answers questions about layer bounds, the
// canvas and the lens. createDocAtMipLevel takes each layer's image at the level, lets
// HMDocMipLayerMask combine its masks and adds a background last unless the flags forbid it. Its
// failures go through HMDocMipFail, which logs under this text. Core objects are reference counted
// by hand, so each way out has to release what was created up to there. lensData reads the
// metadata and refines the names with lookups.
constexpr const char* kHMDocMipTrace = "HMDoc::createDocAtMipLevel() ";

// The mask's image at the level (borrowed), none without the mask.
int HMDocMipMaskImage(HMMask* mask, int32_t mip, QVImageRef& image) {
  // A null image with result 0 means there is no mask, so callers have to test the pointer as well
  // as the code.
  image = nullptr;
  if (!mask || !mask->getDataSource()) return 0;
  return mask->getDataSource()->GetImageAtLevel(mip, kQVDatasourceFlagNone, image);
}

// The mask a reduced layer gets: the bug mask with the brush mask merged in, else the brush
// mask (made normal when a trimask), else the bug mask; one reference, or none.
int HMDocMipLayerMask(HMLayer* layer, int32_t mip, QVImageRef& out) {
  // On success the caller owns one reference in out, or gets null when the layer has neither mask.
  out = nullptr;
  HMMask* brushMask = layer->GetMaskWithType(kHMMaskTypeBrush);
  QVImageRef brush = nullptr, bug = nullptr;
  int err = HMDocMipMaskImage(brushMask, mip, brush);
  if (err == 0) err = HMDocMipMaskImage(layer->GetMaskWithType(kHMMaskTypeBug), mip, bug);
  if (err != 0) return err;
  if (bug && brush) {
    // Both mask images are borrowed, and the merge writes into its target, so it works on a copy;
    // merging in place would alter the layer's own mask.
    err = QVImageCreateCopy(bug, &out);
    if (err == 0) err = QVPreviewMaskMergeMaskImages(out, brush, out);
  } else if (brush && brushMask->isTrimask()) {
    err = QVImageCreateCopy(brush, &out);
    if (err == 0) err = QVPreviewMaskConvertTrimaskMaskImageToNormal(out, out);
  } else if (brush || bug) {
    out = brush ? brush : bug;
    // The borrowed image is handed on as it is, so it needs a reference to match the copies made
    // in the other branches.
    QVImageRetain(out);
  }
  // A merge or conversion that fails after the copy would leave a half-made mask behind; it is
  // dropped, so an error never comes with a reference.
  if (err != 0 && out) {
    QVImageRelease(out);
    out = nullptr;
  }
  return err;
}

// Releases the unfinished document, logs and passes the code back, so that a caller can clean up
// and return in one statement.
int HMDocMipFail(QVDocRef partial, int code) {
  if (partial) QVDocRelease(partial);
  HM_LAYERS_FAIL(code, kHMDocMipTrace);
  return code;
}

}  // namespace

// The caller owns outDoc on success; it is assigned at the very end, so on each failure it stays
// null.
int HMDoc::createDocAtMipLevel(const QList<int>& ids, int32_t mip, KTZCreateImageForLayersFlags flags,
                               QVDocRef& outDoc) {
  outDoc = nullptr;
  if (!fNativeDoc) return HMDocMipFail(nullptr, 1026);
  // The levels run from 0 to kLevelCount - 1.
  if (mip < 0 || mip >= QVImageDataSource::kLevelCount) return HMDocMipFail(nullptr, 1005);
  // All IDs are checked before anything is created, which is why the loop further down can use
  // layerWithID without a null test.
  for (int id : ids)
    if (!layerWithID(id)) return HMDocMipFail(nullptr, -1);  // callers pass their document's layers only

  const int32_t depth = QVDocGetDepth(fNativeDoc);
  const int32_t space = QVDocGetColorSpaceType(fNativeDoc);
  const _QVRect bounds = QVDocGetBounds(fNativeDoc);
  const float m = QVUtilsLevelToMag(mip);
  // The casts cut off fractions: with m at 0.25, a width of 4001 gives 1000.25 and becomes 1000.
  const _QVRect scaled = QVRectMake(static_cast<int32_t>(static_cast<float>(bounds.x) * m),
                                    static_cast<int32_t>(static_cast<float>(bounds.y) * m),
                                    static_cast<int32_t>(static_cast<float>(bounds.width) * m),
                                    static_cast<int32_t>(static_cast<float>(bounds.height) * m));
  QVDocRef doc = QVDocCreateWithParams(scaled, space, depth, 4, QVDocGetDensityUnit(fNativeDoc),
                                       QVDocGetDensityX(fNativeDoc), QVDocGetDensityY(fNativeDoc));
  if (!doc) return HMDocMipFail(nullptr, 1002);
  QVDocSetColorProfile(doc, QVDocGetColorProfile(fNativeDoc));
  QVDocSetMetaData(doc, QVDocGetMetaData(fNativeDoc));

  for (int id : ids) {
    HMLayer* layer = layerWithID(id);
    QVImageRef image = nullptr;
    int err = layer->GetImageForMipLevel(mip, kQVDatasourceFlagNone, image);
    // A missing image without an error counts as a failure, since the code below reads its size
    // and depth.
    if (err == 0 && !image) err = 1002;
    if (err != 0) return HMDocMipFail(doc, err);
    const _QVRect layerBounds = QVLayerGetBounds(layer->GetLayerRef());
    // The origin is scaled from the layer, but the size comes from the image, so the rectangle
    // fits the pixels whatever rounding the level used.
    const _QVRect rect = QVRectMake(static_cast<int32_t>(static_cast<float>(layerBounds.x) * m),
                                    static_cast<int32_t>(static_cast<float>(layerBounds.y) * m), QVImageGetWidth(image),
                                    QVImageGetHeight(image));
    QVLayerRef core = QVLayerCreateWithParams(CFSTR(""), QVImageGetColorSpaceType(image), QVImageGetDepth(image), rect,
                                              QVImageGetTransparency(image) != 0 ? 1 : 0, 0);
    if (!core) return HMDocMipFail(doc, 1002);
    QVLayerSetImage(core, image);
    const int opacity = layer->getLayerOpacity();
    // Turns percent into 0 to 255, rounded: 100 gives 255, and 25 gives 63.75 + 0.5, cut to 64.
    QVLayerSetOpacity(core, static_cast<int32_t>(static_cast<float>(opacity) * 2.55f + 0.5f));
    QVLayerSetBlend(core, layer->GetBlendMode());
    QVLayerSetVisible(core, layer->GetVisible() ? 1 : 0);

    QVImageRef mask = nullptr;
    err = HMDocMipLayerMask(layer, mip, mask);
    if (err == 0 && mask) {
      if (!QVLayerGetLayerMask(core)) err = QVLayerCreateLayerMask(core);
      QVMaskRef coreMask = QVLayerGetLayerMask(core);
      if (err == 0 && coreMask) {
        QVMaskSetImage(coreMask, mask);
        // The mask's bounds come from its reduced image, not from the layer's full-size mask.
        QVMaskSetBounds(coreMask, QVImageGetBounds(mask));
      }
    }
    // Released before err is examined, so the failure path below has only the layer and the
    // document left to free.
    if (mask) QVImageRelease(mask);
    if (err != 0) {
      QVLayerRelease(core);
      return HMDocMipFail(doc, err);
    }
    QVDocAddLayer(doc, core, -1, 0);
    QVLayerRelease(core);
  }

  // The no-background flag wins over the transparent one; with neither set, the background is a
  // checkerboard over the whole scaled canvas.
  if (!(flags & kKTZCreateImageNoBackground)) {
    QVLayerRef background = QVLayerCreateWithParams(CFSTR(""), space, depth, scaled, 1, 0);
    if (!background) return HMDocMipFail(doc, 1002);
    int err = QVLayerCreateImage(background);
    QVImageRef image = QVLayerGetImage(background);
    if (err == 0 && !image) err = 1002;
    if (err == 0)
      err = (flags & kKTZCreateImageTransparentBackground) ? QVImageFillTransparent(image)
                                                           : QVImageFillCheckerboard(image, 5, 0.8f, 0.8f, 0.8f);
    if (err != 0) {
      QVLayerRelease(background);
      return HMDocMipFail(doc, err);
    }
    QVDocAddLayer(doc, background, -1, 0);
    QVLayerRelease(background);
  }
  outDoc = doc;
  return 0;
}

_QVRect HMDoc::layerBounds(int id) const { return layerBoundsAtMip(id, 0); }

// Rounds where createDocAtMipLevel cuts off, so the two can differ by a pixel. With m at 0.5, an x
// of -3 gives -2 and a width of 101 gives 51. An unknown ID gives an empty rectangle.
_QVRect HMDoc::layerBoundsAtMip(int id, int32_t mip) const {
  HMLayer* layer = layerWithID(id);
  if (!layer) return QVRectMake(0, 0, 0, 0);
  const _QVRect bounds = QVLayerGetBounds(layer->GetLayerRef());
  const float m = QVUtilsLevelToMag(mip);
  return QVRectMake(static_cast<int32_t>(std::lround(static_cast<float>(bounds.x) * m)),
                    static_cast<int32_t>(std::lround(static_cast<float>(bounds.y) * m)),
                    static_cast<int32_t>(static_cast<float>(bounds.width) * m + 0.5f),
                    static_cast<int32_t>(static_cast<float>(bounds.height) * m + 0.5f));
}

_QVRect HMDoc::canvasRect() const {
  const _QVSize size = GetCanvasSize();
  return QVRectMake(0, 0, size.width, size.height);
}

// Fields the metadata lacks keep the values the caller put in. Without metadata the result is 1026
// and nothing is touched.
int HMDoc::lensData(KTZLensData& data) {
  QVMetaDataRef meta = fNativeDoc ? QVDocGetMetaData(fNativeDoc) : nullptr;
  if (!meta) return 1026;
  // Takes over the copy's reference and releases it; a null copy leaves the field alone and
  // returns false.
  auto take = [](CFStringRef copy, QVString& field) {
    if (!copy) return false;
    field = QVString(copy);
    CFRelease(copy);
    return true;
  };
  const bool hasMake = take(QVMetaDataGetMakeCopy(meta), data.cameraMake);
  const bool hasModel = take(QVMetaDataGetModelCopy(meta), data.cameraModel);
  const bool hasLensMake = take(QVMetaDataGetLensMakeCopy(meta), data.lensMake);
  const bool hasLensModel = take(QVMetaDataGetLensModelCopy(meta), data.lensModel);

  int status = 0;
  // A lookup needs a complete pair: a camera make without its model does not count, but a full
  // lens pair alone is enough.
  if ((hasMake && hasModel) || (hasLensMake && hasLensModel)) {
    // The lens-match query starts from the metadata's names.
    QVString queryMake = data.cameraMake, queryModel = data.cameraModel;
    QVString queryLensMake = data.lensMake, queryLensModel = data.lensModel;
    if (hasMake && hasModel) {
      CFStringRef make = nullptr, model = nullptr;
      bool found = false;
      const int err = QVMetaDataCorrectCameraModel(data.cameraMake.toCFString(), data.cameraModel.toCFString(), &make,
                                                   &model, &found);
      if (err != 0) {
        if (err != 1007) HM_LAYERS_FAIL(err, "HMDoc::lensData() ");
        // A failed correction returns here, before aperture and focal lengths are filled, unlike a
        // failed lens match.
        return err;
      }
      // Unlike the lens model below, the corrected camera names go into both the answer and the
      // query.
      if (found && make) data.cameraMake = queryMake = QVString(make);
      if (found && model) data.cameraModel = queryModel = QVString(model);
      // Released whether or not a match was found, since found only decides if the names are used.
      if (make) CFRelease(make);
      if (model) CFRelease(model);
    }
    if (hasLensMake && hasLensModel) {
      CFStringRef model = nullptr;
      bool found = false;
      const int err =
          QVMetaDataCorrectLensModel(data.lensMake.toCFString(), data.lensModel.toCFString(), &model, &found);
      if (err != 0) {
        if (err != 1007) HM_LAYERS_FAIL(err, "HMDoc::lensData() ");
        return err;
      }
      // The corrected model goes only into the query.
      if (found && model) queryLensModel = QVString(model);
      if (model) CFRelease(model);
    }
    float scale = 0.0f;
    // Without a scale factor the query is still made, with 0.
    if (!QVMetaDataGet35mmScaleFactor(meta, &scale)) scale = 0.0f;
    CFStringRef lens = nullptr;
    status = QVImageFormatGetLensMatch(queryMake.toCFString(), queryModel.toCFString(), queryLensMake.toCFString(),
                                       queryLensModel.toCFString(), scale, &lens);
    // A failed match is the answer, but the other fields are still filled.
    if (status != 0 && status != 1007) HM_LAYERS_FAIL(status, "HMDoc::lensData() ");
    // A returned lens name replaces the metadata's lens model, whatever the status.
    if (lens) {
      data.lensModel = QVString(lens);
      CFRelease(lens);
    }
  }

  float aperture = 0.0f;
  if (QVMetaDataGetAperture(meta, &aperture)) data.aperture = aperture;
  QVRational focal = {0, 0};
  // A zero denominator leaves the focal length as it was and keeps the division from failing.
  if (QVMetaDataGetFocalLength(meta, &focal) && focal.denominator != 0)
    data.focalLength = static_cast<float>(focal.numerator / focal.denominator);
  float focal35 = 0.0f;
  if (QVMetaDataGet35mmFocalLengthEquivalent(meta, &focal35)) data.focalLength35mm = focal35;
  return status;
}

bool HMDoc::lensCorrectionBurned() const { return fNativeDoc && QVDocGetLensCorrectionBurned(fNativeDoc); }

// Ignored without a core document, for which the getter above answers false.
void HMDoc::setLensCorrectionBurned(bool burned) {
  if (fNativeDoc) QVDocSetLensCorrectionBurned(fNativeDoc, burned);
}
