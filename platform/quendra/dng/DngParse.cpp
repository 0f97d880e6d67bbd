// Reading a DNG's directories: the main image (the first directory or the sub-directory of
// NewSubfileType 0), the thumbnail, the camera colour data, and the metadata record.
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <cmath>

#include "DngHandle.h"

namespace quendra {

namespace {
constexpr uint64_t kMaxFileBytes = uint64_t{2} << 30;  // what a read keeps in memory
// Bounds the search in DngParse, whatever count the file claims.
constexpr uint32_t kMaxSubIFDs = 16;
constexpr uint32_t kPhotometricRGB = 2, kPhotometricGrey = 1, kPhotometricCFA = 32803, kPhotometricLinear = 34892;

// Takes the bytes from the stream's current position to its end: at position 100 of 1000, 900
// bytes. Offsets in the file therefore count from where the stream stood.
int ReadStream(QVStreamRef stream, DngBytes* out) {
  uint64_t length = 0;
  if (int err = QVStreamGetLength2(stream, &length)) return err;
  uint64_t pos = 0;
  if (int err = QVStreamGetPos2(stream, &pos)) return err;
  // Without this the unsigned subtraction below would wrap to a huge length.
  if (pos > length) return 1006;
  length -= pos;
  if (length > kMaxFileBytes) return 1002;
  out->Allocate(static_cast<size_t>(length));
  uint64_t got = 0;
  if (int err = QVStreamRead(stream, out->data(), length, &got)) return err;
  // The buffer starts uninitialised, so a short read would leave garbage at its end for the
  // parser.
  if (got != length) return 1006;
  return 0;
}

DngImageInfo DescribeImage(const TiffReader& r, const TiffDirectory& d) {
  DngImageInfo info;
  info.width = r.UnsignedOr(d, kTagImageWidth, 0);
  info.height = r.UnsignedOr(d, kTagImageLength, 0);
  info.samples = r.UnsignedOr(d, kTagSamplesPerPixel, 1);
  info.bits = r.UnsignedOr(d, kTagBitsPerSample, 1);
  // Grey shares the kind RGB, and the sample count separates the two later. A missing or unknown
  // photometric value gives None, which DngParse refuses for the main image.
  switch (r.UnsignedOr(d, kTagPhotometric, 0)) {
    case kPhotometricRGB:
    case kPhotometricGrey:
      info.kind = DngKind::RGB;
      break;
    case kPhotometricLinear:
      info.kind = DngKind::Linear;
      break;
    case kPhotometricCFA:
      info.kind = DngKind::CFA;
      break;
    default:
      info.kind = DngKind::None;
  }
  return info;
}

void ReadFloats(const TiffReader& r, const TiffDirectory& d, uint16_t tag, float* out, uint32_t count, bool* found) {
  auto it = d.find(tag);
  // An entry with too few values leaves the caller's defaults untouched; one with more has only
  // its first `count` used.
  if (it == d.end() || it->second.count < count) return;
  for (uint32_t i = 0; i < count; ++i) {
    double v;
    if (!r.Number(it->second, i, &v)) return;
    out[i] = static_cast<float>(v);
  }
  if (found) *found = true;
}

// Colour data: matrices and neutral from the first directory, levels from the main image's.
void ReadColour(const TiffReader& r, DngParsed* p) {
  DngColour& c = p->colour;
  c.illuminant1 = r.UnsignedOr(p->ifd0, kTagCalibrationIlluminant1, 0);
  c.illuminant2 = r.UnsignedOr(p->ifd0, kTagCalibrationIlluminant2, 0);
  // Each matrix starts as the identity (i % 4 == 0 picks elements 0, 4 and 8). A one-plane matrix
  // of 3 values is shorter than the 9 asked for, so the identity stays and hasMatrix stays false.
  for (int m = 0; m < 6; ++m) {
    // Colour matrices of one or three planes: the file's size decides; the records hold 3 x 3.
    for (int i = 0; i < 9; ++i) c.matrices[m][i] = (i % 4 == 0) ? 1.0f : 0.0f;
    ReadFloats(r, p->ifd0, kMatrixTags[m], c.matrices[m], 9, &c.hasMatrix[m]);
  }
  auto neutral = p->ifd0.find(kTagAsShotNeutral);
  if (neutral != p->ifd0.end()) {
    const uint32_t n = std::min<uint32_t>(neutral->second.count, 3);
    // Counts the leading values that could be read; the rest keep their default of 1. A one-plane
    // file with the value 0.5 gives {0.5, 1, 1} and a count of 1.
    uint32_t got = 0;
    for (uint32_t i = 0; i < n; ++i) {
      double v;
      if (!r.Number(neutral->second, i, &v)) break;
      c.neutral[i] = static_cast<float>(v);
      ++got;
    }
    c.neutralCount = got;
  }
  const TiffDirectory& d = p->mainIFD;
  auto repeat = d.find(kTagBlackLevelRepeatDim);
  if (repeat != d.end()) {
    uint32_t rows = 1, cols = 1;
    // Both sizes are taken or neither, and 6 is the limit because the black array is 6 x 6.
    // Otherwise the pattern stays 1 x 1.
    if (r.Unsigned(repeat->second, 0, &rows) && r.Unsigned(repeat->second, 1, &cols) && rows >= 1 && rows <= 6 &&
        cols >= 1 && cols <= 6) {
      c.blackRows = rows;
      c.blackCols = cols;
    }
  }
  auto black = d.find(kTagBlackLevel);
  if (black != d.end()) {
    // Values per repeat cell and per sample; the record keeps one per cell (the first sample).
    const uint32_t samples = std::max<uint32_t>(1, p->main.samples);
    const uint32_t cells = c.blackRows * c.blackCols;
    double v;
    // With a 2 x 2 pattern and 3 samples, 12 values are needed; cell 2 reads value 6 and goes to
    // row 1, column 0. With fewer values than that, the first one serves all cells.
    if (black->second.count >= cells * samples) {
      for (uint32_t i = 0; i < cells; ++i)
        if (r.Number(black->second, i * samples, &v)) c.black[i / c.blackCols][i % c.blackCols] = static_cast<float>(v);
    } else if (r.Number(black->second, 0, &v)) {
      for (uint32_t i = 0; i < cells; ++i) c.black[i / c.blackCols][i % c.blackCols] = static_cast<float>(v);
    }
  }
  // 0 stands for a missing tag; DngFillMetadata then works the level out from the bit depth.
  c.white = r.UnsignedOr(d, kTagWhiteLevel, 0);
  auto table = d.find(kTagLinearizationTable);
  // 65536 entries cover every 16-bit sample; a table outside these sizes is ignored and the vector
  // stays empty.
  if (table != d.end() && table->second.count >= 2 && table->second.count <= 65536) {
    c.linearization.resize(table->second.count);
    for (uint32_t i = 0; i < table->second.count; ++i) {
      // An entry that can't be read stays 0, and larger values are capped at 65535 rather than
      // wrapped by the cast.
      uint32_t v = 0;
      r.Unsigned(table->second, i, &v);
      c.linearization[i] = static_cast<uint16_t>(std::min<uint32_t>(v, 65535));
    }
  }
}

// Text that is not valid UTF-8, such as a lone byte 0xE9, is taken as Latin-1, where every byte is
// a character. The caller owns the string; empty text gives null.
CFStringRef NewText(const std::string& s) {
  if (s.empty()) return nullptr;
  CFStringRef t = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()),
                                          static_cast<CFIndex>(s.size()), kCFStringEncodingUTF8, false);
  if (!t)
    t = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()),
                                kCFStringEncodingISOLatin1, false);
  return t;
}

CFDataRef NewData(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return nullptr;
  return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
}

// A tag from the EXIF directory, else from the first directory (where TIFF/EP files keep them).
const TiffEntry* FindExif(const DngParsed& p, uint16_t tag) {
  // The pointer returned points into p's directories, so it lasts only as long as they stay
  // unchanged.
  auto it = p.exif.find(tag);
  if (it != p.exif.end()) return &it->second;
  it = p.ifd0.find(tag);
  return it != p.ifd0.end() ? &it->second : nullptr;
}

// A missing or unreadable tag gives 0/0, so check the denominator before dividing.
QVRational RationalOf(const TiffReader& r, const DngParsed& p, uint16_t tag) {
  QVRational out{};
  const TiffEntry* e = FindExif(p, tag);
  uint32_t num, den;
  if (e && r.Rational(*e, 0, &num, &den)) {
    out.numerator = static_cast<decltype(out.numerator)>(num);
    out.denominator = static_cast<decltype(out.denominator)>(den);
  }
  return out;
}

// The fallback covers both a missing tag and one whose value can't be read.
uint32_t UnsignedOf(const TiffReader& r, const DngParsed& p, uint16_t tag, uint32_t fallback = 0) {
  const TiffEntry* e = FindExif(p, tag);
  uint32_t v;
  return e && r.Unsigned(*e, 0, &v) ? v : fallback;
}

// EXIF user comments start with an 8-byte character code.
std::string UserComment(const TiffReader& r, const DngParsed& p) {
  const TiffEntry* e = FindExif(p, kTagUserComment);
  if (!e) return {};
  std::vector<uint8_t> bytes = r.Bytes(*e);
  // Comments in another character code, or with nothing after the code, count as absent.
  if (bytes.size() <= 8 || std::string(bytes.begin(), bytes.begin() + 5) != "ASCII") return {};
  std::string text(bytes.begin() + 8, bytes.end());
  // Cuts at the first NUL, or keeps everything when there is none; the padding blanks then go too,
  // so "Hi  " becomes "Hi".
  text = text.substr(0, text.find('\0'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

// The findings gather in a local DngParsed and reach the handle only when all has succeeded. The
// handle's bytes are replaced at once, though, so after a failure they may no longer match the old
// findings; EntryRead2 clears the read flag beforehand for that reason.
int DngParse(QVDNGRef dng, QVProgressRef progress) {
  if (int err = ReadStream(dng->stream, &dng->bytes)) return err;
  if (int err = DngCancelled(progress)) return err;
  TiffReader r(dng->bytes.data(), dng->bytes.size());
  if (!r.ParseHeader()) return 1006;
  DngParsed p;
  if (!r.ReadDirectory(r.FirstDirectory(), &p.ifd0)) return 1006;
  // The version tag is what tells a DNG from any other TIFF file.
  if (!p.ifd0.count(kTagDNGVersion)) return 1006;
  const uint32_t exifOffset = r.UnsignedOr(p.ifd0, kTagExifIFD, 0);
  if (exifOffset) r.ReadDirectory(exifOffset, &p.exif);  // an unreadable EXIF directory is left out

  // A missing tag counts as 0, so a file with a single untagged directory has its main image
  // there.
  if (r.UnsignedOr(p.ifd0, kTagNewSubfileType, 0) == 0) {
    p.main = DescribeImage(r, p.ifd0);
    p.main.inIFD0 = true;
    p.mainIFD = p.ifd0;
  } else {
    const DngImageInfo first = DescribeImage(r, p.ifd0);
    p.thumbnail = first.kind == DngKind::RGB && first.width > 0 && first.height > 0;
    auto sub = p.ifd0.find(kTagSubIFDs);
    if (sub != p.ifd0.end()) {
      const uint32_t count = std::min(sub->second.count, kMaxSubIFDs);
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset;
        TiffDirectory d;
        // An unreadable sub-directory is passed over, not an error; the first readable one of type
        // 0 wins.
        if (!r.Unsigned(sub->second, i, &offset) || !r.ReadDirectory(offset, &d)) continue;
        if (r.UnsignedOr(d, kTagNewSubfileType, 0) != 0) continue;
        p.main = DescribeImage(r, d);
        p.main.inIFD0 = false;
        p.main.offset = offset;
        // The move empties d, so it has to come after DescribeImage has read it.
        p.mainIFD = std::move(d);
        break;
      }
    }
  }
  // Also catches a file where no sub-directory qualified, as the kind is then still None.
  if (p.main.kind == DngKind::None || p.main.width == 0 || p.main.height == 0) return 1020;
  // Needs main and mainIFD filled in: the black levels depend on the sample count, and the levels
  // come from that directory.
  ReadColour(r, &p);
  dng->parsed = std::move(p);
  dng->read = true;
  return 0;
}

int DngFillMetadata(QVDNGRef dng, _QVDNGMetaData* m) {
  const DngParsed& p = dng->parsed;
  // The reader is built anew over the bytes the handle kept, so these must stay as long as
  // metadata may be asked for.
  TiffReader r(dng->bytes.data(), dng->bytes.size());
  if (!r.ParseHeader()) return 1006;
  auto text = [&](uint16_t tag) {
    const TiffEntry* e = FindExif(p, tag);
    return e ? r.Text(*e) : std::string();
  };
  m->orientation = r.UnsignedOr(p.ifd0, kTagOrientation, 0);
  // The strings and data made here belong to the record, and EntryMetadataRelease lets them go.
  m->cameraMake = NewText(text(kTagMake));
  m->cameraModel = NewText(text(kTagModel));
  m->artist = NewText(text(kTagArtist));
  m->copyright = NewText(text(kTagCopyright));
  m->userComment = NewText(UserComment(r, p));
  m->colorSpace = UnsignedOf(r, p, kTagColorSpace, kQVDNGColorSpaceSRGB);
  m->fNumber = RationalOf(r, p, kTagFNumber);
  m->shutterSpeed = RationalOf(r, p, kTagExposureTime);
  m->rational60 = m->shutterSpeed;
  m->apertureValue = RationalOf(r, p, kTagApertureValue);
  m->exposureBias = RationalOf(r, p, kTagExposureBias);
  m->focalLength = RationalOf(r, p, kTagFocalLength);
  m->iso = UnsignedOf(r, p, kTagISO);
  m->focalPlaneXResolution = RationalOf(r, p, kTagFocalPlaneXRes);
  m->focalPlaneYResolution = RationalOf(r, p, kTagFocalPlaneYRes);
  m->focalPlaneResolutionUnit = UnsignedOf(r, p, kTagFocalPlaneUnit, 0);
  m->lensMake = NewText(text(kTagLensMake));
  m->lensModel = NewText(text(kTagLensModel));
  m->exposureProgram = UnsignedOf(r, p, kTagExposureProgram);
  m->meteringMode = UnsignedOf(r, p, kTagMeteringMode);
  m->flash = UnsignedOf(r, p, kTagFlash);
  m->whiteBalance = UnsignedOf(r, p, kTagWhiteBalance);
  m->focalLength35mm = static_cast<float>(UnsignedOf(r, p, kTagFocalLength35mm));
  auto xmp = p.ifd0.find(kTagXMP);
  // Set only when the tag exists; otherwise the field keeps what the caller's record held. The
  // private data below works the same way.
  if (xmp != p.ifd0.end()) m->xmp = NewData(r.Bytes(xmp->second));
  auto priv = p.ifd0.find(kTagDNGPrivateData);
  if (priv != p.ifd0.end()) m->privateData = NewData(r.Bytes(priv->second));
  // Rounds up to whole bytes: 12 bits give (12 + 7) / 8 = 2.
  m->bytesPerSample = (p.main.bits + 7) / 8;

  const DngColour& c = p.colour;
  m->calibrationIlluminant1 = c.illuminant1;
  m->calibrationIlluminant2 = c.illuminant2;
  // 54 floats are the six 3 x 3 matrices in kMatrixTags order, copied in one run; the 36 black
  // levels below are the whole 6 x 6 array.
  std::copy(&c.matrices[0][0], &c.matrices[0][0] + 54, &m->matrices[0][0]);
  m->blackLevelRepeatRows = c.blackRows;
  m->blackLevelRepeatCols = c.blackCols;
  std::copy(&c.black[0][0], &c.black[0][0] + 36, &m->blackLevels[0][0]);
  // Without a white level the samples' full range is used: 14 bits give 16383. Depths of 32 and
  // more are handled apart because shifting a 32-bit value that far is undefined.
  m->whiteLevel = c.white ? c.white : (p.main.bits >= 32 ? 0xFFFFFFFFu : (1u << p.main.bits) - 1);
  std::copy(c.neutral, c.neutral + 3, m->neutral);
  // A count of 0 tells that the neutral values are only the defaults.
  m->neutralCount = c.neutralCount;
  return 0;
}

}  // namespace quendra
