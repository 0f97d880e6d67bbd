// One DNG handle: the stream it reads or writes, the file's bytes and what the parse found in
// them (main image, thumbnail, colour data, metadata), and the image a save writes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "DngTiff.h"
#include "QVDNG.h"

namespace quendra {

enum class DngKind { None, RGB, Linear, CFA };

// DNG and EXIF tags this library reads or writes.
enum DngTag : uint16_t {
  kTagNewSubfileType = 254,
  kTagImageWidth = 256,
  kTagImageLength = 257,
  kTagBitsPerSample = 258,
  kTagCompression = 259,
  kTagPhotometric = 262,
  kTagMake = 271,
  kTagModel = 272,
  kTagStripOffsets = 273,
  kTagOrientation = 274,
  kTagSamplesPerPixel = 277,
  kTagRowsPerStrip = 278,
  kTagStripByteCounts = 279,
  kTagPlanarConfig = 284,
  kTagSoftware = 305,
  kTagDateTime = 306,
  kTagArtist = 315,
  kTagSubIFDs = 330,
  kTagXMP = 700,
  kTagCopyright = 33432,
  kTagExposureTime = 33434,
  kTagFNumber = 33437,
  kTagExifIFD = 34665,
  kTagExposureProgram = 34850,
  kTagGPSIFD = 34853,
  kTagISO = 34855,
  kTagExifVersion = 36864,
  kTagApertureValue = 37378,
  kTagExposureBias = 37380,
  kTagMeteringMode = 37383,
  kTagFlash = 37385,
  kTagFocalLength = 37386,
  kTagUserComment = 37510,
  kTagColorSpace = 40961,
  kTagFocalPlaneXRes = 41486,
  kTagFocalPlaneYRes = 41487,
  kTagFocalPlaneUnit = 41488,
  kTagWhiteBalance = 41987,
  kTagFocalLength35mm = 41989,
  kTagLensMake = 42035,
  kTagLensModel = 42036,
  kTagDNGVersion = 50706,
  kTagDNGBackwardVersion = 50707,
  kTagUniqueCameraModel = 50708,
  kTagLinearizationTable = 50712,
  kTagBlackLevelRepeatDim = 50713,
  kTagBlackLevel = 50714,
  kTagWhiteLevel = 50717,
  kTagColorMatrix1 = 50721,
  kTagColorMatrix2 = 50722,
  kTagCameraCalibration1 = 50723,
  kTagCameraCalibration2 = 50724,
  kTagAsShotNeutral = 50728,
  kTagDNGPrivateData = 50740,
  kTagCalibrationIlluminant1 = 50778,
  kTagCalibrationIlluminant2 = 50779,
  kTagForwardMatrix1 = 50964,
  kTagForwardMatrix2 = 50965,
  kTagPreviewColorSpace = 50970
};

// The tags of matrices 1 to 6 of the records, in their order.
inline constexpr uint16_t kMatrixTags[6] = {kTagColorMatrix1,       kTagColorMatrix2,   kTagCameraCalibration1,
                                            kTagCameraCalibration2, kTagForwardMatrix1, kTagForwardMatrix2};

struct DngImageInfo {
  DngKind kind = DngKind::None;
  bool inIFD0 = true;   // else in a sub-directory at `offset`
  uint64_t offset = 0;  // of the directory
  uint32_t width = 0, height = 0;
  uint32_t samples = 0, bits = 0;
};

struct DngColour {
  uint32_t illuminant1 = 0, illuminant2 = 0;
  float matrices[6][9] = {};
  bool hasMatrix[6] = {};
  uint32_t blackRows = 1, blackCols = 1;
  float black[6][6] = {};
  uint32_t white = 0;  // 0: the full range of the samples
  float neutral[3] = {1, 1, 1};
  uint32_t neutralCount = 0;
  std::vector<uint16_t> linearization;
};

// Everything a read keeps of the file, besides its bytes.
struct DngParsed {
  DngImageInfo main;
  bool thumbnail = false;  // the first directory is a reduced RGB image
  DngColour colour;
  TiffDirectory ifd0, exif, mainIFD;
};

}  // namespace quendra

namespace quendra {
// An allocator whose elements start uninitialised: a buffer that a read fills at once is not
// zero-filled first (for a large file, that costs as much as the read).
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
  UninitialisedAllocator() = default;
  template <class U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A file's bytes, read at once: uninitialised too, and made and freed in one call. A vector with the
// allocator above still constructs and destroys them one call a byte in an unoptimised build.
class DngBytes {
 public:
  // Room for size bytes, uninitialised; what was held before is freed.
  void Allocate(size_t size) {
    data_.reset();
    size_ = 0;
    data_.reset(new uint8_t[size]);
    size_ = size;
  }
  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<uint8_t[]> data_;
  size_t size_ = 0;
};
}  // namespace quendra

struct __QVDNG {
  std::atomic<int> refs{1};
  QVStreamRef stream = nullptr;
  bool read = false;
  int32_t threads = 1;  // for the renders, as the read was given
  quendra::DngBytes bytes;
  quendra::DngParsed parsed;
  QVImageRef saveImage = nullptr;
  QVLinearImageInfoRef saveInfo = nullptr;
};

namespace quendra {
// Reads the whole stream (at most 2 GiB) into the handle and parses its directories.
int DngParse(QVDNGRef dng, QVProgressRef progress);
// The metadata record from the parsed directories.
int DngFillMetadata(QVDNGRef dng, _QVDNGMetaData* record);
// Pixels of a parsed file.
int DngMakeThumbnail(QVDNGRef dng, QVImageRef* outImage);
int DngComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage);
int DngLinear(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage);
// Writes the handle's image and the record to its stream.
int DngSave(QVDNGRef dng, const _QVDNGMetaData* record, QVProgressRef progress);
int DngMerge(CFURLRef file, CFDataRef xmp);

// Runs body, answering 1002 for exhausted memory and 1001 for any other exception.
template <class Body>
int DngGuard(Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return 1002;
  } catch (...) {
    return 1001;
  }
}

inline int DngCancelled(QVProgressRef progress) { return progress && QVProgressGetCancel(progress) ? 1007 : 0; }
}  // namespace quendra
