// The photo builder's raw reference image: the camera's own rendering of a raw photo, handed to
// the format options for the raw reader to match its rendering to.
#include <QFileInfo>

#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtPathUtils.h"
#include "QVQtPhotoBuilder.h"

namespace {
// The file's embedded preview that serves the box (decoded at the smallest scale that does),
// turned by the orientation (one reference for the caller); 1026 when the file has none.
int ReadEmbeddedPreview(CFURLRef url, QVMetaDataOrientation orientation, QVProgressRef progress, QVImageRef* out) {
  *out = nullptr;
  QVImageFormatOptionsRef read = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(read, kQVPreviewRequestedSize | kQVPreviewNoSidecar);
  QVImageFormatOptionsSetRequestedPreviewSize(
      read, _QVSize{QVQtPhotoBuilder::kRawRefImageSize, QVQtPhotoBuilder::kRawRefImageSize});
  QVImageFormatOptionsSetOrientation(read, orientation);
  QVDocRef doc = nullptr;
  int err = QVImageFormatGetPreviews2(url, read, progress, &doc);
  QVImageFormatOptionsRelease(read);
  QVImageRef best = (err == 0 && doc) ? QVDocGetBestPreview(doc) : nullptr;
  if (best) *out = QVImageRetain(best);
  if (doc) QVDocRelease(doc);
  if (err == 0 && !best) err = 1026;
  QV_LOG_EVENT(err);
  return err;
}
}  // namespace

int QVQtPhotoBuilder::loadRawRefImage(CFURLRef url, const QVExploreKey& key, QVImageFormatOptionsRef options,
                                      QVMetaDataOrientation orientation, QVProgressRef progress,
                                      const CachedImageLoader& loader) {
  if (!url || !options || (orientation != 0 && !QVMetaDataCheckOrientationValid(orientation))) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QVQtPath path(QVQtPathUtils::pathFromURL(url));
  if (!QFileInfo(path.path()).isFile()) {
    QV_LOG_EVENT(1059);
    return 1059;
  }
  // Only a camera's raw file comes with a rendering of the camera's own to match.
  if (!path.isRawPhoto()) return 0;

  QVImageRef reference = nullptr;
  // The browse caches hold photos as their files show them, so they serve only that orientation;
  // a cache that fails leaves the file to serve.
  if (loader && key.isValid() && orientation == 0) {
    const int err = loader(key, kRawRefImageSize, kRawRefImageSize, reference);
    if (err == 1007) {
      if (reference) QVImageRelease(reference);
      return err;
    }
    if (err != 0) {
      QV_LOG_EVENT(err);
      if (reference) QVImageRelease(reference);
      reference = nullptr;
    }
  }
  if (!reference) {
    if (int err = ReadEmbeddedPreview(url, orientation, progress, &reference)) return err;
  }
  if (QVImageGetWidth(reference) > kRawRefImageSize || QVImageGetHeight(reference) > kRawRefImageSize) {
    QVImageRef fitted = nullptr;
    const int err = QVImageFormatCreateThumbnailFromImage(reference, kRawRefImageSize, kRawRefImageSize, &fitted);
    QVImageRelease(reference);
    if (err != 0) {
      if (fitted) QVImageRelease(fitted);
      QV_LOG_EVENT(err);
      return err;
    }
    reference = fitted;
  }
  QVImageFormatOptionsSetRefImage(options, reference);  // the options take their own reference
  QVImageRelease(reference);
  return 0;
}
