// The common base of every image reader and writer: the file, progress and options of one
// read or write, and the steps all readers share after decoding (orientation, sidecar, metadata).
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseCore.h"
#include "CImageFormatOptions.h"
#include "QVImage.h"
#include "QVImageFormatDesc.h"
#include "QVProgress.h"
#include "QVStream.h"

class CImageDoc;

class CImageFormat : public CBaseCore {
 public:
  CImageFormat();
  ~CImageFormat() override;

  // Opens a file; mode is "r" to read, "w" to write. Every format implements it.
  virtual int Open(CFURLRef url, CFStringRef mode) = 0;
  // Opens a stream (retained by the format while open). The base answers -1: formats that
  // cannot work on streams fail here.
  virtual int Open(QVStreamRef stream);
  virtual int Close() = 0;
  // Reads the opened file or stream into a new document (one reference, the caller's).
  virtual int CreateDoc(CImageDoc** outDoc) = 0;
  // Writes a document to the opened file or stream.
  virtual int SaveDoc(CImageDoc* doc) = 0;
  // Retain the new object and release the old one; null is allowed.
  virtual void SetProgress(QVProgressRef progress);
  virtual void SetOptions(CImageFormatOptions* options);
  // Whether SaveDoc reads its layer's rows once, top to bottom, through the options' row source
  // (QVImageFormatOptionsSetRowSource) when one is set.
  virtual bool TakesRowSource() const { return false; }

  // True when the last SaveDoc wrote the document's metadata into the file, so an XMP
  // sidecar beside it is no longer needed. Writers set fWroteMetaData in SaveDoc.
  bool WroteMetaData() const { return fWroteMetaData; }

  QVImageFormatType GetType() const { return fType; }
  void SetType(QVImageFormatType type) { fType = type; }
  CFURLRef GetFilePath() const { return fFilePath; }
  void SetFilePath(CFURLRef url);
  QVProgressRef GetProgress() const { return fProgress; }
  CImageFormatOptions* GetOptions() const { return fOptions; }
  // The consumer of this read's rows (the options' row sink; null: none). The read's entry
  // points hand it to the reader they make; readers made on the way (embedded previews,
  // thumbnails) never get it.
  void SetRowSink(QVImageRowSinkCallback callback, void* refCon) {
    fRowSink = callback;
    fRowSinkRefCon = callback ? refCon : nullptr;
  }
  void TakeRowSink(const CImageFormatOptions* options) {
    if (options) SetRowSink(options->fRowSink, options->fRowSinkRefCon);
  }

  // The type of a file name (its normalized extension) or of a URL's last component; 0 when
  // the extension is missing or unknown.
  static QVImageFormatType GetTypeFromName(CFStringRef name);
  static QVImageFormatType GetTypeFromPath(CFURLRef url);

  // Factory: a new reader/writer (one reference) or null. `implementation` is the raw reader
  // wanted on the way in and the one chosen on the way out (see ImageFormatFactory.h).
  static CImageFormat* CreateFromFile(CFURLRef url, QVImageFormatImplementation* implementation,
                                      CImageFormatOptions* options);
  static CImageFormat* CreateFromType(QVImageFormatType type, QVImageFormatImplementation* implementation,
                                      CImageFormatOptions* options);
  static CImageFormat* CreateFromTypeImpl(QVImageFormatType type, CFURLRef url, CFStringRef extension,
                                          QVImageFormatImplementation* implementation, CImageFormatOptions* options);

  // Refuses (1002, logged) an image of width x height pixels read from a file's header when
  // it passes the process-wide pixel limit (QVImageLimits.h), and sizes below 1 (1005).
  static int CheckPixelCount(int64_t width, int64_t height);

  // Refuses (1004, logged) an image whose file holds fewer bytes than its header's pixels need
  // at the least: `needed` is the smallest stored size those pixels can have, `available` what
  // the file has for them.
  static int CheckDataSize(uint64_t needed, uint64_t available);

  // Marks the document read from a damaged file (kQVDocErrDamaged): the reader kept what could
  // be read. The first mark logs one line naming the format and what was wrong; later marks of
  // the same document add nothing.
  static void MarkDamaged(CImageDoc* doc, const char* format, const char* what);

  // A new image (one reference) turned to show upright for an EXIF orientation: 2 flips
  // horizontally, 3 turns 180 degrees, 6 a quarter clockwise, 8 a quarter counter-clockwise;
  // 4 is a half turn then a flip, 5 a quarter clockwise then a flip (the transpose), 7 a
  // quarter counter-clockwise then a flip. 0 and 1 hand back the image with one more reference.
  static int CreateOrientedImage(QVImageRef image, int32_t orientation, QVImageDataSourceType kind,
                                 QVImageRef* outImage);
  // True for the orientations whose upright image exchanges width and height (5 to 8).
  static bool OrientationSwapsSides(int32_t orientation) { return orientation >= 5 && orientation <= 8; }
  // Replaces the document's thumbnail by its oriented copy (in memory), for orientations 2-8.
  static int OrientThumbnail(CImageDoc* doc, int32_t orientation);
  // Orients the first layer's image for 2-8 and sets layer, document and filter bounds to it.
  static int OrientImage(CImageDoc* doc, int32_t orientation, QVImageDataSourceType kind);
  // For orientations 5-8, swaps the metadata's stored width and height when the width is the
  // larger; the answer says whether it swapped.
  static bool OrientDimensions(CImageDoc* doc, int32_t orientation);

  // Reads the image file's XMP sidecar into the document's metadata (0 without metadata).
  static int ReadSidecarFile(CFURLRef url, CImageDoc* doc);
  // Runs the metadata reconcile; a failure logs "Reconcile of meta data failed: %d.\n".
  static int ReconcileMetaData(CImageDoc* doc);
  // Brings the metadata in line with the document before writing it.
  static int SyncMetaDataForWrite(CImageDoc* doc, bool resetOrientation);

  // Sample conversions over a buffer of byteCount bytes.
  static void Invert(void* buffer, int32_t bitsPerSample, size_t byteCount);
  static void ConvertFFFFto8000(void* buffer, size_t byteCount);
  static void Convert8000toFFFF(void* buffer, size_t byteCount);

 protected:
  // The stream of a read or write: HoldStream retains it (releasing one held before) and opens
  // it; a null stream is 1005. OpenFileStream makes a file stream for the URL and mode, hands
  // it to the format's Open(stream) and owns it afterwards; CloseOwnedStream closes only such
  // a stream, so a caller's stream stays open for the caller. The destructor releases it.
  int HoldStream(QVStreamRef stream);
  int OpenFileStream(CFURLRef url, CFStringRef mode);
  int CloseOwnedStream();

  // The image a reader decodes its first layer into: a row sink handing the rows to this
  // read's consumer when there is one and the reader streams (it writes every sample once, top
  // to bottom, and turns nothing afterwards), else an image of the options' storage kind.
  int CreateLayerImage(const _QVRect& bounds, int32_t depth, int32_t planes, QVColorSpaceType space,
                       int32_t transparency, bool streams, QVImageRef* outImage) const;
  // After the last row: a row sink hands on what it still holds (0 for other images).
  static int FinishLayerImage(QVImageRef image) { return QVImageFinishRows(image); }

  QVStreamRef fStream = nullptr;
  bool fOwnsStream = false;  // made here from a URL
  QVImageFormatType fType = 0;
  CFURLRef fFilePath = nullptr;
  QVProgressRef fProgress = nullptr;
  CImageFormatOptions* fOptions = nullptr;
  bool fWroteMetaData = false;
  QVImageRowSinkCallback fRowSink = nullptr;
  void* fRowSinkRefCon = nullptr;
};
