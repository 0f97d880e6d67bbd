// Reading an EXIF block into metadata fields and building one from them.
#include "ExifDoc.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>
#include <string>

#include "CanonMakerNote.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVUtilsString.h"
#include "TiffMetaDataUtils.h"

using namespace metans;

namespace {

using Action = ExifDoc::ExifMappingAction;

// Fields of the main image: they stand in directory 0, where EXIF readers look for them.
bool IsMainImageTag(uint32_t tag) {
  // CreateExifDoc asks this before it looks at the namespace, so a field listed here lands in
  // directory 0 whichever namespace it came from. Orientation (274) is one example.
  switch (tag) {
    case 270:
    case 271:
    case 272:
    case 274:
    case 282:
    case 283:
    case 296:
    case 305:
    case 306:
    case 315:
    case 18246:
    case 33432:
      return true;
    default:
      return false;
  }
}

// Fields that describe how the main image is stored: the container writes them itself, so a
// block built from the metadata never carries them.
bool IsImageStructureTag(uint32_t tag) {
  // These tags are dropped on writing even when the metadata holds them. ImageWidth (256), for
  // example, has a mapping row and can be read, yet CreateExifDoc skips it.
  switch (tag) {
    case 256:
    case 257:
    case 258:
    case 259:
    case 262:
    case 273:
    case 277:
    case 278:
    case 279:
    case 284:
    case 322:
    case 323:
    case 324:
    case 325:
    case 338:
    case 339:
      return true;
    default:
      return false;
  }
}

// Both tests are needed. Tags 1 and 2 also belong to the interoperability directory, so the number
// alone is not enough, and the directory pointer GPSIFDOffset starts with GPS too but has a tag
// far above 31.
bool IsGPSRow(const TiffFieldInfo* row) { return row->tag <= 31 && std::strncmp(row->name, "GPS", 3) == 0; }

// Rows of the interoperability directory, which the field table leaves out because their
// tags are also GPS tags.
const TiffFieldInfo kInteropPointerRow{kTiffTagInteroperabilityIFD, "InteroperabilityIFD", kTiffTypeLong};
// These rows have static lifetime because AddInteroperability passes their addresses to entries
// that live on after it returns.
const TiffFieldInfo kInteropIndexRow{1, "InteroperabilityIndex", kTiffTypeAscii};
const TiffFieldInfo kInteropVersionRow{2, "InteroperabilityVersion", kTiffTypeUndefined};

// EXIF has no colour space code for Adobe RGB, so such a photo is written as uncalibrated (0xFFFF)
// and the index R03 tells readers which space is meant. The sub-directory hangs on a pointer entry
// in the EXIF directory.
void AddInteroperability(TiffIFD* exif) {
  QVRef<TiffIFD> interop(new TiffIFD());
  QVRef<TiffIFDEntry> index(new TiffIFDEntry());
  index->SetFieldInfo(&kInteropIndexRow);
  index->SetString("R03");
  interop->AddEntry(index.get());
  QVRef<TiffIFDEntry> version(new TiffIFDEntry());
  version->SetFieldInfo(&kInteropVersionRow);
  version->SetString("0100");
  interop->AddEntry(version.get());
  QVRef<TiffIFDEntry> pointer(new TiffIFDEntry());
  pointer->SetFieldInfo(&kInteropPointerRow);
  pointer->SetIFD(interop.get());
  exif->AddEntry(pointer.get());
}

// A null string gives empty text, so callers that must tell the two apart test for null first.
std::string ExifUtf8(CFStringRef s) { return s ? QVUtilsCFStringToStdString(s) : std::string(); }

// The entry kinds whose value this code reads with GetInt32. WriteValue, WriteField and ReadFields
// rely on it before they touch the number.
bool IsIntegerKind(int32_t kind) {
  return kind == MetaDataEntry::kInt32 || kind == 1 || kind == 3 || kind == 7 || kind == 8;
}
bool IsIntegerType(uint16_t type) {
  return type == kTiffTypeByte || type == kTiffTypeShort || type == kTiffTypeLong || type == kTiffTypeSByte ||
         type == kTiffTypeSShort || type == kTiffTypeSLong;
}
bool IsRationalType(uint16_t type) { return type == kTiffTypeRational || type == kTiffTypeSRational; }
// Text goes to ASCII fields and to the undefined fields that hold text.
bool TakesText(const TiffFieldInfo* row) {
  return row->type == kTiffTypeAscii || row->tag == kTiffTagUserComment || row->tag == kTiffTagExifVersion;
}

// The list's items joined with "; ".
std::string JoinList(const MetaDataEntry* entry) {
  std::string out;
  for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
    const MetaDataEntry* item = entry->GetListItem(i);
    // Items without text are passed over before the separator is added, so they leave no stray ";
    // " behind.
    if (!item || !item->GetString()) continue;
    if (!out.empty()) out += "; ";
    out += ExifUtf8(item->GetString());
  }
  return out;
}

// Text meant for a numeric field is dropped without an error and without creating an entry, so the
// field is simply absent from the block.
void SetText(TiffIFD* dir, const TiffFieldInfo* row, const std::string& text) {
  if (!TakesText(row)) return;
  if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag)) e->SetString(text);
}

// A whole number fits a rational field as n/1, so 72 for XResolution is written as 72/1. Fields of
// other types get no entry.
void SetInteger(TiffIFD* dir, const TiffFieldInfo* row, int32_t value) {
  if (IsIntegerType(row->type)) {
    if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag)) e->SetInt32(value);
  } else if (IsRationalType(row->type)) {
    if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag)) e->SetRational(QVRational{value, 1});
  }
}

// An integer field takes the quotient cut towards zero: 5/2 is stored as 2. A zero denominator has
// no quotient, so an integer field is then left out, while a rational field takes the pair
// unchanged.
void SetRational(TiffIFD* dir, const TiffFieldInfo* row, QVRational value) {
  if (IsRationalType(row->type)) {
    if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag)) e->SetRational(value);
  } else if (IsIntegerType(row->type) && value.denominator != 0) {
    if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag))
      e->SetInt32(int32_t(double(value.numerator) / double(value.denominator)));
  }
}

// Writing by the entry's value kind.
void WriteValue(TiffIFD* dir, const TiffFieldInfo* row, const MetaDataEntry* entry) {
  // The kind says what the value is and the row says what the field can hold. The setters compare
  // the two, and a pair that does not fit writes nothing.
  switch (entry->GetKind()) {
    case MetaDataEntry::kRational:
      SetRational(dir, row, entry->GetRational());
      break;
    case MetaDataEntry::kDate:
      if (entry->GetDate()) SetText(dir, row, TiffMetaDataUtils::DateToString(entry->GetDate()));
      break;
    case MetaDataEntry::kString:
      if (entry->GetString()) SetText(dir, row, ExifUtf8(entry->GetString()));
      break;
    case MetaDataEntry::kGPSCoordinate:
      // A coordinate is written only to rational fields and has no fallback to text or integers.
      if (IsRationalType(row->type)) {
        if (TiffIFDEntry* e = dir->AddEntryWithTag(row->tag)) e->SetGPSCoordinate(entry->GetGPSCoordinate());
      }
      break;
    case MetaDataEntry::kList:
      SetText(dir, row, JoinList(entry));
      break;
    default:
      if (IsIntegerKind(entry->GetKind())) SetInteger(dir, row, entry->GetInt32());
      break;
  }
}

// Writing with the row's action.
void WriteField(TiffIFD* dir, TiffIFD* exif, const TiffFieldInfo* row, const MetaDataEntry* entry, Action action) {
  // Handles the fields whose stored form differs from the document's, and leaves the rest to
  // WriteValue. It is the writing counterpart of ReadFields.
  switch (action) {
    case ExifDoc::kActionList:
      // Keywords or Artist may also hold a single string instead of a list; that is then written
      // by its own kind.
      if (entry->GetKind() == MetaDataEntry::kList)
        SetText(dir, row, JoinList(entry));
      else
        WriteValue(dir, row, entry);
      break;
    case ExifDoc::kActionColorSpace: {
      if (!IsIntegerKind(entry->GetKind())) break;
      const uint32_t code = uint32_t(entry->GetInt32());
      SetInteger(dir, row, ExifDoc::ProfileToColorSpace(code));
      // The field's code alone cannot name Adobe RGB, so the interoperability directory is added
      // beside it. As dir is never null here, its equality with exif also shows that exif exists.
      if (code == kQVColorProfileStandardAdobeRGB1998 && dir == exif) AddInteroperability(exif);
      break;
    }
    case ExifDoc::kActionResUnit:
      // Turns the document's density unit back into the EXIF code, undoing the conversion
      // ReadFields makes.
      if (IsIntegerKind(entry->GetKind())) SetInteger(dir, row, QVDocLocalToExifDensityUnits(entry->GetInt32()));
      break;
    // Nothing is written for these. PixelXDimension, PixelYDimension and CompressedBitsPerPixel
    // end here.
    case ExifDoc::kActionNotWritten:
    case ExifDoc::kActionMove:
    case ExifDoc::kActionRemove:
      break;
    default:  // dates are written by their kind as EXIF text
      WriteValue(dir, row, entry);
      break;
  }
}

// Owns a CFString for the length of a scope, which spares the loops below a release on each
// continue. Copying is deleted because two owners would release the same string twice.
struct CFName {
  explicit CFName(const char* text)
      : ref(CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8)) {}
  ~CFName() {
    // CFRelease must not be given null, which ref is if the string could not be created.
    if (ref) CFRelease(ref);
  }
  CFName(const CFName&) = delete;
  CFName& operator=(const CFName&) = delete;
  CFStringRef ref;
};
}  // namespace

namespace {
// Both directions use this table. ReadFields looks entries up by the first column, while
// MapFieldWrite searches the third and hands out the first, so a row whose two names differed
// would rename the field between model and block.
const ExifDoc::ExifMapping kExifMappingTable[] = {
    {"SerialNumber", kEXIF, "SerialNumber", ExifDoc::kActionNone},
    {"Make", kEXIF, "Make", ExifDoc::kActionNone},
    {"Model", kEXIF, "Model", ExifDoc::kActionNone},
    {"Copyright", kEXIF, "Copyright", ExifDoc::kActionNone},
    {"DateTime", kEXIF, "DateTime", ExifDoc::kActionDate},
    {"DateTimeOriginal", kEXIF, "DateTimeOriginal", ExifDoc::kActionDate},
    {"Orientation", kEXIF, "Orientation", ExifDoc::kActionNone},
    {"Rating", kEXIF, "Rating", ExifDoc::kActionNone},
    {"UserComment", kEXIF, "UserComment", ExifDoc::kActionNone},
    {"Description", kEXIF, "Description", ExifDoc::kActionNone},
    {"Keywords", kEXIF, "Keywords", ExifDoc::kActionList},
    {"Software", kEXIF, "Software", ExifDoc::kActionNone},
    {"Artist", kEXIF, "Artist", ExifDoc::kActionList},
    {"ResolutionUnit", kEXIF, "ResolutionUnit", ExifDoc::kActionResUnit},
    {"BitsPerSample", kEXIF, "BitsPerSample", ExifDoc::kActionNone},
    {"SamplesPerPixel", kEXIF, "SamplesPerPixel", ExifDoc::kActionNone},
    {"ImageWidth", kEXIF, "ImageWidth", ExifDoc::kActionNone},
    {"ImageLength", kEXIF, "ImageLength", ExifDoc::kActionNone},
    {"ColorSpace", kEXIF, "ColorSpace", ExifDoc::kActionColorSpace},
    {"XResolution", kEXIF, "XResolution", ExifDoc::kActionNone},
    {"YResolution", kEXIF, "YResolution", ExifDoc::kActionNone},
    {"ExposureTime", kEXIF, "ExposureTime", ExifDoc::kActionNone},
    {"FNumber", kEXIF, "FNumber", ExifDoc::kActionNone},
    {"FocalLength", kEXIF, "FocalLength", ExifDoc::kActionNone},
    {"ISOSpeedRatings", kEXIF, "ISOSpeedRatings", ExifDoc::kActionNone},
    {"ApertureValue", kEXIF, "ApertureValue", ExifDoc::kActionNone},
    {"ExposureBiasValue", kEXIF, "ExposureBiasValue", ExifDoc::kActionNone},
    {"CompressedBitsPerPixel", kEXIF, "CompressedBitsPerPixel", ExifDoc::kActionRemove},
    {"PixelXDimension", kEXIF, "PixelXDimension", ExifDoc::kActionNotWritten},
    {"PixelYDimension", kEXIF, "PixelYDimension", ExifDoc::kActionNotWritten},
    {"GPSVersionID", kGPS, "GPSVersionID", ExifDoc::kActionNone},
    {"GPSLatitudeRef", kGPS, "GPSLatitudeRef", ExifDoc::kActionNone},
    {"GPSLatitude", kGPS, "GPSLatitude", ExifDoc::kActionNone},
    {"GPSLongitudeRef", kGPS, "GPSLongitudeRef", ExifDoc::kActionNone},
    {"GPSLongitude", kGPS, "GPSLongitude", ExifDoc::kActionNone},
    {"GPSAltitude", kGPS, "GPSAltitude", ExifDoc::kActionNone},
    {"GPSAltitudeRef", kGPS, "GPSAltitudeRef", ExifDoc::kActionNone},
    {"GPSImgDirection", kGPS, "GPSImgDirection", ExifDoc::kActionNone},
    {"GPSTimeStamp", kGPS, "GPSTimeStamp", ExifDoc::kActionNone},
    {"GPSDateStamp", kGPS, "GPSDateStamp", ExifDoc::kActionNone},
};
// Stops the build when a row is added or lost without this count being changed too.
static_assert(sizeof(kExifMappingTable) / sizeof(kExifMappingTable[0]) == 40, "the mapping table has 40 rows");
}  // namespace

const ExifDoc::ExifMapping* ExifDoc::GetMappingTable(size_t* outCount) {
  if (outCount) *outCount = sizeof(kExifMappingTable) / sizeof(kExifMappingTable[0]);
  return kExifMappingTable;
}

ExifDoc::ExifDoc() = default;

ExifDoc::~ExifDoc() {
  if (fMetaData) fMetaData->Release();
}

// The new object is retained before the old one is released, so setting the object already held
// cannot destroy it in between. Null detaches the metadata, after which Read and Write answer
// kQVResultBadParam.
void ExifDoc::SetMetaData(MetaData* metaData) {
  if (metaData) metaData->AddRef();
  if (fMetaData) fMetaData->Release();
  fMetaData = metaData;
}

// SetMetaData must come first, and SetLoadThumbnail(true) too if the thumbnail is wanted.
int ExifDoc::Read(QVStreamRef stream) {
  if (!fMetaData) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVImageRef thumbnail = nullptr;
  int rc = ReadInto(fMetaData->GetModel(), stream, fLoadThumbnail, &thumbnail);
  // A block without a thumbnail leaves the metadata's present one in place. The reference from
  // ReadInto is given up once the metadata has been handed the image.
  if (thumbnail) {
    fMetaData->SetThumbnail(thumbnail);
    QVImageRelease(thumbnail);
  }
  return rc;
}

// A return of 0 does not promise data: *outData stays null when there is nothing to write, so
// callers have to test both.
int ExifDoc::Write(QVStreamByteOrder byteOrder, CFDataRef* outData) {
  if (!outData) return kQVResultBadParam;
  *outData = nullptr;
  if (!fMetaData) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  MetaDataModel* model = fMetaData->GetModel();
  QVImageRef thumbnail = fMetaData->GetThumbnail();
  int32_t unit = 0;
  // Without any field directory 0 would stay empty, and WriteFrom would then return no data and
  // lose the thumbnail. A ResolutionUnit other than 0 in the Global namespace is enough on its
  // own. The unit is set in the attached model itself, so it is still there after the call.
  if (thumbnail && !model->HasNameSpaceTags(kEXIF) &&
      !(model->GetValueInt32(kGlobal, CFSTR("ResolutionUnit"), &unit) && unit != 0)) {
    // A thumbnail alone still needs a block: per inch (EXIF 2) gives it one.
    model->SetValueInt32(kEXIF, CFSTR("ResolutionUnit"), QVDocExifToLocalDensityUnits(2));
  }
  return WriteFrom(model, thumbnail, byteOrder, outData);
}

TiffBehaviorList ExifDoc::getMakerNoteTagBehaviors() {
  return {{kTiffTagMakerNote, kTiffTagExifIFD, kTiffBehaviorIFD},
          {kTiffTagInteroperabilityIFD, kTiffTagExifIFD, kTiffBehaviorIFD}};
}

uint16_t ExifDoc::ProfileToColorSpace(uint32_t profileCode) {
  return profileCode == kQVColorProfileStandardSRGB ? 1 : 0xFFFF;
}

// A field without a row keeps its name, goes to the EXIF namespace and gets no special action. In
// that case *outName is the caller's own pointer and lasts only as long as fieldName does.
void ExifDoc::MapFieldWrite(const char* fieldName, const char** outName, QVMetaDataNameSpace* outNameSpace,
                            ExifMappingAction* outAction) {
  for (const ExifMapping& row : kExifMappingTable) {
    if (std::strcmp(row.fieldName, fieldName) == 0) {
      *outName = row.exifName;
      *outNameSpace = row.nameSpace;
      *outAction = row.action;
      return;
    }
  }
  *outName = fieldName;
  *outNameSpace = kEXIF;
  *outAction = kActionNone;
}

// Converts the freshly loaded entries in place, from EXIF form to the document's. It should run
// once per load, because a second pass would put the resolution unit through its conversion again.
int ExifDoc::ReadFields(MetaDataModel* model) {
  for (const ExifMapping& row : kExifMappingTable) {
    CFName name(row.exifName);
    // Rows for GPS fields are looked up in the EXIF namespace too, as ReadInto loads the whole
    // block under it.
    MetaDataEntry* entry = model->FindEntry(kEXIF, name.ref);
    if (!entry) continue;
    switch (row.action) {
      case kActionList:
        if (entry->GetKind() == MetaDataEntry::kString && entry->GetString()) {
          // The text is copied first because removing the entry may free it along with its string.
          // The value then returns as a list with one item.
          CFStringRef text = CFStringCreateCopy(kCFAllocatorDefault, entry->GetString());
          model->RemoveEntry(entry);
          model->AddListValue(kEXIF, name.ref, text);
          CFRelease(text);
        }
        break;
      case kActionColorSpace:
        if (IsIntegerKind(entry->GetKind())) entry->SetInt32(entry->GetInt32());
        break;
      case kActionDate:
        if (entry->GetKind() == MetaDataEntry::kString && entry->GetString()) {
          QVDateRef date = TiffMetaDataUtils::StringToDate(ExifUtf8(entry->GetString()).c_str(), 0);
          // Text that does not parse as a date stays in the entry as a string.
          if (date) {
            entry->SetDate(date);
            QVDateRelease(date);
          }
        }
        break;
      case kActionResUnit:
        // The model holds the document's own unit codes, so the EXIF code is translated here and
        // translated back by WriteField.
        if (IsIntegerKind(entry->GetKind())) entry->SetInt32(QVDocExifToLocalDensityUnits(entry->GetInt32()));
        break;
      case kActionMove: {
        CFName target(row.fieldName);
        model->RemoveEntry(row.nameSpace, target.ref);
        // The extra reference keeps the entry alive between its removal and its return. It is
        // renamed while outside the model, since the model's keys are made of name and namespace.
        QVRef<MetaDataEntry> moved = QVRef<MetaDataEntry>::Retain(entry);
        model->RemoveEntry(entry);
        moved->SetName(target.ref);
        moved->SetNameSpace(row.nameSpace);
        model->AddEntry(moved.get());
        break;
      }
      case kActionRemove:
        model->RemoveEntry(entry);
        break;
      default:
        break;
    }
  }
  return 0;
}

// Answers 0 when there is nothing to decode: no document, no EXIF directory, no maker note or
// another make. It needs the Make field in the model, so the fields have to be loaded before it is
// called.
int ExifDoc::ReadMakerNote(MetaDataModel* model, QVStreamRef stream, TiffDoc* doc) {
  const TiffIFD* ifd0 = doc ? doc->GetIFD(0) : nullptr;
  const TiffIFDEntry* pointer = ifd0 ? ifd0->GetEntry(kTiffTagExifIFD) : nullptr;
  const TiffIFD* exif = pointer ? pointer->GetIFD() : nullptr;
  if (!exif || !exif->GetEntry(kTiffTagMakerNote)) return 0;
  CFStringRef make = model->GetValueString(kEXIF, CFSTR("Make"));
  // The whole string has to match apart from case: "CANON" passes, "Canon Inc." does not.
  if (!make || CFStringCompare(make, CFSTR("Canon"), kCFCompareCaseInsensitive) != kCFCompareEqualTo) return 0;
  // The maker note's lens and focus distance, read again from the block with Canon's layout.
  return canon::parseCanonMakerNote(stream, model);
}

// Loads the fields, converts them, then adds the maker note and the thumbnail. Only bad arguments,
// a failing stream or an unreadable TIFF structure are answered as errors.
int ExifDoc::ReadInto(MetaDataModel* model, QVStreamRef stream, bool loadThumbnail, QVImageRef* outThumbnail) {
  if (outThumbnail) *outThumbnail = nullptr;
  if (!model || !stream) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // An empty block (an EXIF segment with nothing after its name) holds no fields.
  uint64_t length = 0;
  int rc = QVStreamGetLength(stream, &length);
  if (rc != 0 || length == 0) return rc;
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(stream);
  // The behaviours decide which tags are followed as directories, so they have to be set before
  // the document is read.
  doc->SetTagBehaviors(getMakerNoteTagBehaviors());
  rc = doc->Read(0);
  if (rc != 0) {
    if (rc != kQVResultCancelled) QVLogUTF8("EXIF: block not read (%d)\n", rc);
    return rc;
  }
  if (doc->GetIFDCount() > 0) {
    // The order matters: ReadFields works on the entries this call creates, and ReadMakerNote
    // looks for the camera make among them.
    TiffMetaDataUtils::LoadIFD(model, doc->GetIFD(0), kEXIF);
    ReadFields(model);
    rc = ReadMakerNote(model, stream, doc.get());
    // The failure is only logged, so a damaged maker note does not cost the caller the fields
    // already read.
    if (rc != 0 && rc != kQVResultCancelled) QVLogUTF8("EXIF: maker note not read (%d)\n", rc);
  }
  // Directory 1 holds the thumbnail, so a block with a single directory has none to load.
  if (doc->GetIFDCount() > 1 && loadThumbnail && outThumbnail) {
    rc = TiffMetaDataUtils::LoadThumbnail(doc.get(), outThumbnail);
    if (rc != 0 && rc != kQVResultCancelled) QVLogUTF8("EXIF: thumbnail not read (%d)\n", rc);
  }
  return 0;
}

// Sorts the model's fields into directories and attaches those that received entries. *outDoc is
// set even when the thumbnail step fails, so the caller has to release the document whatever the
// result.
int ExifDoc::CreateExifDoc(MetaDataModel* model, QVImageRef thumbnail, QVStreamByteOrder byteOrder, TiffDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetByteOrder(byteOrder);
  TiffIFD* ifd0 = doc->AddIFD();
  QVRef<TiffIFD> exif, gps;

  if (model) {
    for (const MetaDataModel::Key& key : model->GetKeys()) {
      const QVMetaDataNameSpace ns = key.second;
      if (ns != kGlobal && ns != kEXIF && ns != kGPS) continue;
      // The TIFF field table must know the model's name here and the written name further down; a
      // field unknown to it has no tag and cannot be written.
      if (!TiffSupport::GetFieldInfoForName(key.first.c_str())) continue;
      CFName keyName(key.first.c_str());
      const MetaDataEntry* entry = model->FindEntry(ns, keyName.ref);
      if (!entry) continue;

      const char* written = nullptr;
      QVMetaDataNameSpace target = kEXIF;
      ExifMappingAction action = kActionNone;
      MapFieldWrite(key.first.c_str(), &written, &target, &action);
      const TiffFieldInfo* row = TiffSupport::GetFieldInfoForName(written);
      // Size, bit depth and similar fields of the original file stop here, as they need not fit
      // the file this block will go into.
      if (!row || IsImageStructureTag(row->tag)) continue;

      TiffIFD* dir = nullptr;
      if (IsMainImageTag(row->tag)) {
        dir = ifd0;
      } else if (target == kGPS || IsGPSRow(row)) {
        // The directory is made at the first field that needs it, so a photo without position data
        // gets no GPS directory.
        if (!gps) gps = QVRef<TiffIFD>(new TiffIFD());
        dir = gps.get();
      } else {
        if (!exif) exif = QVRef<TiffIFD>(new TiffIFD());
        dir = exif.get();
      }
      // Keys come by name and then namespace, so the Global value is written first and wins.
      if (dir->GetEntry(row->tag)) continue;
      // This may add nothing when the value does not suit the field. The same field from a later
      // namespace then still gets its turn, and a directory can stay empty, which is why the
      // entries are counted below.
      WriteField(dir, exif.get(), row, entry, action);
    }
  }

  // The capture date falls back to the Global modification date.
  QVDateRef modified = model ? model->GetValueDate(kGlobal, CFSTR("DateTime")) : nullptr;
  // An original date already written from the model is kept. Otherwise the EXIF directory may have
  // to be created for this one field.
  if (modified && !(exif && exif->GetEntry(kTiffTagDateTimeOriginal))) {
    if (!exif) exif = QVRef<TiffIFD>(new TiffIFD());
    exif->SetString(kTiffTagDateTimeOriginal, TiffMetaDataUtils::DateToString(modified));
  }
  // The count is taken before the version fields are added; they would otherwise make an empty
  // directory look worth writing.
  if (exif && exif->GetEntryCount() > 0) {
    // The two version fields every EXIF directory carries.
    if (!exif->GetEntry(kTiffTagExifVersion)) exif->SetString(kTiffTagExifVersion, "0231");
    if (!exif->GetEntry(kTiffTagFlashpixVersion)) exif->SetString(kTiffTagFlashpixVersion, "0100");
    ifd0->SetIFD("EXIFIFDOffset", exif.get());
  }
  if (gps && gps->GetEntryCount() > 0) ifd0->SetIFD("GPSIFDOffset", gps.get());

  int rc = 0;
  // Directory 0 was added at the start, so the thumbnail's directory comes second, where readers
  // expect it.
  if (thumbnail) rc = TiffMetaDataUtils::CreateThumbnail(doc.get(), thumbnail);
  *outDoc = doc.Detach();
  return rc;
}

int ExifDoc::WriteFrom(MetaDataModel* model, QVImageRef thumbnail, QVStreamByteOrder byteOrder, CFDataRef* outData) {
  if (!outData) return kQVResultBadParam;
  *outData = nullptr;
  TiffDoc* built = nullptr;
  int rc = CreateExifDoc(model, thumbnail, byteOrder, &built);
  // Adopts the document before the result is tested, so that it is also released when the
  // thumbnail step failed.
  QVRef<TiffDoc> doc(built);
  if (rc != 0) return rc;
  // An empty directory 0 is not an error: the call answers 0 and leaves *outData null.
  if (!doc || !doc->GetIFD(0) || doc->GetIFD(0)->GetEntryCount() == 0) return 0;

  // Created without data, the stream serves as the memory the document is written into.
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  if (!stream) return kQVResultNoMemory;
  rc = QVStreamOpen(stream);
  if (rc == 0) {
    doc->SetStream(stream);
    rc = doc->Write();
    // The document outlives the stream, which is released below while doc goes only at the end of
    // the function, so the link is cut here after success and failure alike.
    doc->SetStream(nullptr);
  }
  if (rc == 0) {
    // The bytes belong to the stream and may go with it, so the caller receives a copy of its own
    // to release.
    CFDataRef data = QVStreamGetData(stream);
    *outData = data ? CFDataCreateCopy(kCFAllocatorDefault, data) : nullptr;
    if (!*outData) rc = kQVResultNoMemory;
  }
  QVStreamRelease(stream);
  return rc;
}
