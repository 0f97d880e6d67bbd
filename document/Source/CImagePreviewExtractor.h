// The base of every maker's embedded-preview extractor: the file, options and metadata of one
// extraction, the size classes of previews, their slots in the document and embedded JPEG reads.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CBaseCore.h"
#include "CImageFormatOptions.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVStream.h"

class CImageDoc;
class MetaData;

// The largest embedded JPEG read into memory; a file that claims more is not read.
inline constexpr uint64_t kPreviewJpegMaxBytes = uint64_t(64) << 20;

// One block an extractor found before reading it: where (a directory name such as "IFD0",
// "SubIFD1" or "MakerNote"), the tag that named it, its place in the file, and whether it
// holds a JPEG stream or uncompressed RGB strips.
struct PreviewCandidate {
  std::string directory;
  uint32_t tag = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
  bool jpeg = true;
};

class CImagePreviewExtractor : public CBaseCore {
 public:
  CImagePreviewExtractor();
  ~CImagePreviewExtractor() override;

  // Builds the document of the file (one reference, the caller's, also on failure when one is
  // handed out) and answers a result code.
  virtual int extract(CImageDoc** outDoc) = 0;
  // True for extractors whose document size must not be corrected from the camera data.
  virtual bool isPanorama() const { return false; }
  // True for extractors whose metadata dimensions stay as the file stores them, not turned for the
  // orientation after the extraction (a video's stream size).
  virtual bool keepsStoredDimensions() const { return false; }

  // ---- what the extraction works on; setters retain the new value and release the old ----
  void setLogLevel(int32_t level) { fLogLevel = level; }
  int32_t getLogLevel() const { return fLogLevel; }
  void setStream(QVStreamRef stream);
  QVStreamRef getStream() const { return fStream; }
  void setOptions(CImageFormatOptions* options);
  CImageFormatOptions* getOptions() const { return fOptions; }
  void setProgress(QVProgressRef progress);
  QVProgressRef getProgress() const { return fProgress; }
  void setMetaData(MetaData* metaData);
  MetaData* getMetaData() const { return fMetaData; }
  void setName(CFStringRef name);
  CFStringRef getName() const { return fName; }
  // Also sets the name from the URL's last path component.
  void setPath(CFURLRef path);
  CFURLRef getPath() const { return fPath; }
  // The text after the last "/" of the URL's path (a new string), or null.
  static CFStringRef parseNameFromPath(CFURLRef path);

  // The extractor's metadata, made on first use (and the file's XMP sidecar read into it unless
  // the wanted kinds say not to). Borrowed; null when it cannot be made (1002 logged).
  MetaData* getOrCreateMetaData();

  // ---- what the caller wants ----
  bool getThumbnail() const;
  bool getFullSize() const;
  bool getCustomSize() const;
  bool getIntermediateSize() const;
  // The requested preview size; true when both sides are above 0.
  bool getRequestedSize(_QVSize* outSize) const;

  // ---- size classes (pixels) ----
  bool isThumbnailSize(int32_t width, int32_t height) const;
  // 1 (logged) for a null image or document, else 0 with the answer.
  int isPreviewThumbnailSize(QVImageRef image, bool* outAnswer) const;
  int isPreviewFullSize(QVImageRef image, CImageDoc* doc, bool* outAnswer) const;
  int isPreviewCustomSize(QVImageRef image, bool* outAnswer) const;
  // Whether an uncompressed preview of this size serves the request (read before decoding).
  bool shouldWeExtractThisPreview(int32_t width, int32_t height) const;
  bool isExtractionSatisfied(CImageDoc* doc) const;
  bool extractMetaDataOnly() const;

  bool storedFullSize() const { return fFullSizeStored; }
  bool storedThumbnail() const { return fThumbnailStored; }
  bool storedIntermediate() const { return fIntermediateStored; }
  bool satisfiedCustomSize() const { return fCustomSizeSatisfied; }

  // Turns the image for the metadata orientation (unless alreadyOriented) and puts it into the
  // full-size, thumbnail or intermediate slot of the document.
  int storePreview(CImageDoc* doc, QVImageRef image, bool alreadyOriented, bool useCameraOrientation);
  // The sensor's frame as the file stores it (not turned), when the extractor knows it: under an
  // orientation that swaps the sides, only a preview shaped like that frame turned was turned by
  // the camera already. Unknown (0 x 0), the frame is taken to lie, as a camera's sensor does.
  void setStoredFrame(_QVSize frame) { fStoredFrame = frame; }

  // ---- embedded JPEG reads; 0 with nothing when no JPEG is there or the size is impossible ----
  int extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size, CImageFormatOptions* options,
                          QVProgressRef progress, CImageDoc** outDoc);
  int extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size, CImageFormatOptions* options,
                          CImageDoc** outDoc);
  int extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size, CImageFormatOptions* options,
                          QVImageRef* outImage);
  // With options made from the extractor's (a reduced decode when only a thumbnail is wanted);
  // new references out; the metadata is the JPEG's own.
  int extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size, QVImageRef* outImage,
                          QVColorProfileRef* outProfile, MetaData** outMetaData);
  int extractJpegAtOffset(QVStreamRef stream, uint64_t offset, uint64_t size, QVImageRef* outImage,
                          QVColorProfileRef* outProfile);
  // Whether the block would be read as a JPEG: it fits the stream and the read limit and begins
  // with an SOI marker. The stream's position is kept; a failed read answers false.
  static bool isJpegBlock(QVStreamRef stream, uint64_t offset, uint64_t size);

  // Adobe RGB (1998) for a file named "_...", else sRGB, as the document's profile.
  int setColorProfileFromExif(MetaData* metaData, CImageDoc* doc);
  void debugLogGps(const char* maker, int32_t directoryIndex, MetaData* metaData);

  // ---- diagnostics ----
  // The maker prefix of this extractor's lines, such as "Canon extractor: ".
  void setLogPrefix(const char* prefix) { fLogPrefix = prefix; }
  // True when lines of this level are written (level 0 of the extractor writes none).
  bool logs(int32_t level) const { return fLogLevel > 0 && fLogLevel >= level; }
  // One line with the maker prefix, written only from the level on.
  void logLine(int32_t level, const char* format, ...) const __attribute__((format(printf, 3, 4)));

  // ---- locating ----
  // With a list set, every block the extractor would read is added to it and nothing is read.
  void setCandidateList(std::vector<PreviewCandidate>* list) { fCandidates = list; }
  bool isLocating() const { return fCandidates != nullptr; }
  // Adds the block when locating and answers whether the caller must skip reading it. A JPEG
  // block is added only when the read would take it: it fits the file and the read limit and
  // begins with an SOI marker (a placeholder of a few bytes is no preview).
  bool noteCandidate(const char* directory, uint32_t tag, uint64_t offset, uint64_t length, bool jpeg = true);

 protected:
  int32_t fLogLevel = 0;
  CFStringRef fName = nullptr;
  QVStreamRef fStream = nullptr;
  CImageFormatOptions* fOptions = nullptr;
  QVProgressRef fProgress = nullptr;
  CFURLRef fPath = nullptr;
  MetaData* fMetaData = nullptr;
  bool fFullSizeStored = false;
  bool fThumbnailStored = false;
  bool fIntermediateStored = false;
  bool fCustomSizeSatisfied = false;
  const char* fLogPrefix = "";
  std::vector<PreviewCandidate>* fCandidates = nullptr;
  _QVSize fStoredFrame{0, 0};
};

// ---- choosing the extractor ----

using PreviewExtractorFactory = CImagePreviewExtractor* (*)();

// Each maker's extractor registers itself for its extension (lower case) from its own source:
//   static const PreviewExtractorRegistration kRegistered("cr2", [] () -> CImagePreviewExtractor* {...});
struct PreviewExtractorRegistration {
  PreviewExtractorRegistration(const char* extension, PreviewExtractorFactory factory);
};
// The factory registered for an extension (compared whole, without regard to case), or null.
PreviewExtractorFactory FindPreviewExtractorFactory(CFStringRef extension);

// True when the file's normalised extension is one an extractor is registered for, or "dng".
bool isFormatSupportedForPreviewExtraction(CFURLRef url);
// The document of the file's embedded previews and metadata; see the source for the codes
// (-1: no extractor for the extension). The caller owns a handed-out document.
int extractPreviews(CFURLRef url, CImageFormatOptions* options, QVProgressRef progress, MetaData* metaData,
                    CImageDoc** outDoc);
// The same with every block the chosen extractor found, listed instead of read.
int locatePreviews(CFURLRef url, CImageFormatOptions* options, std::vector<PreviewCandidate>* outCandidates);
// New references to the first directory's Make and Model (each null when absent).
int getMakeFromTiffRAW(QVStreamRef stream, CFStringRef* outMake, CFStringRef* outModel);
// The DNG extractor for the camera of the file (Pentax, Leica or the plain one), or null.
CImagePreviewExtractor* makeDngExtractor(QVStreamRef stream);
void setName(CImagePreviewExtractor* extractor, CFURLRef url);
