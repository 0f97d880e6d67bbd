// The render of a photo file streamed from its reader: the rows it hands over converted into the
// working space in bands, a bicubic render's output bands blitted as their rows come to its writer.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "GDStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVProgress.h"

// The render of a photo at its resize settings into a file, as the resize document builder builds
// it: the one road of `qvresize render` and the benchmarks. A bicubic render of a PNG or JPEG
// streams: while the reader decodes, bands of its rows are converted into the working space on
// worker threads (the working image the builder's document is built over), each output band is
// blitted once the rows it reads are there (the blitter's pixels do not depend on the bands) and
// converted into the file's profile, and a TIFF writer takes the rows in order as they are done.
// Another engine's render (the enlarger's) of such a file streams its read alone: the working
// image filled the same way while the file is read, then rendered, converted and saved whole. Any
// other render goes the whole way: the document built from the file, rendered, converted and
// saved. All write the same bytes. The streamed render holds the output whole (the writer's
// thumbnail is made of it) and gives back the decoded rows and the working rows it has done with;
// the whole road holds the working image and the output.
class GDStackStreamRender {
 public:
  struct Result {
    _QVRect bounds{0, 0, 0, 0};  // the output's size
    bool cut = false;            // the scale was cut to the pixel budget
    bool streamed = false;
  };

  // Renders the photo at in with the resize settings archive and saves it to out as type with
  // saveOptions (null: the defaults; while a streamed save runs a row source of its own is set on
  // them), in the source's profile (sRGB for one without), as a 16-bit RGB document at 300 ppi;
  // whole: never streamed. 0; 1007 when progress is cancelled; the reader's, builder's, blitter's,
  // conversion's or writer's code. On failure no file is left under out's name.
  static int renderFile(CFURLRef in, CFDataRef archive, CFURLRef out, QVImageFormatType type,
                        QVImageFormatOptionsRef saveOptions, QVProgressRef progress, Result& result,
                        bool whole = false);
  // The whole road from a built resize document: its render, converted from the working space
  // into fileProfile and saved so. Takes the caller's reference to resize (given back once the
  // render is made, before the conversion). 0; the render's, conversion's or writer's code.
  static int renderWhole(GDStackDocCtrlr* resize, QVColorProfileRef fileProfile, CFURLRef out, QVImageFormatType type,
                         QVImageFormatOptionsRef saveOptions, Result& result);

  // The profile a render is written in for a source document's profile: the profile when it is a
  // valid one of a known kind, else sRGB. One reference.
  static QVColorProfileRef createFileProfile(QVColorProfileRef source);
  // The document a render is saved as: one "Background" layer over pixels (retained) in profile,
  // 16-bit RGB at 300 ppi, its composite the layer's image. One reference.
  static QVDocRef createOutputDoc(QVImageRef pixels, QVColorProfileRef profile);

 private:
  // Answered by renderStreamed, with nothing written, for a photo it does not take (a pass-through
  // size, a tiled or wrapped picture, a file that is not a PNG or JPEG, not RGB or in the working
  // space already, one the reader turns or does not hand over row by row); *outDoc then holds the
  // document when the reader made it whole.
  static constexpr int kNotStreamed = -1;
  static int renderStreamed(CFURLRef in, CFDataRef archive, CFURLRef out, QVImageFormatType type,
                            QVImageFormatOptionsRef saveOptions, QVProgressRef progress, Result& result,
                            QVDocRef* outDoc);
};
