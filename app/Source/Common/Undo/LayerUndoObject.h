// A snapshot of one layer of a document, taken by index: the index and document, the layer's
// orientation, copies of its brush mask images by kind, room for a layer image and the
// gradient masks' models.
#pragma once

#include <CoreFoundation/CFDictionary.h>

#include "CBaseCore.h"
#include "HMMaskType.h"
#include "QVCoreTypes.h"
#include "QVGeometry.h"
#include "QVImage.h"

class KTZDoc;

class LayerUndoObject : public CBaseCore {
 public:
  // The document is not retained.
  LayerUndoObject(int layerIndex, KTZDoc* doc);
  ~LayerUndoObject() override;

  KTZDoc* document() const { return fDoc; }
  int layerIndex() const { return fLayerIndex; }
  const QVOrientation& orientation() const { return fOrientation; }
  void setOrientation(const QVOrientation& orientation) { fOrientation = orientation; }

  // Borrowed; the setter retains the new image, then releases the old one.
  QVImageRef GetImage() const { return fImage; }
  void SetImage(QVImageRef image);
  // Borrowed or null; the setter replaces the entry (a null image removes it).
  QVImageRef GetMaskImageWithType(HMMaskType type) const;
  void SetMaskImageWithType(QVImageRef image, HMMaskType type);
  int maskImageCount() const { return static_cast<int>(CFDictionaryGetCount(fMaskImages)); }
  // Borrowed; the setter retains the new dictionary, then releases the old one (null allowed).
  CFDictionaryRef GetMaskBugModelsDict() const { return fMaskBugModels; }
  void SetMaskBugModelsDict(CFDictionaryRef dict);

 private:
  KTZDoc* fDoc;
  int fLayerIndex;
  QVOrientation fOrientation = QVOrientationIdentity();
  QVImageRef fImage = nullptr;
  CFMutableDictionaryRef fMaskImages;
  CFDictionaryRef fMaskBugModels = nullptr;
};
