// The TIFF reader and writer over libtiff: the first directory of a file or stream into a
// one-layer document (pixels, profile, density, metadata, thumbnail), and the first layer of
// a document into a one-directory file with its metadata.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "QVStream.h"

struct TiffLibrary;
struct tiff;

class CImageFormatTiff : public CImageFormat {
 public:
  CImageFormatTiff();
  ~CImageFormatTiff() override;

  // "r..." opens the file for reading, any other mode for writing. -1 when the library cannot
  // be bound or libtiff refuses the file.
  int Open(CFURLRef url, CFStringRef mode) override;
  // Streams are only read.
  int Open(QVStreamRef stream) override;
  // Bytes in memory, read only: a mode that does not begin with "r" answers -1.
  int OpenData(CFDataRef data, CFStringRef mode);
  int Close() override;
  // The rows are read once, top to bottom, each strip's rows asked of the options' row source
  // first; the image resources (with the thumbnail of the whole image) are made after the last.
  bool TakesRowSource() const override { return true; }
  // The document is handed out as soon as it is made, also when the read then fails.
  int CreateDoc(CImageDoc** outDoc) override;
  int SaveDoc(CImageDoc* doc) override;

 private:
  // How the pixels of the open directory are laid out, checked before any pixel is read.
  struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t bitsPerSample = 0;  // as stored
    uint16_t samples = 0;        // per pixel
    uint16_t planar = 1;         // 1 contiguous, 2 separate planes
    uint16_t photometric = 0;
    int32_t colorSpace = 0;  // document colour space type
    int32_t depth = 0;       // document depth: 8 (also for 1, 2 and 4 bits), 16 or 32
    bool tiled = false;
    uint32_t tileWidth = 0, tileHeight = 0;
  };

  int ReadDirectoryDoc(CImageFormatOptions* options, QVProgressRef progress, CImageDoc* doc);
  int CheckLayout(Layout* layout);
  // An entry of the current directory as the file stores it (libtiff reads some otherwise: a
  // palette without a colour map as gray, a strip byte count of 0 as the rest of the file):
  // 0 with its count and, for a single SHORT, LONG or LONG8, its value; 1029 when not found.
  int StoredEntry(uint16_t tag, uint64_t* outCount, uint64_t* outValue);
  // Refuses (1004, logged) a directory whose strips or tiles cannot hold its pixels: a strip
  // without bytes, one past the end of the file, or less data than the pixels need even at the
  // compression's largest expansion (DecodeLimits.h).
  int CheckStoredData(const Layout& layout);
  int ReadMetaData(CImageDoc* doc);
  int ReadThumbnail(CImageDoc* doc);
  int ReadPixels(const Layout& layout, QVImageRef image, int32_t firstPlane, uint32_t flags, QVProgressRef progress);
  int ReadStrips(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress);
  // A picture of strips too large to hold whole, read a row at a time in bands.
  int ReadLines(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress);
  int ReadTiles(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress);
  // Samples of `rows` rows as stored (source stride) into the image's layout at (x, y):
  // sub-byte gray widened to 8 bits, CMYK complemented.
  int WriteRows(const Layout& layout, QVImageRef image, const uint8_t* source, size_t stride, _QVRect rect, int32_t lo,
                int32_t hi, uint32_t flags);

  int SaveDirectory(CImageDoc* doc, bool writeMetaData);
  // The metadata fields; with resourcesLater the image resources' field holds a stand-in until
  // WriteImageResources sets it once the rows are written (its place among the fields, and so the
  // file's layout, is the same either way).
  int WriteMetaData(CImageDoc* doc, bool resourcesLater);
  // The image resources with the thumbnail of the layer (null for grey documents, which have none).
  int CreateImageResources(CImageDoc* doc, CFDataRef* outResources);
  int WriteImageResources(CFDataRef resources);
  int WriteMainImageFields(CImageDoc* doc);

  const TiffLibrary* fLibrary = nullptr;
  tiff* fTiff = nullptr;
  bool fWriting = false;
  bool fIptcWritten = false;
  CFStringRef fLayerName = nullptr;
};
