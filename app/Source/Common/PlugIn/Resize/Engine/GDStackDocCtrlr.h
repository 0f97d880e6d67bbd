// A resize document: one layer of 16-bit RGB in ProPhoto (gamma 2.2) with its document-size
// bundle and resize filter; composes the output image at the bundle's size. Reference counted.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "CBaseCore.h"
#include "GDBundleDocumentSize.h"
#include "GDFilterResize.h"
#include "GDStackSettings.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProgress.h"

class GDStackDocCtrlr : public CBaseCore {
 public:
  // base: the layer's pixels (retained), already in the working space; physicalMemory for the
  // bundle's pixel budget (below 0: the machine's).
  explicit GDStackDocCtrlr(QVImageRef base, int64_t physicalMemory = -1);

  int numLayers() const { return 1; }
  QVImageRef baseImage() const { return fBase; }
  // The working space's profile (borrowed).
  QVColorProfileRef colorProfile() const { return fProfile; }
  GDBundleDocumentSize& documentSize() { return fBundle; }
  const GDBundleDocumentSize& documentSize() const { return fBundle; }

  // Loads a layer's settings dictionary into the document-size bundle: 0 or its code.
  int loadInfo(CFDictionaryRef info) { return fBundle.loadInfo(info); }
  // The output size in pixels: the crop times the scale factor, rounded.
  _QVRect outputBounds() const { return outputBounds(fBundle); }
  static _QVRect outputBounds(const GDBundleDocumentSize& bundle);
  // A resize settings archive evaluated without pixels over a source rectangle at 100 %: which
  // settings it holds beyond the defaults and, for a rectangle that is not empty, the cropped and
  // output rectangles. 0; 1026 without data; 1016 for data holding no resize group; 1029 for a
  // target size that is not finite, below 0 or 0; the reader's code. Logged.
  static int availableSettingsArchive(CFDataRef data, _QVRectF rect, GDStackSettings& settings,
                                      int64_t physicalMemory = -1);
  // The composed image (one reference for the caller): the crop of the layer at the bundle's
  // scale, rendered by the engine the algorithm and scale pick. 0; 1007 when cancelled; 1002
  // when it cannot be made; the engine's code.
  int createImage(QVImageRef* outImage, QVProgressRef progress);
  // Whether the last scale asked was cut to the pixel budget.
  bool scaleWasClamped() const;

  // Archives (each handed out with one reference for the caller): the layer's settings archive
  // read (0, or the reader's code) and written; a snapshot for undo and its restore; another
  // archive merged into the layer (the keys it holds replace the layer's, the others stay); the
  // host application's information dictionary of the output.
  int loadArchive(CFDataRef data);
  int createPresetArchive(CFDataRef& outData) const;
  int createSnapShot(CFDataRef& outSnapShot) const { return createPresetArchive(outSnapShot); }
  int applySnapShot(CFDataRef snapShot) { return loadArchive(snapShot); }
  int mergeArchive(CFDataRef data);
  // A merge for the settings the flags name (GDStackSettings' mask; an archive is merged whole,
  // as mergeArchive), and a sync, which first completes the archive's resize group with the
  // defaults of what it lacks, so that the layer takes a whole group. 1016 for an archive that
  // holds no resize group (nothing changes); the reader's code.
  int mergeArchiveFiltered(int settingsFlags, CFDataRef data);
  int syncArchive(CFDataRef data);
  int createPhotoshopInfo(CFMutableDictionaryRef& outInfo) const;

 protected:
  ~GDStackDocCtrlr() override;

 private:
  QVImageRef fBase = nullptr;
  QVColorProfileRef fProfile = nullptr;
  GDBundleDocumentSize fBundle;
  GDFilterResize fFilter;
};
