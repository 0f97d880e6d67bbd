// The roads of one preview through the document framework's public readers.
#include "QVPreviewRender.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>
#include <sys/stat.h>

#include <QFile>
#include <QImage>

#include <algorithm>

#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatDesc.h"
#include "QVImageFormatOptions.h"
#include "QVPreviewPicture.h"
#include "QVPreviewRenderLarge.h"
#include "QVPreviewResize.h"
#include "QVPreviewRowFit.h"

namespace {

// A file URL of a path, or null.
CFURLRef PreviewRenderURL(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 CFIndex(bytes.size()), false);
}

struct PreviewRenderDoc {
  QVDocRef doc = nullptr;
  ~PreviewRenderDoc() {
    if (doc) QVDocRelease(doc);
  }
};

struct PreviewRenderOptions {
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  ~PreviewRenderOptions() { QVImageFormatOptionsRelease(options); }
};

// The image's long side.
int PreviewRenderLongSide(QVImageRef image) {
  return image ? std::max(QVImageGetWidth(image), QVImageGetHeight(image)) : 0;
}

// The smallest preview whose long side reaches the request, else the largest.
QVImageRef PreviewRenderChoose(QVDocRef doc, int wanted) {
  CFArrayRef previews = QVDocGetAllPreviews(doc);
  if (!previews) return nullptr;
  QVImageRef reaching = nullptr, largest = nullptr;
  for (CFIndex i = 0; i < CFArrayGetCount(previews); ++i) {
    auto image = static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(previews, i)));
    const int side = PreviewRenderLongSide(image);
    if (side >= wanted && (!reaching || side < PreviewRenderLongSide(reaching))) reaching = image;
    if (!largest || side > PreviewRenderLongSide(largest)) largest = image;
  }
  CFRelease(previews);
  return reaching ? reaching : largest;
}

// A picture over the decoded image's own rows that keeps the image (not its document) alive
// until its last copy goes; the rows are shared read-only, so a writer gets its own copy first.
void PreviewRenderReleaseRows(void* image) {
  QVImageUnlockBuffer(static_cast<QVImageRef>(image));
  QVImageRelease(static_cast<QVImageRef>(image));
}

QImage PreviewRenderOwnRows(QVImageRef image, const QImage& view) {
  QVImageRetain(image);
  QVImageLockBuffer(image);
  QImage picture(view.constBits(), view.width(), view.height(), view.bytesPerLine(), view.format(),
                 &PreviewRenderReleaseRows, image);
  if (picture.isNull()) PreviewRenderReleaseRows(image);
  return picture;
}

// The picture of image fitted to size and turned by orientation.
// Rows that are 8-bit RGB already (the JPEG roads) are fitted straight from the decoded image;
// other images are copied out first and the document read goes before the fit, so a worker
// holds the decoded image or the picture made of it, not both, while it fits the picture.
QVPreviewRenderResult PreviewRenderFinish(PreviewRenderDoc& read, QVImageRef image, QSize size, const char* road,
                                          uint32_t fullScale16 = 65535) {
  QVPreviewRenderResult result;
  result.road = QString::fromLatin1(road);
  const _QVRect bounds = QVImageGetBounds(image);
  const int64_t decodedBytes = int64_t(std::max(0, bounds.width)) * std::max(0, bounds.height) *
                               std::max(1, QVImageGetNumPlanes(image)) * std::max(1, QVImageGetPlaneBytes(image));
  QImage view;
  if (QVPreviewPicture::view(image, &view)) {
    result.error = QVPreviewResize::resizeAndOrient(view, size, 1, &result.picture);
    // A picture that needed no fitting is the decoded rows themselves, held past the document
    // (a whole-picture copy less); the working bytes count them once.
    const bool same = !result.error && result.picture.constBits() == view.constBits();
    if (same) result.picture = PreviewRenderOwnRows(image, view);
    view = QImage();
    QVImageUnlockBuffer(image);
    QVDocRelease(read.doc);
    read.doc = nullptr;
    if (!result.error && result.picture.isNull()) result.error = 1002;
    if (!result.error) result.workingBytes = decodedBytes + (same ? 0 : result.picture.sizeInBytes());
    if (!result.error) result.decodedSize = QSize(bounds.width, bounds.height);
    return result;
  }
  // The readers hand every picture over upright already (raw previews, JPEG, TIFF and the
  // raw decode alike): the turn is theirs, applied once; here the picture is only fitted, band
  // by band from the decoded image (no whole 8-bit copy beside it).
  QVPreviewRowFit fit(size, fullScale16);
  result.error = fit.fitImage(image);
  QVDocRelease(read.doc);
  read.doc = nullptr;
  if (!result.error) result.error = fit.finish(&result.picture);
  if (!result.error) result.workingBytes = decodedBytes + fit.workingBytes();
  if (!result.error) result.decodedSize = QSize(bounds.width, bounds.height);
  return result;
}

// The picture a reader's rows made as they were decoded (the document holds none of them).
QVPreviewRenderResult PreviewRenderStreamed(PreviewRenderDoc& read, QVPreviewRowFit& fit, const char* road) {
  QVPreviewRenderResult result;
  result.road = QString::fromLatin1(road);
  QVDocRelease(read.doc);
  read.doc = nullptr;
  result.error = fit.finish(&result.picture);
  if (!result.error) result.workingBytes = fit.workingBytes();
  if (!result.error) result.decodedSize = fit.sourceSize();
  return result;
}

}  // namespace

bool QVPreviewRender::isRaw(const QString& path) {
  CFURLRef url = PreviewRenderURL(path);
  if (!url) return false;
  const QVImageFormatType type = QVImageFormatGetTypeFromPath(url);
  CFRelease(url);
  return type == kQVImageFormatRaw || type == kQVImageFormatDNG;
}

int QVPreviewRender::checkFileKind(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return S_ISREG(info.st_mode) ? 0 : 1003;
}

QVPreviewRenderResult QVPreviewRender::renderEmbedded(const QString& path, QSize size, QVProgressRef progress) {
  QVPreviewRenderResult result;
  CFURLRef url = PreviewRenderURL(path);
  if (!url) {
    result.error = 1005;
    return result;
  }
  PreviewRenderDoc read;
  PreviewRenderOptions options;
  QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options.options, _QVSize{size.width(), size.height()});
  result.error = QVImageFormatGetPreviews2(url, options.options, progress, &read.doc);
  // None near the request: the small previews count too (some raws carry nothing else).
  if (result.error != 1007 && (result.error || !read.doc || !PreviewRenderChoose(read.doc, 1))) {
    if (read.doc) QVDocRelease(read.doc);
    read.doc = nullptr;
    QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewThumbnail);
    result.error = QVImageFormatGetPreviews2(url, options.options, progress, &read.doc);
  }
  CFRelease(url);
  if (result.error) return result;
  if (const int32_t damage = read.doc ? QVDocGetReadDamage(read.doc) : 0) {
    result.error = damage;
    return result;
  }
  QVImageRef image = read.doc ? PreviewRenderChoose(read.doc, std::max(size.width(), size.height())) : nullptr;
  if (!image) {
    result.error = 1026;
    return result;
  }
  return PreviewRenderFinish(read, image, size, "embedded");
}

QVPreviewRenderResult QVPreviewRender::render(const QString& path, QSize size, QVProgressRef progress) {
  QVPreviewRenderResult result;
  CFURLRef url = PreviewRenderURL(path);
  if (!url) {
    result.error = 1005;
    return result;
  }
  const QVImageFormatType type = QVImageFormatGetTypeFromPath(url);
  const bool raw = type == kQVImageFormatRaw || type == kQVImageFormatDNG;
  // A video has no image format of its own: its first frame comes as the preview the reader
  // extracts, like a JPEG's reduced decode.
  const bool video = type == kQVImageFormatUnknown;
  const bool reduced = raw || video || type == kQVImageFormatJPEG || type == kQVImageFormatHEIC;
  PreviewRenderDoc read;
  PreviewRenderOptions options;
  QVPreviewRowFit streamed(size);
  if (reduced) {
    // Raw files: their embedded previews, the JPEG one decoded at a reduced scale near the
    // request. JPEG and HEIC: the reduced decode of the file itself. Video: its first frame.
    // The decode goes into rows in memory (not the paged store): the reader writes its rows
    // straight into them and the fit reads them in place, or keeps them as the picture.
    QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewRequestedSize);
    QVImageFormatOptionsSetRequestedPreviewSize(options.options, _QVSize{size.width(), size.height()});
    QVImageFormatOptionsSetDataSourceType(options.options, kQVImageDataSourceMemory);
    result.error = QVImageFormatGetPreviews2(url, options.options, progress, &read.doc);
  } else {
    // The stored composite (a layered file's flattened image). A reader that streams (PNG,
    // TIFF) hands its rows to the fit as it decodes them: a large image is never held whole.
    QVImageFormatOptionsSetCompositeOnly(options.options, 1);
    QVImageFormatOptionsSetRowSink(options.options, &QVPreviewRowFit::takeBand, &streamed);
    result.error = QVImageFormatCreateDocFromFile(url, progress, options.options, &read.doc);
  }
  if (raw && !result.error && (!read.doc || !PreviewRenderChoose(read.doc, 1))) {
    // No preview near the request: the raw file's small previews count too (some carry
    // nothing else).
    if (read.doc) QVDocRelease(read.doc);
    read.doc = nullptr;
    QVImageFormatOptionsSetPreviewTypes(options.options, kQVPreviewThumbnail);
    result.error = QVImageFormatGetPreviews2(url, options.options, progress, &read.doc);
  }
  CFRelease(url);
  if (result.error) {
    // A raw file without an embedded preview still has its raw data.
    if (raw && result.error != 1007) return renderRawData(path, size, progress);
    return result;
  }
  if (!read.doc) {
    result.error = raw ? 0 : 1026;
    if (raw) return renderRawData(path, size, progress);
    return result;
  }
  // A file read only in part is an error, not a preview.
  if (const int32_t damage = QVDocGetReadDamage(read.doc)) {
    result.error = damage;
    return result;
  }
  if (streamed.used()) return PreviewRenderStreamed(read, streamed, "composite");
  QVImageRef image = nullptr;
  if (raw)
    image = PreviewRenderChoose(read.doc, std::max(size.width(), size.height()));
  else if (reduced)
    image = QVDocGetBestPreview(read.doc);
  if (!image) image = QVDocGetCompositeOrFirstLayerImage(read.doc);
  if (!image) {
    if (raw) return renderRawData(path, size, progress);
    result.error = 1026;
    return result;
  }
  result = PreviewRenderFinish(read, image, size, raw ? "embedded" : reduced ? "reduced-decode" : "composite");
  // The embedded preview fell short when its fitted picture reaches neither side of the box:
  // a picture fitted from a larger source always fills one side (the JPEG's reduced decode
  // still covers that fit), so only a source smaller than the request leaves both short.
  if (raw && !result.error)
    result.rawDecodeWouldBeBetter = result.picture.width() < size.width() && result.picture.height() < size.height();
  return result;
}

QVPreviewRenderResult QVPreviewRender::renderRawData(const QString& path, QSize size, QVProgressRef progress) {
  QVPreviewRenderResult result;
  // The raw engine's decode balanced as shot through the camera's matrix: the picture the develop
  // shows before any edit (a document reader hands a DNG's samples over camera-linear, which is
  // no picture to show). A raw the engine cannot read goes to the system decoder.
  QVPreviewLargeResult developed = QVPreviewRenderLarge::rawProxy(path, 1, progress, size);
  if (developed.error == 1007) {
    if (developed.doc) QVDocRelease(developed.doc);
    result.error = 1007;
    return result;
  }
  if (!developed.error && developed.doc) {
    PreviewRenderDoc read;
    read.doc = developed.doc;
    if (QVImageRef image = QVDocGetCompositeOrFirstLayerImage(read.doc))
      return PreviewRenderFinish(read, image, size, "raw-decode");
  } else if (developed.doc) {
    QVDocRelease(developed.doc);
  }
  CFURLRef url = PreviewRenderURL(path);
  if (!url) {
    result.error = 1005;
    return result;
  }
  PreviewRenderDoc read;
  PreviewRenderOptions options;
  QVImageFormatOptionsSetCompositeOnly(options.options, 1);
  // The system decoder develops the mosaic; its samples run to 32768.
  QVImageFormatOptionsSetImplementation(options.options, kQVImageFormatImplementationSystem);
  result.error = QVImageFormatCreateDocFromFile(url, progress, options.options, &read.doc);
  CFRelease(url);
  if (result.error) return result;
  QVImageRef image = read.doc ? QVDocGetCompositeOrFirstLayerImage(read.doc) : nullptr;
  if (!image) {
    result.error = 1026;
    return result;
  }
  return PreviewRenderFinish(read, image, size, "raw-decode", 32768);
}
