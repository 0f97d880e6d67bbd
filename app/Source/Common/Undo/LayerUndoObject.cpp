// A snapshot of one layer of a document.
#include "LayerUndoObject.h"

#include <CoreFoundation/CFNumber.h>

namespace {

// Keeps one layer's images and mask data alive by reference counting. Masks sit in a dictionary
// whose value callbacks retain and release images, so adding, replacing or removing an entry
// balances itself. The layer image and the models dictionary are plain members, counted by hand in
// their setters and the destructor.
const void* LayerUndoObjectRetainImage(CFAllocatorRef, const void* value) {
  return QVImageRetain(static_cast<QVImageRef>(const_cast<void*>(value)));
}

void LayerUndoObjectReleaseImage(CFAllocatorRef, const void* value) {
  QVImageRelease(static_cast<QVImageRef>(const_cast<void*>(value)));
}

// With no equality callback, values compare by pointer.
const CFDictionaryValueCallBacks kLayerUndoObjectImageCallbacks = {0, LayerUndoObjectRetainImage,
                                                                   LayerUndoObjectReleaseImage, nullptr, nullptr};

// The caller must release the key. CFNumbers compare by value, so a fresh key finds an entry
// stored under an earlier one.
CFNumberRef LayerUndoObjectKey(HMMaskType type) {
  const int32_t value = type;
  return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
}

}  // namespace

LayerUndoObject::LayerUndoObject(int layerIndex, KTZDoc* doc)
    : fDoc(doc),
      fLayerIndex(layerIndex),
      fMaskImages(CFDictionaryCreateMutable(kCFAllocatorDefault, 10, &kCFTypeDictionaryKeyCallBacks,
                                            &kLayerUndoObjectImageCallbacks)) {}

LayerUndoObject::~LayerUndoObject() {
  if (fImage) QVImageRelease(fImage);
  if (fMaskImages) CFRelease(fMaskImages);
  if (fMaskBugModels) CFRelease(fMaskBugModels);
}

// Retaining first keeps an image alive when it is set again over itself.
void LayerUndoObject::SetImage(QVImageRef image) {
  if (image) QVImageRetain(image);
  if (fImage) QVImageRelease(fImage);
  fImage = image;
}

QVImageRef LayerUndoObject::GetMaskImageWithType(HMMaskType type) const {
  CFNumberRef key = LayerUndoObjectKey(type);
  auto image = static_cast<QVImageRef>(const_cast<void*>(CFDictionaryGetValue(fMaskImages, key)));
  CFRelease(key);
  return image;
}

void LayerUndoObject::SetMaskImageWithType(QVImageRef image, HMMaskType type) {
  CFNumberRef key = LayerUndoObjectKey(type);
  if (image) {
    CFDictionarySetValue(fMaskImages, key, image);
  } else {
    CFDictionaryRemoveValue(fMaskImages, key);
  }
  CFRelease(key);
}

void LayerUndoObject::SetMaskBugModelsDict(CFDictionaryRef dict) {
  if (dict) CFRetain(dict);
  if (fMaskBugModels) CFRelease(fMaskBugModels);
  fMaskBugModels = dict;
}
