// The format object of layered files (PSD, and PSB for large documents): one stream, and a
// short-lived layered-file reader or writer for each read or write.
#pragma once

#include "CImageFormat.h"

class PSDDoc;

class CImageFormatPSD : public CImageFormat {
 public:
  CImageFormatPSD();
  ~CImageFormatPSD() override;

  int Open(QVStreamRef stream) override;
  int Open(CFURLRef url, CFStringRef mode) override;
  int Close() override;
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // The reader's switches from this format's options (also used by the layered photo
  // document's format, which shares the reader).
  static void ApplyReadOptions(PSDDoc* reader, CImageFormatOptions* options, QVProgressRef progress);
};
