// Reading and writing metadata fields through the XMP mapping table.
#include "XMPDoc.h"

#include <CoreFoundation/CFArray.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "DocResultCodes.h"
#include "MetaData.h"
#include "QVLog.h"
#include "QVMetaDataSidecar.h"
#include "QVUtilsString.h"
#include "QVUtilsValues.h"

namespace {
// Moves metadata between an XMP packet, held parsed in fIO, and a MetaDataModel, following the
// rows of sXmpMappingTable. Read parses a packet, checks that it belongs to this kind of image,
// then fills the model; Write and Merge put model fields into fIO and serialise it. Load fills the
// model from a plain dictionary through the same table. GPS coordinates take their own path in the
// packet passes. A model must be set before fields can move. In the packet passes a failing row is
// logged and counted in fErrorCount while the other rows go on.
constexpr int kNoData = 1005;
constexpr int kNoBytes = 1026;
constexpr int kBadText = 1028;
constexpr int kNoArray = -3;

const CFStringRef kXDefault = CFSTR("x-default");
const CFStringRef kSidecarForExtension = CFSTR("SidecarForExtension");

// The caller releases the result, which is null when the bytes are not valid UTF-8.
CFStringRef MakeString(const std::string& text) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                 static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
}

// The UTF-16 units of a text: equal units are what a plain CFStringCompare calls equal.
std::u16string Units(CFStringRef text) {
  std::vector<UniChar> units(static_cast<size_t>(CFStringGetLength(text)));
  if (!units.empty()) CFStringGetCharacters(text, CFRangeMake(0, CFIndex(units.size())), units.data());
  return std::u16string(units.begin(), units.end());
}

// A whole decimal integer within int32, or none.
bool ParseInt32(const std::string& text, int32_t* out) {
  if (text.empty()) return false;
  // The conversion sets errno on overflow but does not clear it on success, so an old value would
  // look like a failure.
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  // Text after the number is refused: "5 stars" fails because the scan stops at the space. The
  // range test then keeps the cast to 32 bits exact.
  if (errno || end == text.c_str() || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return false;
  *out = static_cast<int32_t>(value);
  return true;
}

// "n/d" or a decimal number, as an EXIF rational.
bool ParseRational(const std::string& text, QVRational* out) {
  size_t slash = text.find('/');
  if (slash != std::string::npos) {
    int32_t n = 0, d = 0;
    // Cut at the first slash only: "1/250" gives 1 and 250, while "1/2/3" fails because "2/3" is
    // no integer. A zero denominator is accepted here, and RationalValue copes with it.
    if (!ParseInt32(text.substr(0, slash), &n) || !ParseInt32(text.substr(slash + 1), &d)) return false;
    *out = {n, d};
    return true;
  }
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // The limit keeps the whole part of the number within a signed 32-bit numerator.
  if (errno || end == text.c_str() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 2.0e9) return false;
  *out = QVUtilsFloatToRational(static_cast<float>(value));
  return true;
}

// The text of a string entry, or of a list entry's first item that has text.
CFStringRef EntryText(MetaDataEntry* entry) {
  // The text returned still belongs to the entry, so the caller must not release it. Null means
  // that no item has any text.
  if (entry->GetKind() != MetaDataEntry::kList) return entry->GetString();
  for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
    CFStringRef text = entry->GetListItem(i)->GetString();
    if (text && CFStringGetLength(text) > 0) return text;
  }
  return nullptr;
}

// A zero denominator counts as 0, which keeps infinity and NaN out of the coordinate text.
double RationalValue(QVRational r) { return r.denominator ? double(r.numerator) / double(r.denominator) : 0.0; }
}  // namespace

// The match is exact: "n" and "North" are both refused, and so is a null reference.
bool OrientationValid(CFStringRef ref) {
  if (!ref) return false;
  std::string text = QVUtilsCFStringToStdString(ref);
  return text == "N" || text == "S" || text == "W" || text == "E";
}

// A failure in here is logged but not reported, since a constructor has no result to return.
XmpDoc::XmpDoc() {
  Initialize();
  fIO.Create();
}

XmpDoc::~XmpDoc() {
  // Gives up the references to the model and its owner; the extension is held by a plain retain
  // and needs its own release.
  SetModel(nullptr);
  if (fImageExtension) CFRelease(fImageExtension);
}

// Holds the owner as well as the model, so the object that the model came from lives as long as it
// is used here.
void XmpDoc::SetModel(MetaDataModel* model, CBaseCore* owner) {
  fModel = QVRef<MetaDataModel>::Retain(model);
  fOwner = QVRef<CBaseCore>::Retain(owner);
}

// The MetaData object is passed as the owner of its own model. Null clears both.
void XmpDoc::SetMetaData(MetaData* metaData) { SetModel(metaData ? metaData->GetModel() : nullptr, metaData); }

void XmpDoc::SetImageExtension(CFStringRef extension) {
  // Retained before the old one is released, so setting the string already held does not free it.
  if (extension) CFRetain(extension);
  if (fImageExtension) CFRelease(fImageExtension);
  fImageExtension = extension;
}

CFStringRef XmpDoc::GenericLang() const { return kXDefault; }
CFStringRef XmpDoc::SpecificLang() const { return kXDefault; }

// A failed toolkit start is logged only, and registration is still tried; the code returned is
// that of the registration.
int XmpDoc::Initialize() {
  if (fIO.InitStatus() != 0) QVLogUTF8("Could not initialize QVXMP (%d).", fIO.InitStatus());
  int result = RegisterNamespaces();
  if (result != 0) QVLogUTF8("Register XMP namespaces failed (%d).", result);
  return result;
}

int XmpDoc::RegisterNamespaces() {
  const struct {
    CFStringRef uri;
    CFStringRef prefix;
  } spaces[] = {{kPhotomechanicNSUri, CFSTR("photomechanic")},
                {kZarvoNSUri, CFSTR(kQVXMPZarvoPrefix)},
                {kPanoramaNSUri, CFSTR("GPano")},
                {kLightroomNSUri, CFSTR("lr")},
                {kPlusNSUri, CFSTR("plus")}};
  int result = 0;
  for (const auto& space : spaces) {
    result = fIO.RegisterNamespace(space.uri, space.prefix);
    // A namespace that fails to register is logged, and the loop goes on with the others.
    Logged(result);
  }
  return result;
}

// The code and outValid answer different questions. An empty packet, or one made for another image
// type, returns 0 with outValid false, and the model is not touched. Callers that care whether
// fields were taken must look at both.
int XmpDoc::Read(CFDataRef data, bool* outValid) {
  if (outValid) *outValid = false;
  if (!data) {
    QV_LOG_EVENT(kNoData);
    return kNoData;
  }
  if (CFDataGetLength(data) == 0) return 0;
  const UInt8* bytes = CFDataGetBytePtr(data);
  if (!bytes) {
    QV_LOG_EVENT(kNoBytes);
    return kNoBytes;
  }
  // The size is tested before parsing, so an oversized packet costs no parsing work.
  if (CFDataGetLength(data) > kQVMetaDataXMPMaxBytes) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  int result = fIO.Read(bytes, static_cast<uint64_t>(CFDataGetLength(data)));
  // Gets its own message with the packet's size, because here the parser refused the packet for
  // its structure.
  if (result == kQVResultUnsupported) {
    QVLogUTF8(
        "XMP: a packet of %lld bytes passes the structure bounds (nesting, properties, namespaces or a "
        "document type); dropped\n",
        static_cast<long long>(CFDataGetLength(data)));
    return result;
  }
  bool valid = false;
  if (result == 0) result = ValidateReadContents(&valid);
  if (result != 0) {
    Logged(result);
    return result;
  }
  // Without a model the packet is only parsed into fIO; a later Merge can then write another
  // model's fields into it.
  if (valid && fModel) ReadFields();
  if (outValid) *outValid = valid;
  return 0;
}

// A packet that names no extension is accepted. Only a non-empty name that differs from the
// image's, ignoring case, makes it invalid: for an image extension "CR2" the name "cr2" passes and
// "nef" does not.
int XmpDoc::ValidateReadContents(bool* outValid) {
  *outValid = true;
  // With no image extension set there is nothing to compare, so the packet counts as valid.
  if (!fImageExtension) return 0;
  CFStringRef owner = nullptr;
  int result = fIO.GetString(kQVXMP_PHOTOSHOP_NS, kSidecarForExtension, &owner);
  if (result != 0) return result;
  if (owner && CFStringGetLength(owner) > 0)
    *outValid = CFStringCompare(owner, fImageExtension, kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  if (owner) CFRelease(owner);
  return 0;
}

// Returns 0 even when rows fail; the number of failures is left in fErrorCount, which starts again
// from 0 on each call. The GPS pair adds one failure at most.
int XmpDoc::ReadFields() {
  fErrorCount = 0;
  for (size_t i = 0; i < sXmpMappingTableCount; ++i) {
    int result = ReadField(sXmpMappingTable[i]);
    if (result != 0) {
      Logged(result);
      ++fErrorCount;
    }
  }
  int result = ReadGpsFields();
  if (result != 0) ++fErrorCount;
  return 0;
}

// Decides for both the packet and the dictionary path whether a row is left alone. Write-only rows
// are, and so are fields the model already has unless fOverwrite is set. It reads the model
// without a test, so callers make sure that there is one.
bool XmpDoc::Skipped(const XmpMappingEntry& row) const {
  if (row.direction == kWriteOnly) return true;
  return !fOverwrite && fModel->EntryExist(row.metaNameSpace, row.fieldName);
}

int XmpDoc::ReadField(const XmpMappingEntry& row) {
  if (Skipped(row)) return 0;
  // Must come before the general array test, or an integer array would go to ReadList and be
  // stored as a list of texts.
  if (row.kind == kRational || (row.isArray && row.kind == kInt32)) return ReadCameraValue(row);
  if (row.isArray) return ReadList(row);
  if (row.kind == kDate) {
    QVDateRef date = nullptr;
    int result = fIO.GetDate(row.nameSpace, row.propertyName, &date);
    // Tests the date and not the code, so an object that was handed out is released whatever the
    // result.
    if (date) {
      fModel->SetValueDate(row.metaNameSpace, row.fieldName, date);
      QVDateRelease(date);
    }
    return result;
  }
  if (row.kind == kInt32) {
    int32_t value = 0;
    bool found = false;
    int result = fIO.GetInt32(row.nameSpace, row.propertyName, &value, &found);
    // The flag tells an absent property from a stored 0; without it, missing numbers would enter
    // the model as 0.
    if (result == 0 && found) fModel->SetValueInt32(row.metaNameSpace, row.fieldName, value);
    return result;
  }
  CFStringRef text = nullptr;
  int result;
  if (row.structName)
    result = fIO.GetStructProperty(row.nameSpace, row.structName, row.propertyName, &text);
  else if (row.isLangAlt)
    result = fIO.GetLocalizedString(row.nameSpace, row.propertyName, kXDefault, kXDefault, &text);
  else
    result = fIO.GetString(row.nameSpace, row.propertyName, &text);
  if (text) {
    // Stored only on success, while the release below also covers a text that came with an error.
    if (result == 0) fModel->SetValueString(row.metaNameSpace, row.fieldName, text);
    CFRelease(text);
  }
  return result;
}

// Exposure, aperture, focal length and ISO come from the camera: a packet only fills them
// where the file's own EXIF (read, or already promoted) has none, so a sidecar never
// overrides them. Rationals read "n/d" or a decimal; the ISO array gives its first item.
int XmpDoc::ReadCameraValue(const XmpMappingEntry& row) {
  // Tested even when fOverwrite let the row through, because that flag must not replace the
  // camera's values.
  if (fModel->EntryExist(kQVMetaDataNameSpaceEXIF, row.fieldName) ||
      fModel->EntryExist(kQVMetaDataNameSpaceGlobal, row.fieldName))
    return 0;
  CFStringRef text = nullptr;
  // XMP arrays count from 1, so this is the first item.
  int result = row.isArray ? fIO.GetArrayItem(row.nameSpace, row.propertyName, 1, &text)
                           : fIO.GetString(row.nameSpace, row.propertyName, &text);
  // An absent property arrives here with code 0 and no text, and counts as success.
  if (result != 0 || !text) {
    if (text) CFRelease(text);
    return result;
  }
  std::string value = QVUtilsCFStringToStdString(text);
  CFRelease(text);
  if (row.kind == kRational) {
    QVRational rational{};
    // The code goes back through ReadField to ReadFields, which logs and counts it; the model
    // keeps what it had.
    if (!ParseRational(value, &rational)) return kBadText;
    fModel->SetValueRational(row.metaNameSpace, row.fieldName, rational);
  } else {
    int32_t number = 0;
    if (!ParseInt32(value, &number)) return kBadText;
    fModel->SetValueInt32(row.metaNameSpace, row.fieldName, number);
  }
  return 0;
}

int XmpDoc::ReadList(const XmpMappingEntry& row) {
  CFArrayRef items = nullptr;
  int result = fIO.GetArray(row.nameSpace, row.propertyName, &items);
  if (result != 0) {
    if (items) CFRelease(items);
    Logged(result);
    return result;
  }
  if (!items) return 0;
  // An empty array creates no list, so the field stays absent from the model.
  if (CFArrayGetCount(items) > 0) {
    MetaDataEntry* list = fModel->CreateList(row.metaNameSpace, row.fieldName);
    // A text already in the list or earlier in the array is added once. The texts seen are kept
    // in a set: comparing each item with the whole list made a long keyword bag quadratic.
    std::unordered_set<std::u16string> seen;
    for (CFIndex i = 0; i < list->GetListCount(); ++i)
      if (CFStringRef text = list->GetListItem(i)->GetString()) seen.insert(Units(text));
    for (CFIndex i = 0; i < CFArrayGetCount(items); ++i) {
      // Borrowed from the array, which therefore has to live until the loop is done.
      auto item = static_cast<CFStringRef>(CFArrayGetValueAtIndex(items, i));
      // The insertion tells whether the text was new: "a", "b", "a" adds two items. The comparison
      // is exact, so "Sea" and "sea" are both kept.
      if (item && seen.insert(Units(item)).second) list->AddListItem(item);
    }
  }
  CFRelease(items);
  return 0;
}

// A latitude that fails ends the pass before the longitude is looked at. A latitude already stored
// stays when the longitude fails.
int XmpDoc::ReadGpsFields() {
  int result = ReadGpsField(CFSTR("GPSLatitude"), CFSTR("GPSLatitude"), CFSTR("GPSLatitudeRef"));
  if (result != 0) return result;
  return ReadGpsField(CFSTR("GPSLongitude"), CFSTR("GPSLongitude"), CFSTR("GPSLongitudeRef"));
}

// Coordinates do not pass through the mapping table, so Skipped and fOverwrite play no part here.
int XmpDoc::ReadGpsField(CFStringRef property, CFStringRef field, CFStringRef refField) {
  CFStringRef text = nullptr;
  int result = fIO.GetString(kQVXMP_EXIF_NS, property, &text);
  if (result != 0) {
    if (text) CFRelease(text);
    Logged(result);
    return result;
  }
  if (!text) return 0;
  if (CFStringGetLength(text) > 0) {
    _QVGPSCoordinate coordinate{};
    CFStringRef ref = nullptr;
    result = ConvertToDMS(text, &coordinate, &ref);
    if (result == 0) {
      fModel->SetValueGPSCoordinate(kQVMetaDataNameSpaceGPS, field, coordinate);
      // The letter is stored in a field of its own, because the coordinate carries no hemisphere;
      // WriteGpsFields needs both to build the text again.
      if (ref) fModel->SetValueString(kQVMetaDataNameSpaceGPS, refField, ref);
    } else {
      Logged(result);
    }
    if (ref) CFRelease(ref);
  }
  CFRelease(text);
  return result;
}

// Splits text such as "48,51.5N": 48 degrees before the comma, 51.5 after it, and the letter at
// the end. The half minute becomes 30 seconds, so the result is 48, 51 and 30 with "N". The caller
// releases the letter.
int XmpDoc::ConvertToDMS(CFStringRef text, _QVGPSCoordinate* outCoordinate, CFStringRef* outRef) {
  if (!outCoordinate || !outRef) return kNoData;
  *outCoordinate = {};
  *outRef = nullptr;
  std::string value = QVUtilsCFStringToStdString(text);
  size_t comma = value.find(',');
  if (comma == std::string::npos) return 0;
  // Cleared once for both conversions below, so the later test sees an overflow from either.
  errno = 0;
  char* end = nullptr;
  long degrees = std::strtol(value.c_str(), &end, 10);
  size_t lastDigit = value.find_last_of("0123456789");
  // Requires a digit after the comma, so "48,N" is refused. It also keeps the length of the
  // minutes text positive.
  if (lastDigit == std::string::npos || lastDigit <= comma) {
    QV_LOG_EVENT(kBadText);
    return kBadText;
  }
  std::string ref = value.substr(value.size() - 1);
  if (ref != "N" && ref != "S" && ref != "W" && ref != "E") {
    QV_LOG_EVENT(kBadText);
    return kBadText;
  }
  // Beyond a coordinate's range the text is no coordinate (and no integer conversion may overflow).
  std::string minutesText = value.substr(comma + 1, lastDigit - comma);
  char* minutesEnd = nullptr;
  float minutes = std::strtof(minutesText.c_str(), &minutesEnd);
  // Tested before the casts to 32-bit integers, which are undefined for a float that does not fit.
  // Minutes of exactly 60 are refused as well.
  if (errno || degrees < -180 || degrees > 180 || !std::isfinite(minutes) || minutes < 0 || minutes >= 60) {
    QV_LOG_EVENT(kBadText);
    return kBadText;
  }
  float whole = std::floor(minutes);
  outCoordinate->degrees = {static_cast<int32_t>(degrees), 1};
  outCoordinate->minutes = {static_cast<int32_t>(whole), 1};
  // The fraction of a minute is turned into seconds, which keeps decimals as a rational.
  outCoordinate->seconds = QVUtilsFloatToRational((minutes - whole) * 60.0f);
  *outRef = MakeString(ref);
  return 0;
}

// The counterpart of ConvertToDMS: 48, 51 and 30 with "N" give "48,51.500000N". The caller
// releases the text.
CFStringRef XmpDoc::ConvertFromDMS(const _QVGPSCoordinate& coordinate, CFStringRef ref) {
  double degrees = std::trunc(RationalValue(coordinate.degrees));
  // Brought into a small range before the cast to int; a value that is not finite or too large
  // becomes 0.
  if (!std::isfinite(degrees) || std::fabs(degrees) > 360) degrees = 0;
  double minutes = RationalValue(coordinate.minutes) + RationalValue(coordinate.seconds) / 60.0;
  return CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d,%f%@"), static_cast<int>(degrees), minutes,
                                  ref ? ref : CFSTR(""));
}

// Moves the model's fields into fIO and serialises the result. Success can come with null data
// when no table row was written, so the caller must test the data too. With changedOnly set, table
// rows whose entry is unchanged are passed over.
int XmpDoc::Write(CFDataRef* outData, bool changedOnly) {
  if (outData) *outData = nullptr;
  if (!fModel) {
    QV_LOG_EVENT(kNoBytes);
    return kNoBytes;
  }
  fErrorCount = 0;
  int written = 0;
  WriteFields(fModel.get(), changedOnly, &written);
  // Comes after the fields and before the packet is serialised, so that the extension is inside it
  // and ValidateReadContents can compare it on a later read.
  int result = PrepareMandatoryFields();
  if (result != 0) {
    Logged(result);
    return result;
  }
  // Without an output pointer the fields still reach fIO, but no packet is made.
  if (written == 0 || !outData) return 0;
  result = fIO.Write(outData);
  Logged(result);
  return result;
}

// Works on the packet passed in and not on the model, parsing it into the same fIO that Read and
// Write use. On success with null data there was nothing to remove, and the caller keeps its own
// packet.
int XmpDoc::RemoveField(CFDataRef data, CFStringRef field, CFDataRef* outData) {
  if (outData) *outData = nullptr;
  if (!data || !field || !outData) {
    QV_LOG_EVENT(kNoData);
    return kNoData;
  }
  const UInt8* bytes = CFDataGetBytePtr(data);
  if (CFDataGetLength(data) == 0 || !bytes) return 0;
  if (CFDataGetLength(data) > kQVMetaDataXMPMaxBytes) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  int result = fIO.Read(bytes, static_cast<uint64_t>(CFDataGetLength(data)));
  if (result != 0) {
    Logged(result);
    return result;
  }
  // Records that a delete was asked for, not that the property was there.
  bool any = false;
  // Deleting an absent property is harmless; the packet is written again once a row matched.
  auto remove = [&](CFStringRef ns, CFStringRef property) {
    fIO.DeleteProperty(ns, property);
    any = true;
  };

  // "GPS" stands for a whole group and is matched before the table, so one call removes the listed
  // position properties.
  if (CFEqual(field, CFSTR("GPS"))) {
    for (CFStringRef property : {CFSTR("GPSLatitude"),
                                 CFSTR("GPSLongitude"),
                                 CFSTR("GPSAltitude"),
                                 CFSTR("GPSAltitudeRef"),
                                 CFSTR("GPSTimeStamp"),
                                 CFSTR("GPSVersionID"),
                                 CFSTR("GPSImgDirection"),
                                 CFSTR("GPSImgDirectionRef"),
                                 CFSTR("GPSMapDatum"),
                                 CFSTR("GPSSpeed"),
                                 CFSTR("GPSSpeedRef"),
                                 CFSTR("GPSTrack"),
                                 CFSTR("GPSTrackRef"),
                                 CFSTR("GPSDestLatitude"),
                                 CFSTR("GPSDestLongitude"),
                                 CFSTR("GPSDestBearing"),
                                 CFSTR("GPSDestDistance"),
                                 CFSTR("GPSProcessingMethod"),
                                 CFSTR("GPSAreaInformation"),
                                 CFSTR("GPSDifferential"),
                                 CFSTR("GPSHPositioningError"),
                                 CFSTR("GPSSatellites"),
                                 CFSTR("GPSStatus"),
                                 CFSTR("GPSMeasureMode"),
                                 CFSTR("GPSDOP")})
      remove(kQVXMP_EXIF_NS, property);
  } else {
    // The scan does not stop at a match, because several rows may store the same field under
    // different properties.
    for (size_t i = 0; i < sXmpMappingTableCount; ++i) {
      const XmpMappingEntry& row = sXmpMappingTable[i];
      // For a row inside a structure the whole structure is deleted, including members that belong
      // to other fields.
      if (CFEqual(row.fieldName, field)) remove(row.nameSpace, row.structName ? row.structName : row.propertyName);
    }
    // The comment's standard name, beside the table's own spelling, which other programs do not use.
    if (CFEqual(field, CFSTR("UserComment"))) remove(kQVXMP_EXIF_NS, CFSTR("UserComment"));
  }
  if (!any) return 0;
  result = fIO.Write(outData);
  Logged(result);
  return result;
}

// Writes the fields of another model on top of what fIO holds; fModel is not used. Changed and
// unchanged entries both count, and a packet is made even when no row was written. Properties
// without a matching entry stay as they were.
int XmpDoc::Merge(MetaDataModel* other, CFDataRef* outData) {
  if (outData) *outData = nullptr;
  if (!other || !outData) {
    QV_LOG_EVENT(kNoData);
    return kNoData;
  }
  fErrorCount = 0;
  int written = 0;
  WriteFields(other, false, &written);
  int result = fIO.Write(outData);
  Logged(result);
  return result;
}

// A null object becomes a null model, which the other overload reports as an error.
int XmpDoc::Merge(MetaData* other, CFDataRef* outData) { return Merge(other ? other->GetModel() : nullptr, outData); }

// Without an image extension no owner is recorded, and ValidateReadContents accepts such a packet
// for any image.
int XmpDoc::PrepareMandatoryFields() {
  if (!fImageExtension) return 0;
  return fIO.SetString(kQVXMP_PHOTOSHOP_NS, kSidecarForExtension, fImageExtension);
}

// Returns 0 even when rows fail; callers learn of failures from the log and fErrorCount. Only rows
// that reached fIO are counted as written, not those passed over.
int XmpDoc::WriteFields(MetaDataModel* model, bool changedOnly, int* outWritten) {
  *outWritten = 0;
  for (size_t i = 0; i < sXmpMappingTableCount; ++i) {
    bool written = false;
    int result = WriteField(model, sXmpMappingTable[i], changedOnly, &written);
    if (result != 0) {
      Logged(result);
      ++fErrorCount;
    } else if (written) {
      ++*outWritten;
    }
  }
  WriteGpsFields(model);
  return 0;
}

int XmpDoc::WriteField(MetaDataModel* model, const XmpMappingEntry& row, bool changedOnly, bool* outWritten) {
  *outWritten = false;
  if (row.direction == kReadOnly) return 0;
  // The global namespace comes first, so a value there wins over one in the row's own namespace.
  MetaDataEntry* entry = model->FindEntry(kQVMetaDataNameSpaceGlobal, row.fieldName);
  if (!entry && row.metaNameSpace != kQVMetaDataNameSpaceGlobal)
    entry = model->FindEntry(row.metaNameSpace, row.fieldName);
  // Passing over an absent entry leaves the packet's property as it is; nothing is deleted here.
  if (!entry || (changedOnly && !entry->GetChanged())) return 0;

  int result = 0;
  // Must come before the general array branch, which looks for text and would find none in a
  // number.
  if (row.isArray && row.kind == kInt32) {
    CFStringRef text = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d"), entry->GetInt32());
    result = WriteValuetoList(row, text);
    if (text) CFRelease(text);
  } else if (row.isArray) {
    result = WriteList(row, entry);
  } else if (row.kind == kRational) {
    QVRational value = entry->GetRational();
    // The fraction is written as it stands: 1 and 250 give "1/250", which ParseRational reads back
    // unchanged.
    CFStringRef text =
        CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%d/%d"), value.numerator, value.denominator);
    result = fIO.SetString(row.nameSpace, row.propertyName, text);
    if (text) CFRelease(text);
  } else if (row.kind == kDate) {
    // An entry without a date is passed over with success and does not count as written.
    if (!entry->GetDate()) return 0;
    result = fIO.SetDate(row.nameSpace, row.propertyName, entry->GetDate());
  } else if (row.kind == kInt32) {
    int32_t value = entry->GetInt32();
    // A field that came in as text (a rating of another program) is written as its number.
    if (entry->GetKind() == MetaDataEntry::kString &&
        !ParseInt32(QVUtilsCFStringToStdString(entry->GetString()), &value))
      return 0;
    result = fIO.SetInt32(row.nameSpace, row.propertyName, value);
  } else {
    CFStringRef text = EntryText(entry);
    // Empty text leaves the old property in place, whereas an empty list in WriteList deletes it.
    if (!text || CFStringGetLength(text) == 0) return 0;
    if (row.structName)
      result = fIO.SetStructProperty(row.nameSpace, row.structName, row.propertyName, text);
    else if (row.isLangAlt)
      result = fIO.SetLocalizedString(row.nameSpace, row.propertyName, kXDefault, kXDefault, text);
    else
      result = fIO.SetString(row.nameSpace, row.propertyName, text);
  }
  *outWritten = result == 0;
  return result;
}

// Stores one value as an array of one item, the form that ReadCameraValue expects when it asks for
// the first item. A null value gives an error.
int XmpDoc::WriteValuetoList(const XmpMappingEntry& row, CFStringRef value) {
  const void* items[] = {value};
  CFArrayRef array = value ? CFArrayCreate(kCFAllocatorDefault, items, 1, &kCFTypeArrayCallBacks) : nullptr;
  if (!array) return kNoArray;
  // The array retains the value through its callbacks, so the caller still releases its own
  // reference.
  int result = fIO.SetArray(row.nameSpace, row.propertyName, array);
  CFRelease(array);
  Logged(result);
  return result;
}

int XmpDoc::WriteList(const XmpMappingEntry& row, MetaDataEntry* entry) {
  CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
  if (!array) {
    QV_LOG_EVENT(kNoArray);
    return kNoArray;
  }
  if (entry->GetKind() == MetaDataEntry::kList) {
    for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
      CFStringRef text = entry->GetListItem(i)->GetString();
      // Empty items are dropped, so a list of nothing but empty texts ends up as an empty array.
      if (text && CFStringGetLength(text) > 0) CFArrayAppendValue(array, text);
    }
  } else if (entry->GetString() && CFStringGetLength(entry->GetString()) > 0) {
    // A single text (an artist from EXIF) is a list of one, not an empty list.
    CFArrayAppendValue(array, entry->GetString());
  }
  // With no text left the property is deleted, so clearing the keywords also clears them in the
  // packet. A successful delete counts as a written row.
  int result = CFArrayGetCount(array) > 0 ? fIO.SetArray(row.nameSpace, row.propertyName, array)
                                          : fIO.DeleteProperty(row.nameSpace, row.propertyName);
  CFRelease(array);
  return result;
}

// Runs on each write whatever changedOnly says, since the coordinates have no table row that could
// be tested for changes.
int XmpDoc::WriteGpsFields(MetaDataModel* model) {
  const struct {
    CFStringRef field, refField;
  } coordinates[] = {{CFSTR("GPSLatitude"), CFSTR("GPSLatitudeRef")},
                     {CFSTR("GPSLongitude"), CFSTR("GPSLongitudeRef")}};
  for (const auto& c : coordinates) {
    _QVGPSCoordinate coordinate{};
    // A missing latitude does not stop the longitude from being tried.
    if (!model->GetValueGPSCoordinate(kQVMetaDataNameSpaceGPS, c.field, &coordinate)) continue;
    CFStringRef ref = model->GetValueString(kQVMetaDataNameSpaceGPS, c.refField);
    // A coordinate without its letter is not written and ends the pass, since ConvertToDMS refuses
    // text that does not end in N, S, W or E.
    if (!ref) return 0;
    CFStringRef text = ConvertFromDMS(coordinate, ref);
    if (text) {
      fIO.SetString(kQVXMP_EXIF_NS, c.field, text);
      CFRelease(text);
    }
  }
  return 0;
}

int XmpDoc::Load(CFDictionaryRef dictionary) {
  if (!dictionary) {
    QV_LOG_EVENT(1);
    return 1;
  }
  return ReadFields(dictionary);
}

// Does nothing without a model, because Skipped and the setters need one. Results of single rows
// are not looked at, so one bad value does not hold up the rest.
int XmpDoc::ReadFields(CFDictionaryRef dictionary) {
  if (!fModel) return 0;
  for (size_t i = 0; i < sXmpMappingTableCount; ++i) ReadField(sXmpMappingTable[i], dictionary);
  return 0;
}

// Keys are looked up by the lower-cased property name alone: "CreatorTool" is sought as
// "creatortool". Namespaces play no part, so rows that share a property name take the same value.
int XmpDoc::ReadField(const XmpMappingEntry& row, CFDictionaryRef dictionary) {
  if (Skipped(row)) return 0;
  CFMutableStringRef key = CFStringCreateMutableCopy(kCFAllocatorDefault, 0, row.propertyName);
  if (!key) return 1002;
  CFStringLowercase(key, nullptr);
  auto value = static_cast<CFStringRef>(CFDictionaryGetValue(dictionary, key));
  CFRelease(key);
  // Values that are not strings are ignored, which makes the cast above harmless for the code
  // below.
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return 0;
  // A single text holds the whole list, split at the commas. "sea,sun" gives two items, while
  // "sea, sun" keeps the space in front of the second.
  if (row.isArray && row.kind == kString) {
    MetaDataEntry* list = fModel->CreateList(row.metaNameSpace, row.fieldName);
    std::string text = QVUtilsCFStringToStdString(value);
    size_t start = 0;
    while (true) {
      size_t comma = text.find(',', start);
      CFStringRef part = MakeString(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (part) {
        list->AddListItem(part);
        CFRelease(part);
      }
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  } else if (row.kind == kInt32 && !row.isArray) {
    int32_t number = 0;
    // A 0 is treated like text that is no number: neither is stored.
    if (ParseInt32(QVUtilsCFStringToStdString(value), &number) && number != 0)
      fModel->SetValueInt32(row.metaNameSpace, row.fieldName, number);
  } else if (row.kind == kString) {
    // Rational and date rows, and arrays of integers, match no branch and are left unread in the
    // dictionary.
    fModel->SetValueString(row.metaNameSpace, row.fieldName, value);
  }
  return 0;
}
