// The system-decoder reader: thumbnail, properties and metadata first, then (unless only
// the metadata is wanted) the decoded pixels as one layer, turned upright.
#include "CImageFormatImageIO.h"

#include <strings.h>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>

#include "CImageDoc.h"
#include "CImageFormatImageIOLibraries.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "ImageFormatFactory.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "QVColorProfile.h"
#include "QVFileMgr.h"
#include "QVImageIOSource.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "RawContainerCheck.h"

// Turns a file opened by the system decoder into a document with one RGB layer. Open checks the
// container and keeps a source in fSource; CreateDoc needs that source and hands a new document to
// ReadDoc. ReadDoc fills in bounds, metadata, thumbnail and colour profile, and ends by calling
// ReadPixels unless the options ask for metadata only. The helpers before the class methods
// convert decoder values into the document's own types. fFilePath, fOptions and fProgress steer
// the run, and the last two may be null.
QV_REGISTER_IMAGE_FORMAT(SystemDecoder, CImageFormatImageIO);

namespace {
constexpr int32_t kImageIOModeRGB = 2;
constexpr int32_t kThumbnailMaxPixelSize = 512;
constexpr int32_t kRawImageFormat = 5;

CFStringRef NewImageIOString(const std::string& text) {
  return text.empty() ? nullptr : CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

// An empty property, or text that is not valid UTF-8, gives no string, so the setter is not called
// and the field keeps what it had.
void SetText(const std::string& text, MetaData* metaData, void (MetaData::*setter)(CFStringRef)) {
  if (CFStringRef value = NewImageIOString(text)) {
    (metaData->*setter)(value);
    CFRelease(value);
  }
}

// A decoder number as a reduced rational of at most six decimals.
QVRational Rational(double value) {
  // Scaling by a million and dividing by the greatest common divisor gives short fractions: 2.8
  // becomes 2800000/1000000, the divisor is 200000, and the result is 14/5. A negative value keeps
  // its sign in the numerator.
  constexpr int64_t kDenominator = 1000000;
  double scaled = std::round(value * kDenominator);
  // The scaled numerator must fit 32 bits, so from about 2147.48 upwards the value is rounded to a
  // whole number instead: 3000.4 gives 3000/1.
  if (!(std::fabs(scaled) < 2147483647.0)) return QVRational{int32_t(std::lround(value)), 1};
  int64_t numerator = int64_t(scaled);
  int64_t divisor = std::gcd(numerator, kDenominator);
  if (divisor == 0) divisor = 1;
  return QVRational{int32_t(numerator / divisor), int32_t(kDenominator / divisor)};
}

// Decimal degrees as degrees, minutes and seconds (seconds to 1/1000).
_QVGPSCoordinate Coordinate(double degrees) {
  // The sign is dropped because the hemisphere is stored apart, in the latitude and longitude
  // reference texts. For -33.8568 the parts are 33, then 51 from 51.408 minutes, then 24480/1000
  // from 24.48 seconds.
  degrees = std::fabs(degrees);
  double whole = std::floor(degrees);
  double minutes = (degrees - whole) * 60.0;
  double wholeMinutes = std::floor(minutes);
  double seconds = (minutes - wholeMinutes) * 60.0;
  return _QVGPSCoordinate{QVRational{int32_t(whole), 1}, QVRational{int32_t(wholeMinutes), 1},
                          QVRational{int32_t(std::lround(seconds * 1000.0)), 1000}};
}

// The thumbnail: the decoder's four-byte pixels (first byte unused) as an 8-bit RGB image.
QVImageRef ThumbnailImage(const imageio::Bitmap& bitmap) {
  // The buffer must hold height full rows, since the loop below steps through it by bytesPerRow.
  if (bitmap.componentsPerPixel != 4 || bitmap.bitsPerComponent != 8 || bitmap.width < 1 || bitmap.height < 1 ||
      bitmap.data.size() < bitmap.bytesPerRow * size_t(bitmap.height))
    return nullptr;
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams(_QVRect{0, 0, bitmap.width, bitmap.height}, 8, 3, &image) != 0) return nullptr;
  std::vector<uint8_t> row(size_t(bitmap.width) * 3);
  for (int32_t y = 0; y < bitmap.height; ++y) {
    const uint8_t* in = bitmap.data.data() + size_t(y) * bitmap.bytesPerRow;
    // Skips byte 0 of each pixel and packs the other three: pixel 2 is read from bytes 9 to 11 and
    // lands in row bytes 6 to 8.
    for (int32_t x = 0; x < bitmap.width; ++x) std::memcpy(&row[size_t(x) * 3], in + size_t(x) * 4 + 1, 3);
    if (QVImageWrite(image, _QVRect{0, y, bitmap.width, 1}, 0, 2, row.data(), 0) != 0) {
      QVImageRelease(image);
      return nullptr;
    }
  }
  // The caller owns this reference and must release it.
  return image;
}
}  // namespace

CImageFormatImageIO::CImageFormatImageIO() = default;
CImageFormatImageIO::~CImageFormatImageIO() = default;

int CImageFormatImageIO::Open(CFURLRef url, CFStringRef mode) {
  (void)mode;
  // Dropping the old source first means that a failed Open leaves none behind, and CreateDoc then
  // returns -1 instead of reading the previous file.
  fSource.reset();
  char path[4096];
  if (!url || !CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path))
    return Logged(-1);
  // The path is needed after opening too: ReadDoc looks for the sidecar with it and ReadPixels
  // names the layer from it.
  SetFilePath(url);
  // The decoder opens the file with LibRaw: only a container that holds together goes there.
  if (int err = RawContainerCheck::CheckFile(url)) return err;
  const imageio::Libraries* libraries = nullptr;
  if (int err = ImageIOBindLibraries(&libraries)) return err;
  fSource = imageio::Source::CreateWithPath(path, *libraries);
  return fSource ? 0 : -1;
}

// fSource is left untouched, so despite the 0 returned here, CreateDoc fails with -1 if no file
// was opened by URL.
int CImageFormatImageIO::Open(QVStreamRef stream) {
  (void)stream;
  return 0;
}

int CImageFormatImageIO::Close() {
  fSource.reset();
  return 0;
}

int CImageFormatImageIO::SaveDoc(CImageDoc* doc) {
  (void)doc;
  fWroteMetaData = false;
  return kQVResultUnsupported;
}

QVDateRef CImageFormatImageIO::CreateDateFromText(const char* text) {
  if (!text) return nullptr;
  QVDateComponents parts{};
  int used = 0;
  // %n stores how many characters were read without counting as a conversion, hence the test for
  // 6. The count is needed because the fields may be shorter than their maximum width.
  if (std::sscanf(text, "%4d:%2d:%2d %2d:%2d:%2d%n", &parts.year, &parts.month, &parts.day, &parts.hour, &parts.minute,
                  &parts.second, &used) != 6)
    return nullptr;
  const char* rest = text + used;
  // "2021:07:04 10:20:30.25" is accepted and its fraction discarded; a bare trailing point, or a
  // zone after the seconds, is refused.
  if (*rest == '.') {  // a fraction of a second: digits only
    ++rest;
    if (!std::isdigit(static_cast<unsigned char>(*rest))) return nullptr;
    while (std::isdigit(static_cast<unsigned char>(*rest))) ++rest;
  }
  if (*rest != '\0') return nullptr;
  QVDateRef date = nullptr;
  // Only the form has been checked so far; a nonzero result from QVDateCreate also gives null. The
  // caller releases the date.
  return QVDateCreate(&parts, &date) == 0 ? date : nullptr;
}

void CImageFormatImageIO::SetMetaDataFromProperties(const imageio::Properties& p, _QVSize dimensions,
                                                    MetaData* metaData) {
  SetText(p.make, metaData, &MetaData::SetMake);
  SetText(p.model, metaData, &MetaData::SetModel);
  if (QVDateRef date = CreateDateFromText(p.dateTimeOriginal.c_str())) {
    metaData->SetDateTimeOriginal(date);
    QVDateRelease(date);
  }
  // The has flags tell an absent number from a real zero, so a missing value is not written as 0.
  if (p.hasISO) metaData->SetISO(p.iso);
  if (p.hasFNumber) metaData->SetAperture(Rational(p.fNumber));
  if (p.hasFocalLength) metaData->SetFocalLength(Rational(p.focalLength));
  if (p.hasExposureBias) metaData->SetExposureBias(Rational(p.exposureBias));
  if (p.hasExposureTime) {
    QVRational time = Rational(p.exposureTime);
    if (time.denominator != 0) metaData->SetShutterSpeed(time);
  }
  metaData->SetDimensions(dimensions);
  SetText(p.lensMake, metaData, &MetaData::SetLensMake);
  SetText(p.lensModel, metaData, &MetaData::SetLensModel);
  if (p.hasGPS) {
    metaData->SetGPSLatitude(Coordinate(p.latitude));
    metaData->SetGPSLongitude(Coordinate(p.longitude));
    SetText(p.latitudeRef, metaData, &MetaData::SetGPSLatitudeRef);
    SetText(p.longitudeRef, metaData, &MetaData::SetGPSLongitudeRef);
    // Map datum and altitude are written straight into the model under the GPS namespace, and only
    // when the file has a position.
    MetaDataModel* model = metaData->GetModel();
    if (CFStringRef datum = NewImageIOString(p.mapDatum)) {
      model->SetValueString(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSMapDatum, datum);
      CFRelease(datum);
    }
    if (p.hasAltitude) {
      model->SetValueRational(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSAltitude, Rational(p.altitude));
      // Any nonzero reference is stored as 1, which in EXIF means below sea level.
      model->SetValueInt32(kQVMetaDataNameSpaceGPS, kQVMetaDataGPSAltitudeRef, p.altitudeRef ? 1 : 0);
    }
  }
}

int CImageFormatImageIO::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kQVResultBadParam);
  *outDoc = nullptr;
  if (!fSource) return -1;
  // The holder drops the document on a failing return; only success detaches it for the caller, so
  // *outDoc stays null on error.
  QVRef<CImageDoc> doc(new CImageDoc());
  int result = ReadDoc(doc.get());
  // Runs before the result is tested, so the progress stage is ended after a failed read as well.
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  if (result != 0) return result;
  *outDoc = doc.Detach();
  return 0;
}

int CImageFormatImageIO::ReadDoc(CImageDoc* doc) {
  size_t count = fSource->GetCount();
  if (count == 0) return -1;
  // Properties and pixels come from the last image in the source, while the thumbnail is made from
  // image 0. ReadPixels picks the same last index, and must, because it compares the decoded size
  // with these properties.
  size_t index = count - 1;

  imageio::Bitmap thumbnailBitmap;
  QVImageRef thumbnail = nullptr;
  // A thumbnail is optional: if none can be made or converted, the pointer stays null and reading
  // goes on.
  if (fSource->CreateThumbnail(0, kThumbnailMaxPixelSize, true, &thumbnailBitmap))
    thumbnail = ThumbnailImage(thumbnailBitmap);

  if (fOptions) fOptions->fImplementation = kQVImageFormatImplementationSystem;
  imageio::Properties properties;
  if (!fSource->CopyProperties(index, &properties)) {
    // Until the thumbnail is given to the document, this function holds its reference, so each
    // early return has to release it.
    if (thumbnail) QVImageRelease(thumbnail);
    return -1;
  }
  _QVRect bounds{0, 0, properties.pixelWidth, properties.pixelHeight};
  // The announced size is checked before the full image is decoded, so an oversized picture costs
  // no pixel buffer.
  if (int result = CheckPixelCount(bounds.width, bounds.height)) {
    if (thumbnail) QVImageRelease(thumbnail);
    return result;
  }
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->fImageFormat = kRawImageFormat;
  doc->SetImageMode(kImageIOModeRGB, properties.depth);

  MetaData* metaData = doc->GetMetaData();
  // A value outside 1 to 8 counts as 1, upright.
  QVMetaDataOrientation cameraOrientation =
      properties.orientation >= 1 && properties.orientation <= 8 ? QVMetaDataOrientation(properties.orientation) : 1;
  metaData->SetCameraOrientation(cameraOrientation);
  SetMetaDataFromProperties(properties, _QVSize{bounds.width, bounds.height}, metaData);
  // The sidecar is read after the decoder's properties are in place, and reconciliation follows
  // once both are there. A reconciliation failure is only logged.
  ReadSidecarFile(fFilePath, doc);
  if (int result = ReconcileMetaData(doc)) QVLogUTF8("JPEG metadata reconciliation failed: (%d).\n", result);

  if (thumbnail) {
    doc->SetThumbnail(thumbnail);
    QVImageRelease(thumbnail);
    // The thumbnail is turned by the camera's orientation, whereas ReadPixels prefers the
    // orientation in the metadata for the full image.
    if (int result = OrientThumbnail(doc, cameraOrientation)) return result;
  }
  // The match ignores case; any other profile name, or none, selects sRGB.
  bool adobe = strcasecmp(properties.profileName.c_str(), "Adobe RGB (1998)") == 0;
  if (QVColorProfileRef profile =
          QVColorProfileCreateStandard(adobe ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB)) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  if (fOptions && fOptions->fMetaDataOnly) return 0;
  return ReadPixels(doc, properties);
}

int CImageFormatImageIO::ReadPixels(CImageDoc* doc, const imageio::Properties& properties) {
  _QVRect bounds{0, 0, doc->GetWidth(), doc->GetHeight()};
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, bounds.height);
  imageio::Bitmap pixels;
  // Only 8-bit files are decoded at 8 bits; a depth of 12 or 14 is requested as 16.
  int32_t bits = properties.depth == 8 ? 8 : 16;
  if (!fSource->CreateImage(fSource->GetCount() - 1, bits, &pixels)) return Logged(kQVResultUnhandled);
  // The decoded rows must be the size the properties announced.
  if (pixels.width != bounds.width || pixels.height != bounds.height || pixels.componentsPerPixel != 3 ||
      pixels.bitsPerComponent != bits || pixels.data.size() < pixels.bytesPerRow * size_t(pixels.height))
    return Logged(kQVResultInconsistent);

  bool transparency = fOptions && fOptions->fAddTransparency;
  int32_t planes = transparency ? 4 : 3;
  QVImageDataSourceType source = fOptions ? fOptions->fDataSourceType : 0;
  CFStringRef name = fFilePath ? QVFileMgrGetFileNameNoExtCopy(fFilePath) : nullptr;
  CImageLayer* layer = doc->AddLayer(name ? name : CFSTR(""), bounds, true, transparency ? 1 : 0, 0, 0);
  if (name) CFRelease(name);
  QVImageRef image = nullptr;
  int result = QVImageCreateWithParams2(bounds, bits, planes, kImageIOModeRGB, transparency ? 1 : 0, source, &image);
  if (result != 0) return Logged(result);
  // The layer receives the image before its rows are written, and the reference held here is
  // released only after the loop.
  layer->SetImage(image);
  if (transparency) doc->fPlanes = planes;

  size_t sampleBytes = size_t(bits / 8);
  std::vector<uint8_t> row(pixels.bytesPerRow);
  std::vector<uint8_t> opaque(size_t(bounds.width) * sampleBytes, 0xFF);  // 255 or 65535
  // The opaque row goes through the same conversion as the 16-bit colour rows, so alpha and colour
  // share one scale.
  if (bits == 16) ConvertFFFFto8000(opaque.data(), opaque.size());
  for (int32_t y = 0; y < bounds.height && result == 0; ++y) {
    // The row is copied because the 16-bit conversion works in place; the decoded bitmap stays
    // unchanged.
    std::memcpy(row.data(), pixels.data.data() + size_t(y) * pixels.bytesPerRow, row.size());
    if (bits == 16) ConvertFFFFto8000(row.data(), row.size());
    _QVRect rect{0, y, bounds.width, 1};
    result = QVImageWrite(image, rect, 0, 2, row.data(), 0);
    // Colour fills planes 0 to 2, and the constant row fills plane 3, which exists only when
    // transparency was requested.
    if (result == 0 && transparency) result = QVImageWrite(image, rect, 3, 3, opaque.data(), 0);
    // A nonzero answer from the progress update ends the loop just as a failed write does, and
    // becomes the result.
    if (result == 0 && fProgress) result = QVProgressDoProgressUpdateStage(fProgress, y);
  }
  QVImageRelease(image);
  if (result != 0) return Logged(result);

  QVMetaDataOrientation orientation = 0;
  MetaData* metaData = doc->GetMetaData();
  // An orientation set in the metadata wins; if it is missing or 0, the camera's is used. Values 0
  // and 1 need no turn.
  if (!metaData->GetOrientation(&orientation) || orientation == 0) metaData->GetCameraOrientation(&orientation);
  if (orientation > 1) result = OrientImage(doc, orientation, 0);
  return Logged(result);
}
