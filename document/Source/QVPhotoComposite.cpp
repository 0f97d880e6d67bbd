// The layered photo document's scaled rectangles and images and its JPEG composite.
#include "QVPhotoComposite.h"

#include "CImageDoc.h"
#include "CImageFormatOptions.h"
#include "CImageLayer.h"
#include "QVImageFormatCalls.h"
#include "QVLog.h"

// Scales rectangles and images for the layered document and encodes its half-size JPEG.
// QVPhotoCreateScaledImage takes its target bounds from the rectangle function here and blits into
// a new image of that size. QVPhotoCreateCompositeJPEG halves the composite through the image
// library's own scaling, then wraps the result in a temporary one-layer document for the JPEG
// writer.
_QVRect QVPhotoCreateScaledREven(_QVRect rect, float scale) {
  _QVRect scaled = QVImageCreateScaledR(rect, scale);
  // A width of 10 scaled to 5 becomes 4, while 11 scaled to 5 stays 5; the lower limit of 2 keeps
  // a width of 1 from becoming 0.
  if ((scaled.width & 1) && scaled.width >= 2 && (rect.width & 1) == 0) --scaled.width;
  if ((scaled.height & 1) && scaled.height >= 2 && (rect.height & 1) == 0) --scaled.height;
  return scaled;
}

int QVPhotoCreateScaledImage(QVImageRef image, int32_t threadCount, QVBlitMode mode, QVImageRef* outImage,
                             float scale) {
  *outImage = nullptr;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(image, &params)) return err;
  const _QVRect source = params.bounds;
  params.bounds = QVPhotoCreateScaledREven(source, scale);
  // The caller releases the output in the same way whether it is a new image or the source
  // retained.
  if (QVRectEqual(params.bounds, source)) {
    *outImage = QVImageRetain(image);
    return 0;
  }
  QVImageRef scaled = nullptr;
  if (int err = QVImageCreateWithParams3(&params, &scaled)) return err;
  if (int err = QVImageBlit3(image, source, scaled, params.bounds, threadCount, mode, nullptr)) {
    QVImageRelease(scaled);
    return err;
  }
  *outImage = scaled;
  return 0;
}

int QVPhotoCreateCompositeJPEG(const CImageDoc* doc, QVImageRef composite, int32_t threadCount, CFDataRef* outJPEG) {
  *outJPEG = nullptr;
  QVImageRef half = nullptr;
  if (int err = QVImageCreateScaledImage2(composite, threadCount, kQVBlitModeAffine, &half, 0.5f)) return err;
  struct Held {
    QVImageRef image;
    ~Held() { QVImageRelease(image); }
  } held{half};

  const _QVRect bounds = QVImageGetBounds(half);
  QVRef<CImageDoc> jpegDoc(new CImageDoc);
  jpegDoc->SetImageBounds(bounds);
  // Colour type and depth come from the source document, the plane count from the scaled image
  // itself.
  jpegDoc->SetImageMode(doc->GetColorSpaceType(), doc->GetDepth());
  jpegDoc->fPlanes = QVImageGetNumPlanes(half);
  jpegDoc->fDensityUnit = doc->fDensityUnit;
  jpegDoc->fDensityX = doc->fDensityX;
  jpegDoc->fDensityY = doc->fDensityY;
  CImageLayer* layer = jpegDoc->AddLayer(CFSTR("Layer"), bounds, true, QVImageGetTransparency(half) ? 1 : 0, 0, -1);
  if (!layer) return kQVResultNotCreated;
  layer->SetImage(half);

  QVRef<CImageFormatOptions> options(new CImageFormatOptions);
  options->fNoMetaData = 1;
  options->fJpegQuality = kQVPhotoCompositeQuality;
  return ImageFormatSaveDocToData(jpegDoc.get(), kQVImageFormatJPEG, options.get(), outJPEG);
}
