// The camera raw reader over LibRaw (bound at run time): opening files and streams with the
// output settings of the read, the camera's metadata and GPS, the embedded JPEG thumbnail and
// the processed image copied into one layer, turned when asked for another orientation.
#include "CImageFormatRAW.h"

#include <libraw/libraw.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

#include "CImageDoc.h"
#include "CImageLayer.h"
#include "ImageFormatFactory.h"
#include "LibRawLibrary.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVLocale.h"
#include "QVLog.h"
#include "QVLumoraLibRawCall.h"
#include "QVLumoraRawBounds.h"
#include "QVMetaData.h"
#include "QVRawImageInfo.h"
#include "QVRegularFile.h"
#include "QVUtilsValues.h"
#include "RawContainerCheck.h"
#include "TiffMetaDataUtils.h"

// Decodes camera raw files through LibRaw functions looked up at run time. Either Open checks the
// container, creates the handle fRaw and gives LibRaw a file or a memory buffer; CreateDoc needs
// that handle and fails without it. Decode then goes from metadata and thumbnail to unpacking,
// processing and copying the pixels into one layer, and stops early when only metadata is wanted.
// LibRaw reports progress back to the object, whose non-zero answer cancels the running call.
// Results may be this library's codes or LibRaw's own, with LibRaw's cancellation translated on
// the way out.
QV_REGISTER_IMAGE_FORMAT(LibRaw, CImageFormatRAW);

namespace {
// Also the answer to a mode other than reading and to any attempt to save.
constexpr int kLibRawMissing = -1;
constexpr int kNoHandle = -2;
// The value of LibRaw's own code for a file without a thumbnail; Decode does not treat it as a
// failure.
constexpr int kRawNoThumbnail = -5;
constexpr int32_t kJpegType = 2;
// A lens text longer than this is left out, not shortened.
constexpr size_t kMaxLensText = 128;

// The bound functions, typed from LibRaw's own declarations.
template <class F>
F* Bound(LibRawLibrary::Function function) {
  return reinterpret_cast<F*>(LibRawLibrary::Get(function));
}
// The type comes from the LibRaw function's name and the pointer from the index, and nothing
// checks that the two belong together. A mismatched pair would compile and call one function with
// another's signature.
#define RAW_CALL(name, index) Bound<decltype(::name)>(LibRawLibrary::index)

// Memory that LibRaw allocated goes back through LibRaw's own release function, not through delete
// or free.
struct ProcessedImageFree {
  void operator()(libraw_processed_image_t* image) const {
    if (auto clear = RAW_CALL(libraw_dcraw_clear_mem, kDcrawClearMem)) clear(image);
  }
};
using ProcessedImage = std::unique_ptr<libraw_processed_image_t, ProcessedImageFree>;

// Returns its argument so that a failure can be logged and returned in one statement. Cancellation
// is not logged.
int LoggedRaw(int code) {
  if (code != kQVResultCancelled) QV_LOG_EVENT(code);
  return code;
}

// Null and empty text both give null, as does text that is not valid UTF-8, so callers test the
// result. What they get is theirs to release.
CFStringRef CopyText(const char* text) {
  return text && *text ? CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8) : nullptr;
}

// LibRaw's stage names, localised; other stages keep LibRaw's own text.
CFStringRef StageName(int stage) {
  // The stages are single bits, not consecutive numbers, so they are searched for and not used as
  // an index.
  static const struct {
    int stage;
    CFStringRef name;
  } kNames[] = {{0, CFSTR("Starting")},
                {1, CFSTR("Opening file")},
                {2, CFSTR("Reading metadata")},
                {4, CFSTR("Adjusting size")},
                {8, CFSTR("Reading RAW data")},
                {32, CFSTR("Clearing zero values")},
                {64, CFSTR("Removing dead pixels")},
                {128, CFSTR("Subtracting dark frame data")},
                {256, CFSTR("Interpolating Foveon sensor data")},
                {512, CFSTR("Scaling colors")},
                {1024, CFSTR("Pre-interpolating")},
                {2048, CFSTR("Interpolating")},
                {4096, CFSTR("Mixing green channels")},
                {8192, CFSTR("Median filter")},
                {16384, CFSTR("Highlight recovery")},
                {32768, CFSTR("Rotating Fuji diagonal data")},
                {65536, CFSTR("Flipping image")},
                {131072, CFSTR("ICC conversion")},
                {262144, CFSTR("Converting to RGB")},
                {524288, CFSTR("Stretching image")},
                {268435456, CFSTR("Loading thumbnail")}};
  for (const auto& entry : kNames)
    if (entry.stage == stage) {
      // Retained because the caller releases the name in every case, also when it is a constant or
      // comes from CopyText below.
      CFStringRef text = QVLocaleGetString(entry.name);
      return static_cast<CFStringRef>(CFRetain(text ? text : entry.name));
    }
  auto text = RAW_CALL(libraw_strprogress, kStrProgress);
  return CopyText(text ? text(static_cast<LibRaw_progress>(stage)) : nullptr);
}

// The exposure bias where LibRaw's maker-note block carries it (not in every LibRaw).
template <class T>
auto ExposureBiasOf(const T& common, int) -> decltype(common.ExposureCalibrationShift, float()) {
  return common.ExposureCalibrationShift;
}
// Chosen when the block has no such member. The call passes 0, an int, so the overload above wins
// whenever its return type can be formed; otherwise it drops out and 0 converts to long. The NAN
// then tells UpdateMetaData that there is no bias.
template <class T>
float ExposureBiasOf(const T&, long) {
  return NAN;
}

// A plain function, as LibRaw's C interface needs one. The pointer is the object that OpenHandle
// registered, and a non-zero result makes LibRaw stop.
int OnProgressHandler(void* format, enum LibRaw_progress stage, int iteration, int expected) {
  return static_cast<CImageFormatRAW*>(format)->DoProgress(stage, iteration, expected);
}

QVRational Rational(unsigned numerator, unsigned denominator) {
  return QVRational{static_cast<int32_t>(numerator), static_cast<int32_t>(denominator)};
}

// GPS from LibRaw's words in the order it fills them from the GPS directory.
void UpdateGPS(const unsigned* gps, QVMetaDataRef handle) {
  if (gps[29] == 0) return;  // no latitude reference
  // A coordinate is three fractions, for degrees, minutes and seconds, each stored as a numerator
  // followed by its denominator.
  _QVGPSCoordinate latitude{Rational(gps[0], gps[1]), Rational(gps[2], gps[3]), Rational(gps[4], gps[5])};
  _QVGPSCoordinate longitude{Rational(gps[6], gps[7]), Rational(gps[8], gps[9]), Rational(gps[10], gps[11])};
  QVMetaDataSetGPSLatitude(handle, latitude);
  QVMetaDataSetGPSLongitude(handle, longitude);
  QVDateComponents time{};
  time.hour = static_cast<int32_t>(gps[12]);
  time.minute = static_cast<int32_t>(gps[14]);
  // A zero denominator means there are no usable seconds; the whole time stamp is then left out,
  // which also avoids dividing by zero.
  if (gps[17] != 0) {
    // Whole seconds only: 4550 over 100 gives 45.
    time.second = static_cast<int32_t>(gps[17] == 1 ? gps[16] : gps[16] / gps[17]);
    QVDateRef stamp = nullptr;
    if (QVDateCreate(&time, &stamp) == 0 && stamp) {
      QVMetaDataSetGPSTimeStamp(handle, stamp);
      QVDateRelease(stamp);
    }
  }
  QVMetaDataSetGPSAltitude(handle, Rational(gps[18], gps[19]));
  // Texts stored in the words: the map datum from word 20, the date stamp from word 23.
  auto text = [&](size_t word, size_t words) {
    // The buffer starts out zeroed and at most 63 bytes are copied, so the text is terminated even
    // if the words hold no zero byte.
    char buffer[64] = {};
    std::memcpy(buffer, gps + word, std::min(sizeof buffer - 1, words * sizeof(unsigned)));
    return std::string(buffer);
  };
  // With 4-byte words these are 12 and 24 bytes. The date ends at word 28, just before the
  // reference letters from word 29 on.
  const std::string datum = text(20, 3), date = text(23, 6);
  if (!datum.empty()) {
    CFStringRef s = CopyText(datum.c_str());
    if (s) {
      QVMetaDataSetGPSMapDatum(handle, s);
      CFRelease(s);
    }
  }
  if (!date.empty()) {
    if (QVDateRef stamp = TiffMetaDataUtils::StringToDate(date.c_str(), 0)) {
      QVMetaDataSetGPSDateStamp(handle, stamp);
      QVDateRelease(stamp);
    }
  }
  // Each reference is one character held in a word; the added zero makes it a string. An empty
  // longitude reference gives null in CopyText and is skipped.
  const char latRef[2] = {static_cast<char>(gps[29]), 0}, lonRef[2] = {static_cast<char>(gps[30]), 0};
  for (auto [ref, set] : {std::pair{latRef, &QVMetaDataSetGPSLatitudeRef}, {lonRef, &QVMetaDataSetGPSLongitudeRef}}) {
    if (CFStringRef s = CopyText(ref)) {
      set(handle, s);
      CFRelease(s);
    }
  }
  QVMetaDataSetGPSAltitudeRef(handle, static_cast<int32_t>(gps[31]));
}
}  // namespace

CImageFormatRAW::~CImageFormatRAW() { Close(); }

int CImageFormatRAW::InitSupport() { return LibRawLibrary::Bind(); }

// The caller owns the array. If the list function is not bound, the result is an empty array and
// not an error.
int CImageFormatRAW::GetCameraListCopy(CFArrayRef* outList) {
  if (!outList) return kQVResultBadParam;
  *outList = nullptr;
  if (int err = InitSupport()) return err;
  auto list = RAW_CALL(libraw_cameraList, kCameraList);
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (!array) return kQVResultNotCreated;
  // The list ends with a null pointer.
  for (const char* const* name = list ? list() : nullptr; name && *name; ++name) {
    if (CFStringRef s = CopyText(*name)) {
      CFArrayAppendValue(array, s);
      CFRelease(s);
    }
  }
  *outList = array;
  return 0;
}

CFStringRef CImageFormatRAW::GetLibRawVersionCopy() { return LibRawLibrary::CopyVersion(); }

int CImageFormatRAW::DoProgress(int stage, int iteration, int expected) {
  if (!fProgress) return 0;
  int result = 0;
  // Iteration 0 opens a stage with its name and expected count; later iterations only advance it.
  if (iteration != 0) {
    result = QVProgressDoProgressUpdateStage(fProgress, iteration);
  } else {
    CFStringRef name = StageName(stage);
    result = QVProgressDoProgressBeginStage(fProgress, stage, name, expected);
    if (name) CFRelease(name);
  }
  // A progress cancelled from elsewhere stops LibRaw as its own answer does.
  return result ? result : QVProgressGetCancel(fProgress) ? kQVResultCancelled : 0;
}

// Prepares a handle with the settings of this read but opens nothing yet. Its failures are small
// negative numbers, which the Open methods pass on.
int CImageFormatRAW::OpenHandle(int32_t outputColor) {
  if (InitSupport()) return kLibRawMissing;
  fRaw = RAW_CALL(libraw_init, kInit)(0);
  if (!fRaw) return kNoHandle;
  // Registered before the file is opened, so that the open itself can be cancelled. LibRaw keeps
  // the pointer to this object, which is why the destructor closes the handle.
  RAW_CALL(libraw_set_progress_handler, kSetProgressHandler)(fRaw, &OnProgressHandler, this);
  // Kept because Decode picks the document's colour profile by the same number: 1 for sRGB, 2 for
  // Adobe RGB, 4 for ProPhoto.
  fOutputColor = outputColor;
  // 16-bit output with the camera's white balance and highlights clipped. The depth is asked for
  // here, but Decode goes by the one LibRaw reports.
  fRaw->params.output_bps = 16;
  fRaw->params.use_camera_wb = 1;
  fRaw->params.highlight = 0;
  fRaw->params.output_color = outputColor;
  return 0;
}

int CImageFormatRAW::OpenResult(int result) {
  if (result == LIBRAW_SUCCESS) return 0;
  // A failed open leaves no handle behind, so a later CreateDoc answers with an invalid request
  // and does not work on a half-open file.
  CloseHandle();
  // LibRaw's read error at the open is a file cut short or empty: damaged, not a refused access.
  if (result == LIBRAW_IO_ERROR) return LoggedRaw(kQVDocErrDamaged);
  if (result == LIBRAW_CANCELLED_BY_CALLBACK) return kQVResultCancelled;
  return result;
}

int CImageFormatRAW::Open(CFURLRef url, CFStringRef mode) {
  if (!url) return kQVResultBadParam;
  SetFilePath(url);
  // Adobe RGB or ProPhoto when the options ask; else Adobe RGB for a name beginning with "_".
  CFStringRef name = CFURLCopyLastPathComponent(url);
  const bool underscore = name && CFStringHasPrefix(name, CFSTR("_"));
  if (name) CFRelease(name);
  // The name sets the default, and a profile named in the options overrides it either way.
  int32_t output = underscore ? 2 : 1;
  if (fOptions && fOptions->fColorProfile == kQVProfileAdobeRGB) output = 2;
  if (fOptions && fOptions->fColorProfile == kQVProfileProPhoto) output = 4;
  if (char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(url)) {
    fPath = path;
    std::free(path);
  }
  // A null mode is refused like a writing one. Path and colour choice are already stored at this
  // point.
  if (!mode || !CFStringHasPrefix(mode, CFSTR("r"))) return kLibRawMissing;
  if (int err = RawContainerCheck::CheckFile(url)) return err;  // logged with its reason
  if (int err = OpenHandle(output)) return err;
  // LibRaw opens the file by name: it gets the name of the regular file checked here, so a
  // FIFO or a device put at the path never reaches it.
  QVRegularFile file;
  if (int err = file.Open(fPath)) return LoggedRaw(err);
  struct stat info {};
  // The size comes from the open descriptor, so it belongs to the file that was checked.
  // CheckBounds later compares it with the sensor size the file claims.
  fFileBytes = ::fstat(file.Fd(), &info) == 0 ? uint64_t(info.st_size) : 0;
  // LibRaw's messages name the file, not the descriptor it is opened by.
  RAW_CALL(libraw_set_dataerror_handler, kSetDataErrorHandler)(fRaw, QVLumoraLibRawDataError,
                                                                const_cast<char*>(fPath.c_str()));
  // file has to stay open until LibRaw has returned, since the name it passes on refers to it.
  return OpenResult(QVLumoraLibRawCall([&] { return RAW_CALL(libraw_open_file, kOpenFile)(fRaw, file.Name()); }));
}

int CImageFormatRAW::Open(QVStreamRef stream) {
  if (!stream) return kQVResultBadParam;
  QVStreamRetain(stream);
  // Held from here on even if a later step fails; Close gives the reference back.
  fStream = stream;
  if (InitSupport()) return kLibRawMissing;
  if (int err = QVStreamOpen(stream)) return err;
  // A stream has no name to judge by and the options are not asked, so the output is sRGB.
  if (int err = OpenHandle(1)) return err;
  uint64_t length = 0;
  if (int err = QVStreamGetLength2(stream, &length)) return err;
  // Checked before memory is reserved, so that a wrong length cannot cause a huge allocation.
  if (length == 0 || length > kMaxStreamBytes) return LoggedRaw(kQVResultNotCreated);
  try {
    fStreamBytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    return LoggedRaw(kQVResultNotCreated);
  }
  uint64_t got = 0;
  if (int err = QVStreamRead(stream, fStreamBytes.data(), length, &got)) return err;
  // A stream that delivers less than its stated length is refused, as the rest of the buffer would
  // be zeros posing as file content.
  if (got != length) return LoggedRaw(kQVResultIPPUnsupported);
  if (int err = RawContainerCheck::CheckBytes(fStreamBytes.data(), fStreamBytes.size())) return err;
  fFileBytes = fStreamBytes.size();
  // LibRaw reads from this memory in place, also later while unpacking, so fStreamBytes must not
  // change or shrink until the handle is closed.
  return OpenResult(QVLumoraLibRawCall(
      [&] { return RAW_CALL(libraw_open_buffer, kOpenBuffer)(fRaw, fStreamBytes.data(), fStreamBytes.size()); }));
}

// Can be called repeatedly: stream and handle are set to null once given up. The destructor relies
// on this after an explicit Close.
int CImageFormatRAW::Close() {
  if (fStream) {
    QVStreamRelease(fStream);
    fStream = nullptr;
  }
  CloseHandle();
  // Cleared after the handle is closed, because the data error handler registered in Open was
  // given a pointer into this string.
  fPath.clear();
  return 0;
}

void CImageFormatRAW::CloseHandle() {
  if (!fRaw) return;
  // Made through the wrapper like the other calls that may throw, as the destructor ends up here
  // too. Its result is dropped, and the handle counts as gone in any case.
  QVLumoraLibRawCall([&] {
    RAW_CALL(libraw_close, kClose)(fRaw);
    return 0;
  });
  fRaw = nullptr;
}

// Compares the sensor described in the opened file with the file's size and reserves room for the
// decode. The reservation lives in the caller's object, so it lasts as long as that object does.
int CImageFormatRAW::CheckBounds(QVLumoraRawReservation* room) const {
  const QVLumoraRawFields fields = QVLumoraRawFieldsOf(*fRaw, fFileBytes);
  const int result = room->Reserve(fields);
  if (result == kQVResultIPPUnsupported)
    QVLogUTF8("Raw file too short: its %llu x %llu sensor does not fit its %llu bytes.\n",
              static_cast<unsigned long long>(fields.rawWidth), static_cast<unsigned long long>(fields.rawHeight),
              static_cast<unsigned long long>(fields.fileBytes));
  return result ? LoggedRaw(result) : 0;
}

int CImageFormatRAW::SaveDoc(CImageDoc*) { return kLibRawMissing; }

// Fills the metadata from what LibRaw found when it opened the file; no unpacking is needed.
// Values the camera did not give are left out and not written as zero.
int CImageFormatRAW::UpdateMetaData(CImageDoc* doc) {
  MetaData* metaData = doc->GetMetaData();
  if (!metaData || !fRaw) return 0;
  auto handle = reinterpret_cast<QVMetaDataRef>(metaData);
  const libraw_imgother_t& other = fRaw->other;
  const QVRational shutter = QVUtilsFloatToRational(other.shutter);
  const QVRational aperture = QVUtilsFloatToRational(other.aperture);
  const float biasValue = ExposureBiasOf(fRaw->makernotes.common, 0);
  // A denominator of 0 marks a missing value; it is tested before aperture, shutter speed and bias
  // are set.
  const QVRational bias = std::isnan(biasValue) ? QVRational{0, 0} : QVUtilsFloatToRational(biasValue);
  QVDateRef date = nullptr;
  // The date is made before the first value is set, so a failure here leaves the metadata as it
  // was.
  if (int err = QVDateCreateWithUnixTime(static_cast<int64_t>(other.timestamp), &date)) {
    if (err != kQVResultCancelled) QV_LOG_EVENT(err);
    return err;
  }
  if (CFStringRef make = CopyText(fRaw->idata.make)) {
    metaData->SetMake(make);
    CFRelease(make);
  }
  if (CFStringRef model = CopyText(fRaw->idata.model)) {
    metaData->SetModel(model);
    CFRelease(model);
  }
  // A document that has no size yet keeps its dimensions unset; Decode records them once the
  // processed image's size is known.
  if (doc->GetWidth() > 0 && doc->GetHeight() > 0) metaData->SetDimensions(_QVSize{doc->GetWidth(), doc->GetHeight()});
  metaData->SetISO(static_cast<int32_t>(other.iso_speed));
  metaData->SetDateTime(date);
  QVDateRelease(date);
  if (aperture.denominator != 0) metaData->SetAperture(aperture);
  if (shutter.denominator != 0) metaData->SetShutterSpeed(shutter);
  if (bias.denominator != 0) metaData->SetExposureBias(bias);
  metaData->SetFocalLength(QVUtilsFloatToRational(other.focal_len));
  // No flip keeps the last camera orientation.
  if (const int32_t turned = QVRawFlipToOrientation(fRaw->sizes.flip); turned != 1) fLastCameraOrientation = turned;
  metaData->SetCameraOrientation(fLastCameraOrientation);
  UpdateGPS(other.gpsdata, handle);
  const libraw_lensinfo_t& lens = fRaw->lens;
  if (std::strlen(lens.Lens) <= kMaxLensText) {
    if (CFStringRef s = CopyText(lens.Lens)) {
      metaData->SetLensModel(s);
      CFRelease(s);
    }
  }
  if (std::strlen(lens.LensMake) <= kMaxLensText) {
    if (CFStringRef s = CopyText(lens.LensMake)) {
      metaData->SetLensMake(s);
      CFRelease(s);
    }
  }
  return 0;
}

int CImageFormatRAW::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  // An Open must have succeeded first.
  if (!fRaw) return LoggedRaw(kQVResultInvalidRequest);
  auto* doc = new CImageDoc();
  *outDoc = doc;  // the caller's, also when the decode fails
  return Decode(doc);
}

// Order matters here: the metadata decides the orientations, the thumbnail needs its orientation,
// and the size check must pass before LibRaw unpacks. The layer is added only when the processed
// image's format is known.
int CImageFormatRAW::Decode(CImageDoc* doc) {
  CFStringRef name = (!fStream && GetFilePath()) ? QVFileMgrGetFileNameNoExtCopy(GetFilePath()) : nullptr;
  struct NameHolder {
    CFStringRef s;
    ~NameHolder() {
      if (s) CFRelease(s);
    }
  } nameHolder{name};
  QVImageDataSourceType source = 0;
  int32_t requested = 0, camera = 1;
  bool alpha = false, metaDataOnly = false;
  // Without options the read is a full one without alpha, in the metadata's orientation and with 1
  // as the camera's.
  if (fOptions) {
    source = fOptions->fDataSourceType;
    requested = fOptions->fOrientation;
    camera = fOptions->fCameraOrientation;
    alpha = fOptions->fAddTransparency != 0;
    metaDataOnly = fOptions->fMetaDataOnly != 0 || (fOptions->fPreviewTypes & kQVPreviewMetaDataOnly);
    // Written back so that the owner of the options can see which implementation did the read.
    fOptions->fImplementation = kQVImageFormatImplementationLibRaw;
  }
  // A provisional depth, replaced by the real one after processing; a metadata-only read ends with
  // it.
  doc->SetImageMode(kQVColorSpaceRGB, 8);

  UpdateMetaData(doc);
  // Read after the camera's values and before the reconciliation, which therefore sees both.
  if (!fStream && GetFilePath()) ReadSidecarFile(GetFilePath(), doc);
  if (int err = ReconcileMetaData(doc)) {
    QVLogUTF8("RAW metadata reconciliation failed: (%d).\n", err);
    return err;
  }

  int32_t pixelOrientation = 1, thumbOrientation = 1;
  if (MetaData* metaData = doc->GetMetaData()) {
    // A camera orientation of 0 in the options asks for the one UpdateMetaData stored.
    if (camera == 0) metaData->GetCameraOrientation(&camera);
    // An orientation asked for applies to pixels and thumbnail alike and overrides the metadata.
    if (requested != 0) {
      pixelOrientation = thumbOrientation = requested;
    } else {
      metaData->GetOrientation(&pixelOrientation);
      if (camera != 0) {
        // The stored orientation is adjusted by the camera's, because LibRaw's output has that
        // turn in it already.
        pixelOrientation = MetaData::AdjustOrientation90(camera, pixelOrientation);
        thumbOrientation = pixelOrientation;
        // When the adjustment leaves 0, the thumbnail gets the camera's orientation for one
        // particular model and 0 for the others.
        if (pixelOrientation == 0) thumbOrientation = std::strcmp(fRaw->idata.model, "NX500") == 0 ? camera : 0;
      }
    }
  }

  // The embedded thumbnail, when it is a JPEG (LibRaw lets the end of the file out as an
  // exception when the thumbnail lies beyond it: no thumbnail then).
  int result = QVLumoraLibRawCall([&] { return RAW_CALL(libraw_unpack_thumb, kUnpackThumb)(fRaw); });
  if (result == LIBRAW_IO_ERROR) result = kRawNoThumbnail;
  // A missing thumbnail lets the read go on; any other failure ends it before the costly
  // unpacking.
  if (result != LIBRAW_SUCCESS && result != kRawNoThumbnail)
    return result == LIBRAW_CANCELLED_BY_CALLBACK ? kQVResultCancelled : result;
  // Thumbnails LibRaw delivers in other forms, such as plain bitmaps, are passed over.
  if (result == LIBRAW_SUCCESS && fRaw->thumbnail.tformat == LIBRAW_THUMBNAIL_JPEG && fRaw->thumbnail.thumb &&
      fRaw->thumbnail.tlength > 0) {
    CFDataRef jpeg = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(fRaw->thumbnail.thumb),
                                  static_cast<CFIndex>(fRaw->thumbnail.tlength));
    QVImageRef thumb = nullptr;
    // A JPEG that cannot be decoded just leaves the document without a thumbnail, whereas a
    // failure to turn a decoded one fails the read.
    if (jpeg && QVImageFormatCreateImageFromData(jpeg, kJpegType, &thumb) == 0 && thumb) {
      doc->SetThumbnail(thumb);
      QVImageRelease(thumb);
      if (int err = OrientThumbnail(doc, thumbOrientation)) {
        CFRelease(jpeg);
        return err;
      }
    }
    if (jpeg) CFRelease(jpeg);
  }
  // The document has metadata and perhaps a thumbnail here, but neither a size nor a layer.
  if (metaDataOnly) return 0;

  // The sensor the file claims must fit the file and this process before LibRaw allocates for
  // it. A failed unpack is reported as it is: nothing is processed from data that was not read.
  // The decode's peak stays reserved until its image is copied out (the end of this function).
  QVLumoraRawReservation room;
  if (int err = CheckBounds(&room)) return err;
  result = QVLumoraLibRawCall([&] { return RAW_CALL(libraw_unpack, kUnpack)(fRaw); });
  if (result == LIBRAW_SUCCESS)
    result = QVLumoraLibRawCall([&] { return RAW_CALL(libraw_dcraw_process, kDcrawProcess)(fRaw); });
  // Lack of memory gets a code of this library and a log entry; other LibRaw failures go to the
  // caller unchanged.
  if (result == LIBRAW_UNSUFFICIENT_MEMORY) return LoggedRaw(kQVResultNotCreated);
  if (result != LIBRAW_SUCCESS) return result == LIBRAW_CANCELLED_BY_CALLBACK ? kQVResultCancelled : result;
  // Without alpha, LibRaw writes its rows straight into an image with a buffer of its own (see
  // below); otherwise, or where this LibRaw lacks that writer, its rows are copied from its
  // in-memory image.
  int32_t width = 0, height = 0, colours = 0, bits = 0;
  // The writer fills rows of three colours and cannot leave room for an alpha sample, so a read
  // with alpha takes the copying path.
  const LibRawLibrary::RowWriter* writer = alpha ? nullptr : LibRawLibrary::GetRowWriter();
  if (writer) {
    writer->format(fRaw->parent_class, &width, &height, &colours, &bits);
    // Any other number of colours would not match the three planes of the target image.
    if (colours != 3) writer = nullptr;
  }
  ProcessedImage image;
  // Called at once when there is no writer, or later when the target image turns out to have no
  // buffer to lock.
  auto makeImage = [&]() -> int {
    int made = 0;
    QVLumoraLibRawCall([&] {
      image.reset(RAW_CALL(libraw_dcraw_make_mem_image, kDcrawMakeMemImage)(fRaw, &made));
      return 0;
    });
    if (!image) return LoggedRaw(kQVResultInvalidRequest);
    // In the later case the layer already exists in the size the writer announced, so an image of
    // another size or depth must not be copied into it.
    if (writer && (image->width != width || image->height != height || image->colors != colours || image->bits != bits))
      return LoggedRaw(kQVResultInconsistent);
    width = image->width, height = image->height, colours = image->colors, bits = image->bits;
    return 0;
  };
  if (!writer)
    if (int err = makeImage()) return err;
  if ((bits != 8 && bits != 16) || width <= 0 || height <= 0) return LoggedRaw(kQVResultUnsupportedFormat);
  // 6000 pixels of 3 colours at 16 bits make 6000 x 3 x 2 = 36000 bytes. The factors are widened
  // first, so the product is not computed in 32 bits.
  const size_t rowBytes = size_t(width) * size_t(colours) * size_t(bits / 8);
  // At 4000 such rows the image must hold at least 144000000 bytes, or the row loop would read
  // beyond its end.
  if (image && image->data_size < rowBytes * size_t(height)) return LoggedRaw(kQVResultInconsistent);
  const _QVRect bounds{0, 0, width, height};
  if (MetaData* metaData = doc->GetMetaData()) metaData->SetDimensions(_QVSize{width, height});
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->fImageFormat = 5;
  doc->SetImageMode(kQVColorSpaceRGB, bits);
  QVColorProfileStandardProfile standard = kQVColorProfileStandardNone;
  if (fOutputColor == 1) standard = kQVColorProfileStandardSRGB;
  if (fOutputColor == 2) standard = kQVColorProfileStandardAdobeRGB1998;
  if (fOutputColor == 4) standard = kQVColorProfileStandardProPhoto;
  // A standard profile that cannot be created does not fail the read; the document just goes
  // without one.
  if (standard) {
    if (QVColorProfileRef profile = QVColorProfileCreateStandard(standard)) {
      doc->SetColorProfile(profile);
      QVColorProfileRelease(profile);
    }
  }

  // The layer is named after the file without its extension; a stream gives it an empty name.
  CImageLayer* layer = doc->AddLayer(name ? name : CFSTR(""), bounds, true, alpha ? 1 : 0, 0, 0);
  if (!layer) return LoggedRaw(kQVResultNotCreated);
  QVImageRef pixels = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, bits, alpha ? 4 : 3, kQVColorSpaceRGB, alpha ? 1 : 0, source, &pixels))
    return LoggedRaw(err);
  layer->SetImage(pixels);
  // From here the layer's reference keeps the image alive, and the code below goes on writing
  // through the same pointer.
  QVImageRelease(pixels);
  if (!alpha) doc->fPlanes = QVImageGetNumPlanes(pixels);
  if (writer) {
    // One pass from LibRaw's working image into the image's rows, where the image has a buffer.
    if (void* buffer = QVImageLockBuffer(pixels)) {
      // The image's rows may be longer than the pixels need, so the stride is passed on; a shorter
      // one would make each row run into the next and is refused.
      const int32_t stride = QVImageGetRowBytes(pixels);
      const int err = size_t(stride) < rowBytes
                          ? kQVResultInconsistent
                          : QVLumoraLibRawCall([&] { return writer->copy(fRaw->parent_class, buffer, stride, 0); });
      // Unlocked before the result is looked at, so a failed or cancelled copy does not leave the
      // buffer locked.
      QVImageUnlockBuffer(pixels);
      if (err) return LoggedRaw(err == LIBRAW_CANCELLED_BY_CALLBACK ? kQVResultCancelled : err);
    } else if (int err = makeImage()) {
      return err;
    } else if (image->data_size < rowBytes * size_t(height)) {
      // Here the image came into being only after the size check above, so it is checked now.
      return LoggedRaw(kQVResultInconsistent);
    }
  }
  // image is still null when the writer has filled the buffer, and the copy is then skipped.
  if (image && (colours == 1 || colours == 3)) {
    std::vector<uint8_t> opaque;
    // Bytes of 0xFF are full opacity at both depths: 255 in 8 bits and 65535 in 16. One such row
    // serves all lines.
    if (alpha) opaque.assign(size_t(width) * size_t(bits / 8), 0xFF);
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = image->data + size_t(y) * rowBytes;
      const _QVRect line{0, y, width, 1};
      int err = 0;
      if (colours == 3) {
        err = QVImageWrite2(pixels, line, 0, 2, row, 0, 0);
      } else {
        // A gray row is written to red, green and blue in turn, since the document is RGB in any
        // case.
        for (int32_t plane = 0; plane < 3 && !err; ++plane) err = QVImageWrite2(pixels, line, plane, plane, row, 0, 0);
      }
      if (!err && alpha) err = QVImageWrite2(pixels, line, 3, 3, opaque.data(), 0, 0);
      if (err) return LoggedRaw(err);
    }
  }
  // Frees LibRaw's copy before a possible turn, which needs a second image of its own.
  image.reset();
  // LibRaw has turned the pixels by the camera's orientation already.
  if (pixelOrientation != 1 && pixelOrientation != camera) return OrientImage(doc, pixelOrientation, source);
  // Reached when the wanted orientation is 1 or the camera's own, so the pixels stay as LibRaw
  // delivered them.
  return 0;
}
