// Answers about a whole document (uncompressed size, previews, the layered-photo test), new
// empty layers and the image dumps.
#include <string>

#include "DocOps.h"
#include "QVLog.h"

// Answers questions about a document, picks its best picture, adds transparent layers and dumps
// images. The size is an estimate in bytes summed over layers, composite, profile data and
// thumbnail, with computed or fixed amounts where composite or thumbnail is missing.
// DocGetBestPreview builds on DocGetQVPhoto and DocGetCompositeOrFirstLayerImage. The images
// returned carry no added reference, so callers must not release them.
int64_t DocGetUncompressedSize(const CImageDoc* doc) {
  int64_t size = 0;
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i)
    size += doc->GetLayerAtIndex(i)->GetUncompressedSize();
  if (QVImageRef composite = doc->GetCompositeImage())
    size += int64_t(QVImageGetRowBytes(composite)) * QVImageGetHeight(composite);
  else
    size += int64_t(doc->fPlaneBytes) * doc->GetWidth() * doc->GetNumPlanes() * doc->GetHeight();
  if (doc->GetColorProfile())
    if (CFDataRef data = QVColorProfileGetData(doc->GetColorProfile())) size += CFDataGetLength(data);
  // A missing thumbnail still counts, as 160 * 120 * 3 = 57600 bytes.
  if (QVImageRef thumbnail = doc->GetThumbnail())
    size += int64_t(QVImageGetRowBytes(thumbnail)) * QVImageGetHeight(thumbnail);
  else
    size += 160 * 120 * 3;
  return size;
}

QVImageRef DocGetCompositeOrFirstLayerImage(const CImageDoc* doc) {
  if (QVImageRef composite = doc->GetCompositeImage()) return composite;
  CImageLayer* first = doc->GetLayerAtIndex(0);
  return first ? first->GetImage() : nullptr;
}

bool DocGetQVPhoto(const CImageDoc* doc) {
  CImageLayer* first = doc->GetLayerAtIndex(0);
  return first && (first->GetLinearImageInfo() || doc->fScaledProxy);
}

QVImageRef DocGetBestPreview(const CImageDoc* doc) {
  QVImageRef best = nullptr;
  if (DocGetQVPhoto(doc)) {
    // Not null here, since DocGetQVPhoto is true only with a first layer.
    CImageLayer* first = doc->GetLayerAtIndex(0);
    best = doc->GetCompositeImage();
    // A first layer with linear image info is not offered as a preview; the search goes on to the
    // stored previews, largest first.
    if (!best && !first->GetLinearImageInfo()) best = first->GetImage();
  } else {
    best = DocGetCompositeOrFirstLayerImage(doc);
  }
  if (!best) best = doc->GetFullSizePreview();
  if (!best) best = doc->GetIntermediatePreview();
  if (!best) best = doc->GetThumbnail();
  return best;
}

int DocCreateNewLayer(CImageDoc* doc, CFStringRef name, CImageLayer** outLayer) {
  *outLayer = nullptr;
  CImageLayer* target = doc->GetTargetLayer();
  // The target's index is the insertion position; -1 means there is no target.
  CFIndex index = target ? doc->GetIndexOfLayer(target) : -1;
  CImageLayer* layer = doc->AddLayer(name, doc->fBounds, false, 1, 0, index);
  int err = layer->CreateImage();
  if (err == 0) err = QVImageFillTransparent(layer->GetImage());
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The layer becomes the target only once its pixels exist and are cleared.
  doc->SetTargetLayer(layer);
  *outLayer = layer;
  return 0;
}

void DocDumpImages(const CImageDoc* doc, CFStringRef folderPath) {
  if (QVImageRef composite = doc->GetCompositeImage())
    QVImageDumpPath(composite, CFSTR("QVDoc Composite Image"), folderPath);
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    QVImageRef image = doc->GetLayerAtIndex(i)->GetImage();
    if (!image) continue;
    // Numbered by layer index, so a skipped layer leaves a gap in the names.
    CFStringRef name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("QVDoc Layer Image %d"), int(i));
    if (name) {
      QVImageDumpPath(image, name, folderPath);
      CFRelease(name);
    }
  }
}
