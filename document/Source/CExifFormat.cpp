// Resolution, resolution unit and colour space of an EXIF block through libexif, which the
// codec loader binds at run time; and the small block maker kept beside them.
#include "CExifFormat.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "CodecLibrary.h"
#include "QVColorProfile.h"
#include "QVDoc.h"

namespace {
constexpr int kNotParsed = -1;
constexpr uint16_t kExifTagOrientation = 274, kExifTagXResolution = 282, kExifTagYResolution = 283,
                   kExifTagResolutionUnit = 296;
constexpr uint16_t kExifTagColorSpace = 40961, kExifTagShutterSpeed = 37377, kExifTagISO = 34855,
                   kExifTagVersion = 36864;
constexpr uint16_t kExifTagWidth = 256, kExifTagLength = 257;
constexpr double kDefaultResolution = 72;

const char* const kNames[] = {
    "exif_data_new_from_data", "exif_data_free", "exif_data_foreach_content", "exif_content_foreach_entry",
    "exif_data_get_byte_order", "exif_data_dump", "exif_content_get_entry", "exif_get_rational", "exif_get_short",
    "exif_data_new", "exif_entry_new", "exif_content_add_entry", "exif_entry_initialize", "exif_set_srational",
    "exif_set_sshort", "exif_set_short", "exif_entry_unref", "exif_data_save_data", "exif_data_set_byte_order",
    // Loading without libexif's repairs, which add the entries a block "must" have (a colour
    // space of sRGB, a resolution of 72) when the file states none.
    "exif_data_unset_option", "exif_data_load_data"};
enum Fn : size_t {
  kDataNewFromData,
  kDataFree,
  kDataForeachContent,
  kContentForeachEntry,
  kDataGetByteOrder,
  kDataDump,
  kContentGetEntry,
  kGetRational,
  kGetShort,
  kDataNew,
  kEntryNew,
  kContentAddEntry,
  kEntryInitialize,
  kSetSRational,
  kSetSShort,
  kSetShort,
  kEntryUnref,
  kDataSaveData,
  kDataSetByteOrder,
  kDataUnsetOption,
  kDataLoadData
};
static_assert(kDataLoadData + 1 == std::size(kNames), "one index per name");

CodecLibrary& ExifCodecLibrary() {
  static CodecLibrary library(kCodecExif, false, CodecLibrary::Retry::kLoadedStands,
                              std::vector<const char*>(std::begin(kNames), std::end(kNames)));
  return library;
}

template <typename F>
F Call(Fn index) {
  return reinterpret_cast<F>(ExifCodecLibrary().Function(index));
}
#define EXIF_CALL(fn, index) Call<decltype(&fn)>(index)

const ExifIfd kSearchOrder[] = {EXIF_IFD_0, EXIF_IFD_1, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY};
}  // namespace

CExifFormat::~CExifFormat() {
  if (fData) EXIF_CALL(exif_data_free, kDataFree)(fData);
}

int CExifFormat::InitSupport() { return ExifCodecLibrary().Bind(); }

int CExifFormat::LoadFromData(CFDataRef data) {
  if (int result = InitSupport()) return result;
  if (fData) {
    EXIF_CALL(exif_data_free, kDataFree)(fData);
    fData = nullptr;
  }
  ExifData* exif = EXIF_CALL(exif_data_new, kDataNew)();
  if (!exif) return kNotParsed;
  fData = exif;
  if (!data) {
    EXIF_CALL(exif_data_set_byte_order, kDataSetByteOrder)(exif, EXIF_BYTE_ORDER_INTEL);
    fByteOrder = EXIF_BYTE_ORDER_INTEL;
    return 0;
  }
  const CFIndex length = CFDataGetLength(data);
  if (length <= 0 || static_cast<uint64_t>(length) > UINT_MAX) return kNotParsed;
  EXIF_CALL(exif_data_unset_option, kDataUnsetOption)(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  EXIF_CALL(exif_data_load_data, kDataLoadData)(exif, CFDataGetBytePtr(data), static_cast<unsigned int>(length));
  fByteOrder = EXIF_CALL(exif_data_get_byte_order, kDataGetByteOrder)(exif);
  for (ExifIfd ifd : kSearchOrder)
    if (exif->ifd[ifd] && exif->ifd[ifd]->count > 0) return 0;
  return kNotParsed;  // no directory: not an EXIF block libexif reads
}

const void* CExifFormat::FindEntry(uint16_t tag, int format) const {
  if (!fData) return nullptr;
  for (ExifIfd ifd : kSearchOrder) {
    ExifContent* content = fData->ifd[ifd];
    ExifEntry* entry = content ? EXIF_CALL(exif_content_get_entry, kContentGetEntry)(content, ExifTag(tag)) : nullptr;
    if (!entry) continue;
    // The first entry of the tag decides; one of another kind or too short counts as absent.
    const unsigned int need = format == EXIF_FORMAT_RATIONAL ? 8 : 2;
    if (entry->format != format || entry->components < 1 || !entry->data || entry->size < need) return nullptr;
    return entry;
  }
  return nullptr;
}

bool CExifFormat::GetShort(uint16_t tag, uint16_t* outValue) const {
  *outValue = 0;
  auto entry = static_cast<const ExifEntry*>(FindEntry(tag, EXIF_FORMAT_SHORT));
  if (!entry) return false;
  *outValue = EXIF_CALL(exif_get_short, kGetShort)(entry->data, ExifByteOrder(fByteOrder));
  return true;
}

double CExifFormat::GetRational(uint16_t tag, double fallback) const {
  auto entry = static_cast<const ExifEntry*>(FindEntry(tag, EXIF_FORMAT_RATIONAL));
  if (!entry) return fallback;
  ExifRational value = EXIF_CALL(exif_get_rational, kGetRational)(entry->data, ExifByteOrder(fByteOrder));
  if (value.denominator == 0) return fallback;
  return static_cast<double>(value.numerator) / static_cast<double>(value.denominator);
}

CFStringRef CExifFormat::GetColorProfileName() const {
  uint16_t space = 0;
  if (!GetShort(kExifTagColorSpace, &space)) return nullptr;
  if (space == 1) return kQVColorProfileNameSRGB;
  if (space == 2) return kQVColorProfileNameAdobeRGB1998;
  return nullptr;
}

int32_t CExifFormat::GetResUnit() const {
  uint16_t unit = 0;
  if (!GetShort(kExifTagResolutionUnit, &unit)) return 1;
  return QVDocExifToLocalDensityUnits(unit);
}

double CExifFormat::GetResX() const { return GetRational(kExifTagXResolution, kDefaultResolution); }
double CExifFormat::GetResY() const { return GetRational(kExifTagYResolution, kDefaultResolution); }

int32_t CExifFormat::GetOrientation() const {
  uint16_t orientation = 0;
  return GetShort(kExifTagOrientation, &orientation) ? orientation : 1;
}

void* CExifFormat::AddEntry(uint16_t tag) {
  if (!fData || !fData->ifd[EXIF_IFD_EXIF]) return nullptr;
  ExifContent* content = fData->ifd[EXIF_IFD_EXIF];
  if (ExifEntry* existing = EXIF_CALL(exif_content_get_entry, kContentGetEntry)(content, ExifTag(tag))) return existing;
  ExifEntry* entry = EXIF_CALL(exif_entry_new, kEntryNew)();
  if (!entry) return nullptr;
  EXIF_CALL(exif_content_add_entry, kContentAddEntry)(content, entry);
  EXIF_CALL(exif_entry_initialize, kEntryInitialize)(entry, ExifTag(tag));
  EXIF_CALL(exif_entry_unref, kEntryUnref)(entry);  // the directory holds it now
  return EXIF_CALL(exif_content_get_entry, kContentGetEntry)(content, ExifTag(tag));
}

int CExifFormat::SetShutterSpeed(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return 1005;
  auto entry = static_cast<ExifEntry*>(AddEntry(kExifTagShutterSpeed));
  if (!entry || entry->format != EXIF_FORMAT_SRATIONAL || entry->size < 8) return kNotParsed;
  // The APEX time value, -log2(seconds), in thousandths.
  ExifSRational value{static_cast<ExifSLong>(std::lround(-std::log2(seconds) * 1000)), 1000};
  EXIF_CALL(exif_set_srational, kSetSRational)(entry->data, ExifByteOrder(fByteOrder), value);
  return 0;
}

int CExifFormat::SetISO(uint16_t iso) {
  auto entry = static_cast<ExifEntry*>(AddEntry(kExifTagISO));
  if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->size < 2) return kNotParsed;
  EXIF_CALL(exif_set_short, kSetShort)(entry->data, ExifByteOrder(fByteOrder), iso);
  return 0;
}

int CExifFormat::SetDimensions(uint32_t width, uint32_t height) {
  if (width > 0xFFFF || height > 0xFFFF) return 1005;  // kept as SHORT values
  for (auto [tag, value] : {std::pair{kExifTagWidth, width}, std::pair{kExifTagLength, height}}) {
    auto entry = static_cast<ExifEntry*>(AddEntry(tag));
    if (!entry || entry->size < 2) return kNotParsed;
    if (entry->format == EXIF_FORMAT_SHORT)
      EXIF_CALL(exif_set_short, kSetShort)(entry->data, ExifByteOrder(fByteOrder), ExifShort(value));
    else if (entry->format == EXIF_FORMAT_SSHORT)
      EXIF_CALL(exif_set_sshort, kSetSShort)(entry->data, ExifByteOrder(fByteOrder), ExifSShort(value));
    else
      return kNotParsed;
  }
  return 0;
}

int CExifFormat::SetVersion() { return AddEntry(kExifTagVersion) ? 0 : kNotParsed; }

int CExifFormat::CreateExifData(CFDataRef* outData) {
  *outData = nullptr;
  if (!fData) return kNotParsed;
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  EXIF_CALL(exif_data_save_data, kDataSaveData)(fData, &bytes, &size);
  constexpr unsigned int kNameLength = 6;  // "Exif" and two zero bytes
  if (bytes && size > kNameLength)
    *outData = CFDataCreate(nullptr, bytes + kNameLength, static_cast<CFIndex>(size - kNameLength));
  std::free(bytes);
  return *outData ? 0 : kNotParsed;
}
