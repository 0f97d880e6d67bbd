// The JPEG reader and writer: documents from and to JPEG files over libjpeg (bound at run
// time), with the embedded profile, EXIF, XMP and image resources; reduced-size decoding.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <span>
#include <vector>

#include "CExifFormat.h"
#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVProgress.h"
#include "QVStream.h"

// The names at the start of the segments the codec reads and writes, and their markers.
namespace JpegSegment {
inline constexpr int kApp1 = 0xE1, kApp2 = 0xE2, kApp13 = 0xED;
inline constexpr char kExifName[] = "Exif";  // then two zero bytes
inline constexpr size_t kExifHeader = 6;
inline constexpr char kXmpName[] = "http://ns.adobe.com/xap/1.0/";  // then a zero byte: 29 bytes
inline constexpr size_t kXmpHeader = sizeof kXmpName;
inline constexpr char kPhotoshopName[] = "Photoshop 3.0";  // then a zero byte: 14 bytes
inline constexpr size_t kPhotoshopHeader = sizeof kPhotoshopName;
}  // namespace JpegSegment

class MetaData;
struct JpegGlueDecoder;
struct JpegGlueEncoder;
struct JpegGlueLibrary;

class CImageFormatJPEG : public CImageFormat {
 public:
  CImageFormatJPEG();
  ~CImageFormatJPEG() override;

  // Keeps the stream, binds the library and opens the stream without caching. -1 when the
  // library cannot be bound.
  int Open(QVStreamRef stream) override;
  // A file stream for the URL and mode ("r" or "w").
  int Open(CFURLRef url, CFStringRef mode) override;
  int Close() override;
  // A new document (one reference) from the opened stream; none on failure.
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

  // The EXIF segments' data without their 6-byte name; none when the stream has none.
  static int ExtractExifFromJPEG(QVStreamRef stream, CFDataRef* outData);
  // Decodes the JPEG stream from offset into channels 0 to 2 of an existing image.
  static int ReadImage(QVStreamRef stream, uint64_t offset, QVImageRef image, QVProgressRef progress = nullptr);
  // Encodes channels 0 to 2 of an image as an RGB JPEG at the quality (72 dpi).
  static int SaveImage(QVImageRef image, int32_t quality, QVStreamRef stream, QVProgressRef progress = nullptr);

  // One segment: a name (its zero byte, a second one for "Exif") and the data; data longer
  // than 65501 minus the name's length are cut when allowed, else refused with 1039.
  static int WriteMarker(JpegGlueEncoder* encoder, int marker, const char* name, std::span<const uint8_t> data,
                         bool allowCut);

  // The scale denominator (1, 2, 4 or 8) that decodes an image of that size for a requested
  // preview size: the smallest decode that still covers the image fitted into the request
  // (aspect kept, either way round), so the fit that follows only ever shrinks.
  static int ScaleForRequest(uint32_t width, uint32_t height, int32_t requestWidth, int32_t requestHeight);

 private:
  // The kept segments of a file, as views into the decoder's memory.
  struct Segments {
    std::vector<uint8_t> icc;                         // the joined profile, empty when none could be joined
    std::vector<std::span<const uint8_t>> exif;       // whole payloads, "Exif" and two zeros first
    std::vector<std::span<const uint8_t>> xmp;        // after the XMP name
    std::vector<std::span<const uint8_t>> photoshop;  // whole payloads, "Photoshop 3.0" first
    std::vector<std::span<const uint8_t>> app1;       // every APP1 payload (extended XMP chunks)
    QVColorProfileRef cmykProfile = nullptr;
    Segments() = default;
    Segments(const Segments&) = delete;
    Segments& operator=(const Segments&) = delete;
    ~Segments();
  };
  int ReadDoc(CImageDoc* doc);
  // The EXIF, XMP and image-resource segments into the document's metadata.
  int ReadMetaData(CImageDoc* doc, const Segments& segments);
  // The image resources of the APP13 segments: XMP, IPTC and its digest, EXIF.
  int ReadResources(MetaData* metaData, const Segments& segments);
  // The metadata values the decoder knows: dimensions, resolution, depth.
  int FinishMetaData(CImageDoc* doc, uint32_t width, uint32_t height);
  // After an EXIF block loaded: the embedded profile settled to a standard one when its
  // header names one, else the EXIF colour space's profile; the EXIF resolution when the
  // document's density is still 72.
  void SettleFromExif(CImageDoc* doc, CFDataRef exif);
  // The document's profile when no file value decided it: the standard profile of the
  // metadata's colour space, else sRGB (Adobe RGB (1998) for camera files named "_...").
  void SettleProfile(CImageDoc* doc, bool cmyk);
  // The thumbnail, EXIF, XMP and image-resource segments from the metadata.
  int WriteMetaData(JpegGlueEncoder* encoder, CImageDoc* doc, bool* outWroteResources);

  int ReadSegments(JpegGlueDecoder* decoder, CImageDoc* doc, Segments* segments);
  int DecodeRows(JpegGlueDecoder* decoder, QVImageRef image, const Segments& segments, int components, bool adobeMarker,
                 QVImageIOFlags flags);
  // RGB rows decoded straight into the rows of an in-memory 8-bit image of 3 or 4 planes (the
  // fourth opaque): 0, a code, or kDirectRowsRefused (nothing started) when its layout differs.
  int DecodeRowsInto(JpegGlueDecoder* decoder, QVImageRef image, uint8_t* base, int32_t planes);
  int WriteDoc(CImageDoc* doc);
  int WriteSegments(JpegGlueEncoder* encoder, CImageDoc* doc, bool cmyk);

  CFStringRef fFileName = nullptr;  // without extension
  const JpegGlueLibrary* fLibrary = nullptr;
  bool fNoEmbeddedProfile = true;
  int32_t fOrientation = 1;
  QVRef<CExifFormat> fExif;  // the EXIF block read last
};
