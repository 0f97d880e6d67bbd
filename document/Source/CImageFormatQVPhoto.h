// The format object of the layered photo document (".qvphoto"): the layered-file reader and
// writer with the layered-photo switch, and the raw engine's work on its sensor and linear layers.
#pragma once

#include "CImageFormatPSD.h"

class CImageFormatQVPhoto : public CImageFormatPSD {
 public:
  CImageFormatQVPhoto();

  // Configuration files of the raw engine and its set-up, shared by all instances.
  static int SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec);
  static int InitSupport();

  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // The proxy of a layered photo document at a requested size (width and height both 0: full
  // size), turned by the orientation, with its composite decoded at that size.
  int Decode(CFURLRef url, int32_t orientation, int32_t threadCount, QVProgressRef progress, _QVSize requestedSize,
             QVImageRef* outImage, CImageDoc** outDoc);

  // Whether the file is a layered photo document saved as a scaled proxy; false for any other
  // extension (without reading) and for any failure.
  static bool IsProxyFile(CFURLRef url);

  // The layers' sensor mosaics demosaiced and turned upright; their sensor infos removed
  // unless keepCFA.
  static int convertReadDoc(CImageDoc* doc, bool keepCFA, int32_t threadCount, QVProgressRef progress);
  // A shallow copy to write: sensor layers turned back to the sensor's geometry and given
  // their stored form, or stripped of sensor infos that cannot be kept; a document without
  // layers gets one of its own bounds and depth (AddWholeLayer).
  static int createSaveDoc(CImageDoc* doc, bool fillChroma, int32_t threadCount, QVProgressRef progress,
                           CImageDoc** outDoc);
  // The standard ProPhoto gamma 2.2 profile unless the document names one.
  static int AssignColorProfile(CImageDoc* doc);

 private:
  // Adds a layer of the document's bounds and depth and of planes (a copy does not carry the
  // original's planes), the target, named after the document: its composite when that is
  // whole, else transparent with any composite drawn in.
  static int AddWholeLayer(CImageDoc* doc, int32_t planes);
  int CreateDocGPU(CImageDoc** outDoc);
  int CreateDocPixels(CImageDoc** outDoc);
  int32_t ThreadCount() const;
};
