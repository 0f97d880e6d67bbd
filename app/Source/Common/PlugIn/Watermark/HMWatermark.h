// The older watermark module's stamping: a logo read from its bookmarked file, placed by the
// preset's size, inset and place on a new "Watermark" layer of a document at the preset's opacity.
#pragma once

#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVProgress.h"

class HMWatermarkPreset;
class KTZDoc;
class KTZPreset;
class QVBookmark;

class HMWatermark {
 public:
  // The largest preset data read (an XML or binary property list).
  static constexpr int64_t kMaxPresetBytes = 1024 * 1024;

  // Stamps the module preset's logo on the document: a new layer "Watermark" on top of the others
  // holds the logo in its frame, with the preset's opacity; the document's target layer is the
  // one it had before. 0; 1005 for no document, no preset data or data past the limit; 1002 for
  // data that is not a property list; 1122 for a preset without a logo or a logo file that is not
  // there; the reader's code for a logo that cannot be read; 1003 when the logo and the layer's
  // pixels cannot be brought to one form. A failed stamping leaves no new layer behind.
  static int create(KTZDoc* doc, KTZPreset* preset, QVProgressRef progress);
  // The logo's rectangle in a layer of the given bounds (the layer's origin not added).
  static _QVRect createWatermarkFrame(const HMWatermarkPreset& preset, const _QVRect& layer, const _QVRect& logo);
  // The logo's pixels with transparency, in the document's colour profile and depth (a new
  // reference in image). 1122 without a bookmark or a file; the bookmark's or the reader's code.
  static int createWatermarkImage(QVBookmark* bookmark, KTZDoc* doc, QVProgressRef progress, QVImageRef& image);
  // The logo's pixels as the file holds them (its composite or first layer), with transparency.
  static int createWatermarkImage(QVBookmark* bookmark, QVImageRef& image);
};
