// The builder of resize documents that export, print and batch render through: from pixels and
// their colour profile, or from a one-layer document, with a photo's resize settings archive.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "GDStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"

class GDStackDocBuilder {
 public:
  // A resize document over the pixels (in profile; null reads sRGB) with the archive's settings
  // (null: none), one reference in *outDoc on success only. 0; 1052 for pixels that are not RGB;
  // 1005 for an archive that does not read; 1029 for one whose target size is not finite, below
  // 0 or 0; 1002 when the working image cannot be made. physicalMemory as the document takes it.
  static int makeDocCtrlr(QVImageRef image, QVColorProfileRef profile, CFDataRef archive, GDStackDocCtrlr** outDoc,
                          int64_t physicalMemory = -1);
  // The same from a document's composite (or its only layer) and profile: 1003 for a document of
  // two or more layers.
  static int makeDocCtrlr(QVDocRef doc, CFDataRef archive, GDStackDocCtrlr** outDoc, int64_t physicalMemory = -1);
  // The pixels as the resize stack works on them: 16-bit RGB in ProPhoto (gamma 2.2), one
  // reference for the caller. 0; 1052 for pixels that are not RGB; the conversion's code.
  static int createWorkingImage(QVImageRef image, QVColorProfileRef profile, QVImageRef* outImage);
  // Converts source's pixels from one profile into another in destination (the same image to
  // convert in place, relative intent), in row bands on up to threads threads, each band on one
  // (the core's conversion spreads over four at most, and resize documents are large). 0, or the
  // first band's failure in band order.
  static int convertProfile(QVColorProfileRef from, QVColorProfileRef to, QVImageRef source, QVImageRef destination,
                            int threads);
};
