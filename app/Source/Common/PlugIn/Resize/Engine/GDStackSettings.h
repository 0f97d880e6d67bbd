// The resize settings archive of a photo: XML property-list data of one dictionary (a layer's,
// or a document's whose first layer counts), read bounded, checked and written.
#pragma once

#include <functional>

#include <CoreFoundation/CoreFoundation.h>

#include <QStringList>

#include "IQVCoreStackCreateArchiveDelegate.h"
#include "QVGeometry.h"

class GDBundleDocumentSize;

// Also the delegate of a preset archive of a layer (GDStackCtrlr::createPresetArchive): it
// writes every node whatever the flags, which the callers that merge, filter or show settings
// read.
class GDStackCtrlr;

class GDStackSettings : public IQVCoreStackCreateArchiveDelegate {
 public:
  bool shouldCreateInfo(const QVCoreStackNode* node) const override {
    (void)node;
    return true;
  }
  void didCreateInfo(const QVCoreStackNode* node, CFMutableDictionaryRef info) const override {
    (void)node;
    (void)info;
  }

  // Which settings a photo has beyond the defaults, as a merge, a filter or a pane asks; the
  // mask's bits: 0 document size, 2 crop, 3 sharpening, 4 film grain, 5 tiling, 6 gallery wrap
  // (bit 1 stands for none).
  void setAll();
  void setSettingsFlags(int mask);
  bool hasDefaultSettings() const;
  // The modules whose settings these are: the resize module's alone.
  static QStringList pluginIDs();
  bool documentSize() const { return fDocumentSize; }
  bool crop() const { return fCrop; }
  bool sharpening() const { return fSharpening; }
  bool filmGrain() const { return fFilmGrain; }
  bool tiling() const { return fTiling; }
  bool galleryWrap() const { return fGalleryWrap; }
  // The rectangles at 100 % an archive gives a source rectangle (GDStackDocCtrlr::
  // availableSettingsArchive): after the crop, and the output after crop and resize.
  void setRects(_QVRectF cropped, _QVRectF filtered) {
    fCroppedRect = cropped;
    fFilteredRect = filtered;
  }
  _QVRectF croppedRect() const { return fCroppedRect; }
  _QVRectF filteredRect() const { return fFilteredRect; }

  // Archives from presets and other machines are refused beyond this size.
  static constexpr CFIndex kMaxArchiveBytes = 1 << 20;
  static constexpr const char* kDocumentSizeKey = "bundle_document_size_resize";

  // The document-size bundle's dictionary of an archive (one reference for the caller): 0; 1005
  // for data that is too large, not a property list (entities are never expanded) or holds no
  // dictionary. In the edit-stack model's form (a stack's or a document's first layer's) the keys
  // are the document-size bundle's own settings in the resize group (none: an empty dictionary);
  // in the earlier form they stand under "bundle_document_size_resize" of the layer dictionary,
  // of the first of a document's "Layers", or in the dictionary itself.
  // modelForm (when given) tells which form it was.
  static int readArchive(CFDataRef data, CFDictionaryRef* outInfo, bool* modelForm = nullptr);
  // 1029 for a target size that is not finite, below 0, or 0 where the type needs a value;
  // else 0.
  static int check(CFDictionaryRef info);
  // The archive of a resize stack holding the bundle, in the edit-stack model's form (one
  // reference for the caller), null when it cannot be made.
  static CFDataRef createArchive(const GDBundleDocumentSize& bundle);
  // The same with the stack's other bundles set by configure first (its tiling, its gallery wrap).
  static CFDataRef createArchive(const GDBundleDocumentSize& bundle,
                                 const std::function<void(GDStackCtrlr&)>& configure);
  // Whether an archive's dictionary (from readArchive) holds any of the bundle's keys, that is a
  // resize group at all.
  static bool holdsResizeGroup(CFDictionaryRef info);

 private:
  bool fDocumentSize = false, fCrop = false, fSharpening = false, fFilmGrain = false, fTiling = false,
       fGalleryWrap = false;
  _QVRectF fCroppedRect{0, 0, 0, 0}, fFilteredRect{0, 0, 0, 0};
};
