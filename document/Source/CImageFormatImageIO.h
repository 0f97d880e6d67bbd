// The camera-raw reader that goes through the system image decoder instead of LibRaw or the
// raw engine: files only, reading only, metadata from the decoder's properties.
#pragma once

#include <memory>

#include "CImageFormat.h"
#include "QVDate.h"

namespace imageio {
class Source;
struct Properties;
}  // namespace imageio
class MetaData;

class CImageFormatImageIO : public CImageFormat {
 public:
  CImageFormatImageIO();
  ~CImageFormatImageIO() override;

  // -1 when the decoder cannot open the file.
  int Open(CFURLRef url, CFStringRef mode) override;
  // Streams are not read: 0 and nothing opened.
  int Open(QVStreamRef stream) override;
  int Close() override;
  int CreateDoc(CImageDoc** outDoc) override;
  // Writes nothing: 1025.
  int SaveDoc(CImageDoc* doc) override;

  // The decoder's date text "year:month:day hour:minute:second" (seconds may carry a
  // fraction) as a new date; null for any other form.
  static QVDateRef CreateDateFromText(const char* text);
  // The decoder's properties into the metadata (TIFF, EXIF and GPS values).
  static void SetMetaDataFromProperties(const imageio::Properties& properties, _QVSize dimensions, MetaData* metaData);

 private:
  int ReadDoc(CImageDoc* doc);
  int ReadPixels(CImageDoc* doc, const imageio::Properties& properties);

  std::unique_ptr<imageio::Source> fSource;
};
