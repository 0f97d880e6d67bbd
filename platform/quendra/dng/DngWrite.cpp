// Writing a DNG: a small RGB thumbnail in the first directory, the main image as 16-bit
// LinearRaw with its colour data in a sub-directory, the JPEG preview in a second one, and the
// EXIF and GPS directories of the record.
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "DngHandle.h"
#include "QVLumoraLinearization.h"

namespace quendra {

namespace {
constexpr uint32_t kThumbnailSide = 256;
constexpr size_t kStripBytes = size_t{1} << 20;

std::string Utf8(CFStringRef s) {
  if (!s) return {};
  const CFIndex length = CFStringGetLength(s);
  const CFIndex max = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(std::max<CFIndex>(max, 1)), '\0');
  if (!CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8)) return {};
  out.resize(std::strlen(out.c_str()));
  return out;
}

bool IsIdentity(const float* m) {
  for (int i = 0; i < 9; ++i)
    if (std::fabs(m[i] - ((i % 4 == 0) ? 1.0f : 0.0f)) > 1e-6f) return false;
  return true;
}

// Rationals of floats, numerators and denominators in turn, by the signed or unsigned conversion.
template <class T>
std::vector<T> RationalsOf(const float* values, size_t count, void (*convert)(double, T*, T*)) {
  std::vector<T> out;
  for (size_t i = 0; i < count; ++i) {
    T n, d;
    convert(values[i], &n, &d);
    out.push_back(n);
    out.push_back(d);
  }
  return out;
}
std::vector<int32_t> SRationals(const float* values, size_t count) { return RationalsOf(values, count, ToSRational); }
std::vector<uint32_t> URationals(const float* values, size_t count) { return RationalsOf(values, count, ToURational); }

bool Present(const QVRational& r) { return r.denominator != 0; }
std::vector<uint32_t> Pair(const QVRational& r) {
  return {static_cast<uint32_t>(r.numerator), static_cast<uint32_t>(r.denominator)};
}

// 16-bit samples that a read fills at once.
using Samples16 = std::vector<uint16_t, UninitialisedAllocator<uint16_t>>;

// The image's colour samples as 16-bit RGB, rows packed.
int ReadImage16(QVImageRef image, uint32_t* width, uint32_t* height, Samples16* out) {
  const int32_t depth = QVImageGetDepth(image);
  if (depth != 8 && depth != 16) return 1020;
  const int32_t planes = QVImageGetNumPlanes(image);
  const int32_t colours = planes - (QVImageGetTransparency(image) ? 1 : 0);
  if (colours != 1 && colours < 3) return 1020;
  const _QVRect b = QVImageGetBounds(image);
  if (b.width < 1 || b.height < 1) return 1006;
  *width = static_cast<uint32_t>(b.width);
  *height = static_cast<uint32_t>(b.height);
  const int32_t take = colours >= 3 ? 3 : 1;
  const size_t pixels = size_t{*width} * *height;
  out->resize(pixels * 3);
  const int32_t lo = QVImageGetLoPlane(image);
  if (depth == 16 && take == 3) return QVImageRead2(image, b, lo, lo + 2, out->data(), 0, 0);
  // Other samples are widened (8 bits times 257) and grey repeated, a band of rows at a time.
  constexpr int32_t kBand = 64;
  std::vector<uint8_t> band(size_t{*width} * kBand * static_cast<size_t>(take) * static_cast<size_t>(depth / 8));
  for (int32_t top = 0; top < b.height; top += kBand) {
    const int32_t rows = std::min(kBand, b.height - top);
    const _QVRect rect{b.x, b.y + top, b.width, rows};
    if (int err = QVImageRead2(image, rect, lo, lo + take - 1, band.data(), 0, 0)) return err;
    const size_t count = size_t{*width} * static_cast<size_t>(rows) * static_cast<size_t>(take);
    uint16_t* to = out->data() + size_t{*width} * static_cast<size_t>(top) * 3;
    auto widen = [&](const auto* from, unsigned scale) {
      if (take == 3) {
        for (size_t i = 0; i < count; ++i) to[i] = static_cast<uint16_t>(from[i] * scale);
      } else {
        for (size_t i = 0; i < count; ++i)
          to[i * 3] = to[i * 3 + 1] = to[i * 3 + 2] = static_cast<uint16_t>(from[i] * scale);
      }
    };
    if (depth == 8)
      widen(band.data(), 257);
    else
      widen(reinterpret_cast<const uint16_t*>(band.data()), 1);
  }
  return 0;
}

// Writes samples in strips of about a megabyte; fills the directory's strip tags.
void AddStrips(TiffBuilder& b, TiffBuilder::Directory& d, const uint8_t* data, uint32_t height, size_t rowBytes) {
  const uint32_t rowsPerStrip = static_cast<uint32_t>(std::clamp<size_t>(kStripBytes / rowBytes, 1, height));
  std::vector<uint32_t> offsets, counts;
  for (uint32_t y = 0; y < height; y += rowsPerStrip) {
    const uint32_t rows = std::min(rowsPerStrip, height - y);
    offsets.push_back(b.Append(data + size_t{y} * rowBytes, rows * rowBytes));
    counts.push_back(static_cast<uint32_t>(rows * rowBytes));
  }
  d.Long(kTagStripOffsets, offsets);
  d.Long(kTagRowsPerStrip, {rowsPerStrip});
  d.Long(kTagStripByteCounts, counts);
}

// A reduced copy for the first directory: every n-th pixel, 8 bits; camera-linear samples get a
// plain gamma so that the thumbnail is not dark.
std::vector<uint8_t> Thumbnail(const Samples16& rgb, uint32_t w, uint32_t h, bool linear, uint32_t* tw, uint32_t* th) {
  const uint32_t step = std::max<uint32_t>(1, (std::max(w, h) + kThumbnailSide - 1) / kThumbnailSide);
  *tw = std::max<uint32_t>(1, w / step);
  *th = std::max<uint32_t>(1, h / step);
  std::vector<uint8_t> out(size_t{*tw} * *th * 3);
  for (uint32_t y = 0; y < *th; ++y)
    for (uint32_t x = 0; x < *tw; ++x)
      for (uint32_t c = 0; c < 3; ++c) {
        const double v = rgb[(size_t{y * step} * w + x * step) * 3 + c] / 65535.0;
        out[(size_t{y} * *tw + x) * 3 + c] =
            static_cast<uint8_t>(std::lround(255.0 * (linear ? std::pow(v, 1 / 2.2) : v)));
      }
  return out;
}

void AddExif(TiffBuilder::Directory& e, const _QVDNGMetaData& m) {
  static const uint8_t kVersion[4] = {'0', '2', '3', '0'};
  e.Bytes(kTagExifVersion, kVersion, 4, kTiffUndefined);
  if (Present(m.shutterSpeed)) e.Rational(kTagExposureTime, Pair(m.shutterSpeed));
  if (Present(m.fNumber)) e.Rational(kTagFNumber, Pair(m.fNumber));
  if (m.exposureProgram) e.Short(kTagExposureProgram, {static_cast<uint16_t>(m.exposureProgram)});
  if (m.iso) e.Short(kTagISO, {static_cast<uint16_t>(std::min<uint32_t>(m.iso, 65535))});
  if (Present(m.apertureValue)) e.Rational(kTagApertureValue, Pair(m.apertureValue));
  if (Present(m.exposureBias)) e.SRational(kTagExposureBias, {m.exposureBias.numerator, m.exposureBias.denominator});
  if (m.meteringMode) e.Short(kTagMeteringMode, {static_cast<uint16_t>(m.meteringMode)});
  if (m.flash) e.Short(kTagFlash, {static_cast<uint16_t>(m.flash)});
  if (Present(m.focalLength)) e.Rational(kTagFocalLength, Pair(m.focalLength));
  const std::string comment = Utf8(m.userComment);
  if (!comment.empty()) {
    std::string bytes("ASCII\0\0\0", 8);
    bytes += comment;
    e.Bytes(kTagUserComment, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kTiffUndefined);
  }
  e.Short(kTagColorSpace, {static_cast<uint16_t>(m.colorSpace == kQVDNGColorSpaceUncalibrated ? 0xFFFF : 1)});
  if (Present(m.focalPlaneXResolution) && Present(m.focalPlaneYResolution)) {
    e.Rational(kTagFocalPlaneXRes, Pair(m.focalPlaneXResolution));
    e.Rational(kTagFocalPlaneYRes, Pair(m.focalPlaneYResolution));
    e.Short(kTagFocalPlaneUnit, {static_cast<uint16_t>(m.focalPlaneResolutionUnit ? m.focalPlaneResolutionUnit : 2)});
  }
  if (m.whiteBalance) e.Short(kTagWhiteBalance, {static_cast<uint16_t>(m.whiteBalance)});
  if (m.focalLength35mm > 0 && m.focalLength35mm < 65536)
    e.Short(kTagFocalLength35mm, {static_cast<uint16_t>(std::lround(m.focalLength35mm))});
  const std::string lensMake = Utf8(m.lensMake), lensModel = Utf8(m.lensModel);
  if (!lensMake.empty()) e.Ascii(kTagLensMake, lensMake);
  if (!lensModel.empty()) e.Ascii(kTagLensModel, lensModel);
}

bool AddGPS(TiffBuilder::Directory& g, const _QVDNGMetaData& m) {
  const std::string latRef = Utf8(m.gpsLatitudeRef), lonRef = Utf8(m.gpsLongitudeRef);
  if (latRef.empty() || lonRef.empty()) return false;
  auto coordinate = [](const _QVGPSCoordinate& c) {
    return std::vector<uint32_t>{
        static_cast<uint32_t>(c.degrees.numerator), static_cast<uint32_t>(c.degrees.denominator),
        static_cast<uint32_t>(c.minutes.numerator), static_cast<uint32_t>(c.minutes.denominator),
        static_cast<uint32_t>(c.seconds.numerator), static_cast<uint32_t>(c.seconds.denominator)};
  };
  g.Bytes(0, std::vector<uint8_t>{2, 3, 0, 0}.data(), 4);
  g.Ascii(1, latRef.substr(0, 1));
  g.Rational(2, coordinate(m.gpsLatitude));
  g.Ascii(3, lonRef.substr(0, 1));
  g.Rational(4, coordinate(m.gpsLongitude));
  if (Present(m.gpsAltitude)) {
    const uint8_t ref = m.gpsAltitudeRef ? 1 : 0;
    g.Bytes(5, &ref, 1);
    g.Rational(6, Pair(m.gpsAltitude));
  }
  QVDateComponents t{};
  if (m.gpsTimeStamp && QVDateGetComponents(m.gpsTimeStamp, &t) == 0)
    g.Rational(
        7, {static_cast<uint32_t>(t.hour), 1, static_cast<uint32_t>(t.minute), 1, static_cast<uint32_t>(t.second), 1});
  if (m.gpsDateStamp && QVDateGetComponents(m.gpsDateStamp, &t) == 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100);
    g.Ascii(29, text);
  }
  return true;
}

// The table that undoes a rendered image's tone curve, for 16-bit samples.
std::vector<uint16_t> LinearizationFor(const _QVDNGMetaData& m) {
  QVLumoraLinearization area;
  if (!m.linearization || !QVLumoraLinearizationRead(m.linearization, &area) || area.direction != 0) return {};
  area.depth = 16;  // samples are stored widened to 16 bits
  return QVLumoraLinearizationTable(area);
}
}  // namespace

int DngSave(QVDNGRef dng, const _QVDNGMetaData* record, QVProgressRef progress) {
  if (!dng->saveImage) return 1026;
  const _QVDNGMetaData& m = *record;
  uint32_t w = 0, h = 0;
  Samples16 rgb;
  if (int err = ReadImage16(dng->saveImage, &w, &h, &rgb)) return err;
  if (int err = DngCancelled(progress)) return err;
  const std::vector<uint16_t> table = LinearizationFor(m);

  TiffBuilder b;
  // The main image.
  TiffBuilder::Directory main;
  main.Long(kTagNewSubfileType, {0});
  main.Long(kTagImageWidth, {w});
  main.Long(kTagImageLength, {h});
  main.Short(kTagBitsPerSample, {16, 16, 16});
  main.Short(kTagCompression, {1});
  main.Short(kTagPhotometric, {34892});
  main.Short(kTagSamplesPerPixel, {3});
  main.Short(kTagPlanarConfig, {1});
  AddStrips(b, main, reinterpret_cast<const uint8_t*>(rgb.data()), h, size_t{w} * 6);
  const uint32_t rows = std::clamp<uint32_t>(m.blackLevelRepeatRows, 1, 6);
  const uint32_t cols = std::clamp<uint32_t>(m.blackLevelRepeatCols, 1, 6);
  main.Short(kTagBlackLevelRepeatDim, {static_cast<uint16_t>(rows), static_cast<uint16_t>(cols)});
  std::vector<float> black;
  for (uint32_t r = 0; r < rows; ++r)
    for (uint32_t c = 0; c < cols; ++c)
      for (int s = 0; s < 3; ++s) black.push_back(std::max(0.0f, m.blackLevels[r][c]));
  main.Rational(kTagBlackLevel, URationals(black.data(), black.size()));
  const uint32_t white = m.whiteLevel ? std::min<uint32_t>(m.whiteLevel, 65535) : 65535;
  main.Long(kTagWhiteLevel, {white, white, white});
  if (!table.empty()) {
    main.Short(kTagLinearizationTable, table);
  }
  if (int err = DngCancelled(progress)) return err;

  // The JPEG preview.
  TiffBuilder::Directory preview;
  const bool hasPreview = m.previewJPEG && CFDataGetLength(m.previewJPEG) > 0 && m.previewWidth && m.previewHeight;
  if (hasPreview) {
    preview.Long(kTagNewSubfileType, {1});
    preview.Long(kTagImageWidth, {m.previewWidth});
    preview.Long(kTagImageLength, {m.previewHeight});
    preview.Short(kTagBitsPerSample, {8, 8, 8});
    preview.Short(kTagCompression, {7});
    preview.Short(kTagPhotometric, {6});
    preview.Short(kTagSamplesPerPixel, {3});
    preview.Short(kTagPlanarConfig, {1});
    const auto size = static_cast<size_t>(CFDataGetLength(m.previewJPEG));
    preview.Long(kTagStripOffsets, {b.Append(CFDataGetBytePtr(m.previewJPEG), size)});
    preview.Long(kTagRowsPerStrip, {m.previewHeight});
    preview.Long(kTagStripByteCounts, {static_cast<uint32_t>(size)});
    preview.Long(kTagPreviewColorSpace, {m.colorSpace == kQVDNGColorSpaceUncalibrated ? 3u : 1u});
  }

  // The first directory: thumbnail, camera, colour data and metadata.
  TiffBuilder::Directory ifd0;
  uint32_t tw = 0, th = 0;
  const std::vector<uint8_t> thumb = Thumbnail(rgb, w, h, table.empty(), &tw, &th);
  ifd0.Long(kTagNewSubfileType, {1});
  ifd0.Long(kTagImageWidth, {tw});
  ifd0.Long(kTagImageLength, {th});
  ifd0.Short(kTagBitsPerSample, {8, 8, 8});
  ifd0.Short(kTagCompression, {1});
  ifd0.Short(kTagPhotometric, {2});
  ifd0.Short(kTagSamplesPerPixel, {3});
  ifd0.Short(kTagPlanarConfig, {1});
  AddStrips(b, ifd0, thumb.data(), th, size_t{tw} * 3);
  const std::string make = Utf8(m.cameraMake), model = Utf8(m.cameraModel);
  if (!make.empty()) ifd0.Ascii(kTagMake, make);
  if (!model.empty()) ifd0.Ascii(kTagModel, model);
  ifd0.Short(kTagOrientation, {static_cast<uint16_t>(m.orientation >= 1 && m.orientation <= 8 ? m.orientation : 1)});
  ifd0.Ascii(kTagSoftware, "Vintrel");
  const std::string artist = Utf8(m.artist), copyright = Utf8(m.copyright);
  if (!artist.empty()) ifd0.Ascii(kTagArtist, artist);
  if (!copyright.empty()) ifd0.Ascii(kTagCopyright, copyright);
  if (m.xmp && CFDataGetLength(m.xmp) > 0)
    ifd0.Bytes(kTagXMP, CFDataGetBytePtr(m.xmp), static_cast<size_t>(CFDataGetLength(m.xmp)));
  const uint8_t version[4] = {1, 4, 0, 0}, backward[4] = {1, 1, 0, 0};
  ifd0.Bytes(kTagDNGVersion, version, 4);
  ifd0.Bytes(kTagDNGBackwardVersion, backward, 4);
  std::string unique =
      make.empty() && model.empty() ? std::string("Vintrel") : make + (make.empty() ? "" : " ") + model;
  ifd0.Ascii(kTagUniqueCameraModel, unique);
  ifd0.SRational(kTagColorMatrix1, SRationals(m.matrices[0], 9));
  ifd0.Short(kTagCalibrationIlluminant1, {static_cast<uint16_t>(m.calibrationIlluminant1)});
  if (m.calibrationIlluminant2) {
    ifd0.SRational(kTagColorMatrix2, SRationals(m.matrices[1], 9));
    ifd0.Short(kTagCalibrationIlluminant2, {static_cast<uint16_t>(m.calibrationIlluminant2)});
  }
  for (int i = 2; i < 6; ++i)
    if (!IsIdentity(m.matrices[i])) ifd0.SRational(kMatrixTags[i], SRationals(m.matrices[i], 9));
  if (m.neutralCount == 3) ifd0.Rational(kTagAsShotNeutral, URationals(m.neutral, 3));
  if (m.privateData && CFDataGetLength(m.privateData) > 0)
    ifd0.Bytes(kTagDNGPrivateData, CFDataGetBytePtr(m.privateData),
               static_cast<size_t>(CFDataGetLength(m.privateData)));

  TiffBuilder::Directory exif, gps;
  AddExif(exif, m);
  ifd0.Long(kTagExifIFD, {b.WriteDirectory(exif)});
  if (AddGPS(gps, m)) ifd0.Long(kTagGPSIFD, {b.WriteDirectory(gps)});
  std::vector<uint32_t> subs{b.WriteDirectory(main)};
  if (hasPreview) subs.push_back(b.WriteDirectory(preview));
  ifd0.Long(kTagSubIFDs, subs);
  b.SetFirstDirectory(b.WriteDirectory(ifd0));
  if (!b.Fits()) return 1002;
  if (int err = DngCancelled(progress)) return err;
  return b.WriteTo(dng->stream);
}

}  // namespace quendra
