// Converting every layer (and its mip-map levels) and the composite of a document from the
// document's profile to another one.
#include "DocOps.h"
#include "MetaData.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace {

// Moves a document to another colour profile by rewriting its pixels in place.
// DocConvertColorProfileName looks the profile up by name and hands it to DocConvertColorProfile,
// which opens a progress stage sized by ImageCount and lets ConvertImages feed the images to one
// Converter. The Converter borrows both profiles without a reference, so the document's old
// profile has to stay attached until the last image is done.
int32_t ImageCount(const CImageDoc* doc) {
  int32_t count = doc->GetCompositeImage() ? 1 : 0;
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CFIndex mips = CFArrayGetCount(doc->GetLayerAtIndex(i)->GetMips());
    count += mips > 0 ? int32_t(mips) : 1;
  }
  return count;
}

// Compares pointers, not pixels. Conversion works in place, so a composite that is also a layer's
// image would otherwise go through the profile change twice.
bool IsLayerImage(const CImageDoc* doc, QVImageRef image) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i)
    if (doc->GetLayerAtIndex(i)->GetImage() == image) return true;
  return false;
}

// Converts the images in place, one progress step each; the first failure stops.
class Converter {
 public:
  Converter(QVColorProfileRef from, QVColorProfileRef to, int32_t threads, QVProgressRef progress)
      : fFrom(from), fTo(to), fThreads(threads), fProgress(progress) {}
  int Convert(QVImageRef image) {
    if (!image) return 0;
    int err = QVColorProfileConvertProfile2(fFrom, fTo, image, image, QVImageGetBounds(image), fThreads, 0);
    // A nonzero answer from the progress call becomes the error, so it stops the run just as a
    // failed conversion does.
    if (err == 0 && fProgress) err = QVProgressDoProgressUpdateStage(fProgress, ++fDone);
    return err;
  }

 private:
  QVColorProfileRef fFrom, fTo;
  int32_t fThreads;
  QVProgressRef fProgress;
  int32_t fDone = 0;
};

int ConvertImages(CImageDoc* doc, QVColorProfileRef target, int32_t threads, QVProgressRef progress) {
  Converter converter(doc->GetColorProfile(), target, threads, progress);
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    CFArrayRef mips = layer->GetMips();
    int err = 0;
    // A layer with mip levels has those levels converted; its own image is converted directly only
    // when the level list is empty.
    if (CFArrayGetCount(mips) == 0) err = converter.Convert(layer->GetImage());
    for (CFIndex m = 0; err == 0 && m < CFArrayGetCount(mips); ++m)
      err = converter.Convert(static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(mips, m))));
    if (err) return err;
  }
  QVImageRef composite = doc->GetCompositeImage();
  return composite && !IsLayerImage(doc, composite) ? converter.Convert(composite) : 0;
}

}  // namespace

int DocConvertColorProfile(CImageDoc* doc, QVColorProfileRef target, int32_t threads, QVProgressRef progress) {
  if (progress) QVProgressDoProgressBeginStage(progress, 0, QVLocaleGetString(CFSTR("Color Profile")), ImageCount(doc));
  int err = 0;
  // With either profile missing no pixel changes, and the target is simply attached below.
  if (doc->GetColorProfile() && target) err = ConvertImages(doc, target, threads, progress);
  if (err == 0) doc->SetColorProfile(target);
  QV_LOG_EVENT(err);
  if (progress) QVProgressDoProgressEndStage(progress);
  return err;
}

int DocConvertColorProfileName(CImageDoc* doc, CFStringRef name, int32_t threads, QVProgressRef progress) {
  QVColorProfileRef profile = nullptr;
  int err = QVColorProfileCreateWithName(name, &profile);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  // A lookup that succeeds but yields no profile counts as a failure.
  if (!profile) return kQVResultFailed;
  err = DocConvertColorProfile(doc, profile, threads, progress);
  doc->SetColorProfile(profile);
  if (MetaData* meta = doc->GetMetaData())
    QVMetaDataSetColorSpace(reinterpret_cast<QVMetaDataRef>(meta), int32_t(QVColorProfileGetStandard(profile)));
  QVColorProfileRelease(profile);
  return err;
}
