// Loading TIFF directories into metadata namespaces: a TIFF file's main directory, any
// directory entry by entry, lens information and the EXIF colour space.
#include <CoreFoundation/CoreFoundation.h>

#include "MetaDataModel.h"
#include "QVColorProfile.h"
#include "QVLog.h"
#include "TiffDoc.h"
#include "TiffMetaDataUtils.h"

namespace {

// Tag numbers have meaning only within their directory: 1 is looked up in the interoperability
// directory here, not in the main one.
constexpr uint32_t kLoadTagMake = 271, kLoadTagModel = 272, kLoadTagOrientation = 274, kLoadTagXResolution = 282,
                   kLoadTagYResolution = 283, kLoadTagResolutionUnit = 296, kLoadTagSoftware = 305,
                   kLoadTagArtist = 315, kLoadTagRating = 18246, kLoadTagBitsPerSample = 258,
                   kLoadTagSamplesPerPixel = 277, kLoadTagDescription = 270, kLoadTagCopyright = 33432,
                   kLoadTagColorSpace = 40961, kLoadTagLensInfo = 42034, kLoadTagInteroperability = 40965,
                   kLoadTagInteroperabilityIndex = 1;

// Owns a CFString for the length of a scope. Copying is deleted because two owners would release
// the same string twice. The reference is null when the text is not valid UTF-8, so callers that
// pass file text test it before use.
struct CFText {
  explicit CFText(const std::string& text)
      : ref(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()),
                                    CFIndex(text.size()), kCFStringEncodingUTF8, false)) {}
  explicit CFText(const char* text)
      : ref(CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8)) {}
  ~CFText() {
    if (ref) CFRelease(ref);
  }
  CFText(const CFText&) = delete;
  CFText& operator=(const CFText&) = delete;
  CFStringRef ref;
};

// The first value as an integer, whatever numeric type the file used.
bool FirstInt(const TiffIFDEntry* e, int32_t* out) {
  // A false return leaves the output untouched, here and in FirstRational.
  if (e->GetValueKind() == TiffIFDEntry::kInt && !e->GetInts().empty()) {
    *out = e->GetInt32();
    return true;
  }
  // Rationals are cut toward zero, so 725/10 gives 72. A zero denominator yields no value instead
  // of a division by zero.
  if (e->GetValueKind() == TiffIFDEntry::kRational && !e->GetRationals().empty()) {
    const QVRational r = e->GetRational();
    if (r.denominator == 0) return false;
    *out = int32_t(double(r.numerator) / double(r.denominator));
    return true;
  }
  return false;
}

// The first value as a rational; integers become n/1.
bool FirstRational(const TiffIFDEntry* e, QVRational* out) {
  // Unlike FirstInt, this passes a zero denominator on unchanged, since nothing is divided here.
  if (e->GetValueKind() == TiffIFDEntry::kRational && !e->GetRationals().empty()) {
    *out = e->GetRational();
    return true;
  }
  if (e->GetValueKind() == TiffIFDEntry::kInt && !e->GetInts().empty()) {
    *out = QVRational{e->GetInt32(), 1};
    return true;
  }
  return false;
}

// Nothing is stored when the entry has no string or its bytes are not valid UTF-8, so an earlier
// value under the same name survives.
void StoreString(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, const TiffIFDEntry* e) {
  const std::string* text = e->GetString();
  if (!text) return;
  CFText key(name), value(*text);
  if (key.ref && value.ref) model->SetValueString(ns, key.ref, value.ref);
}

// Adds to a list value where StoreString sets a single one; the artist is kept this way.
void AppendListItem(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, const TiffIFDEntry* e) {
  const std::string* text = e->GetString();
  if (!text) return;
  CFText key(name), value(*text);
  if (key.ref && value.ref) model->AddListValue(ns, key.ref, value.ref);
}

// Only the first value is kept: bits per sample of 8, 8, 8 are stored as 8.
void StoreInt(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, const TiffIFDEntry* e) {
  int32_t value = 0;
  if (!FirstInt(e, &value)) return;
  CFText key(name);
  model->SetValueInt32(ns, key.ref, value);
}

void StoreRational(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, const TiffIFDEntry* e) {
  QVRational value{0, 0};
  if (!FirstRational(e, &value)) return;
  CFText key(name);
  model->SetValueRational(ns, key.ref, value);
}

// A date entry parsed with its directory's time offset; a text that does not parse stores nothing.
void StoreDate(MetaDataModel* model, QVMetaDataNameSpace ns, const char* name, const TiffIFDEntry* e,
               const TiffIFD* directory) {
  const std::string* text = e->GetString();
  if (!text) return;
  // The time offset is looked up by the date's tag in the given directory, so that must be the
  // directory the entry came from.
  QVDateRef date =
      TiffMetaDataUtils::StringToDate(text->c_str(), TiffMetaDataUtils::GetTimeOffset(e->GetTag(), directory));
  if (!date) return;
  CFText key(name);
  model->SetValueDate(ns, key.ref, date);
  // The date is owned by this function once StringToDate returns it, and is released after the
  // model has been given it.
  QVDateRelease(date);
}

// Latitudes and longitudes, and the time stamp, whose hour, minute and second are a triple too:
// keeping only its first value would lose the minutes and seconds.
bool IsGPSCoordinateTag(uint32_t tag) { return tag == 2 || tag == 4 || tag == 7 || tag == 20 || tag == 22; }

}  // namespace

// Maps an EXIF colour space number to a profile constant, with 0 for no known profile. 1 and 2 map
// directly. 0xFFFF needs the EXIF directory to decide, so without one it gives 0.
uint32_t TiffMetaDataUtils::ColorSpaceToProfile(uint32_t colorSpace, const TiffIFD* exifDirectory) {
  if (colorSpace == 1) return kQVColorProfileStandardSRGB;
  if (colorSpace == 2) return kQVColorProfileStandardAdobeRGB1998;
  if (colorSpace != 0xFFFF || !exifDirectory) return 0;
  // Uncalibrated: Adobe RGB only when the interoperability rules say so ("R03").
  const TiffIFDEntry* pointer = exifDirectory->GetEntry(kLoadTagInteroperability);
  // Each link may be absent: the pointer entry, its directory, the index entry or its text. A gap
  // at any of them ends in 0.
  const TiffIFD* interop = pointer ? pointer->GetIFD() : nullptr;
  const TiffIFDEntry* index = interop ? interop->GetEntry(kLoadTagInteroperabilityIndex) : nullptr;
  const std::string* text = index ? index->GetString() : nullptr;
  return text && *text == "R03" ? kQVColorProfileStandardAdobeRGB1998 : 0;
}

void TiffMetaDataUtils::loadLensInfo(MetaDataModel* model, const TiffIFDEntry* entry) {
  // The four values are told apart by position alone, so an entry with any other number of them,
  // or of another kind, is ignored as a whole.
  if (!model || !entry || entry->GetValueKind() != TiffIFDEntry::kRational || entry->GetRationals().size() != 4) return;
  static const char* const kNames[4] = {"LensMinFocalLength", "LensMaxFocalLength", "LensMinAperture",
                                        "LensMaxAperture"};
  for (size_t i = 0; i < 4; ++i) {
    CFText key(kNames[i]);
    // Goes to the EXIF namespace whatever namespace LoadIFD was called with.
    model->SetValueRational(kQVMetaDataNameSpaceEXIF, key.ref, entry->GetRationals()[i]);
  }
}

// Copies a directory into the model under the names of the field table. The branch is chosen by
// the table's type for the tag, not by the type in the file, and the Store helpers then check what
// was really read. A resolution written as SHORT 72 therefore still takes the rational branch and
// is stored as 72/1.
int TiffMetaDataUtils::LoadIFD(MetaDataModel* model, const TiffIFD* directory, QVMetaDataNameSpace nameSpace) {
  if (!model || !directory) return 0;
  for (size_t i = 0; i < directory->GetEntryCount(); ++i) {
    const TiffIFDEntry* e = directory->GetEntryAt(i);
    const TiffFieldInfo* row = TiffSupport::GetFieldInfoForTag(e->GetTag());
    // Tags without a table row have no name to be stored under, and entries without a value have
    // nothing to store.
    if (!row || e->GetValueKind() == TiffIFDEntry::kNone) continue;
    const uint32_t tag = e->GetTag();
    switch (row->type) {
      case kTiffTypeByte:
      case kTiffTypeShort:
        if (tag == kLoadTagColorSpace) {
          int32_t value = 0;
          if (!FirstInt(e, &value)) break;
          CFText key(row->name);
          // What is stored is the profile constant, not the number from the file. The value is cut
          // to 16 bits first, so an uncalibrated value that was sign-extended still compares equal
          // to 0xFFFF.
          model->SetValueInt32(nameSpace, key.ref, int32_t(ColorSpaceToProfile(uint32_t(value) & 0xFFFF, directory)));
        } else {
          StoreInt(model, nameSpace, row->name, e);
        }
        break;
      case kTiffTypeAscii:
        // Dates are parsed and artists are appended to a list; other text is stored as it is.
        if (tag == kTiffTagDateTime || tag == kTiffTagDateTimeOriginal)
          StoreDate(model, nameSpace, row->name, e, directory);
        else if (tag == kLoadTagArtist)
          AppendListItem(model, nameSpace, row->name, e);
        else
          StoreString(model, nameSpace, row->name, e);
        break;
      case kTiffTypeLong:
        // Nested directories go to their own namespaces, not to the caller's. If the directory was
        // skipped during reading, GetIFD may have nothing to give; a null directory is accepted at
        // the top of this function.
        if (tag == kTiffTagGPSIFD)
          LoadIFD(model, e->GetIFD(), kQVMetaDataNameSpaceGPS);
        else if (tag == kTiffTagExifIFD)
          LoadIFD(model, e->GetIFD(), kQVMetaDataNameSpaceEXIF);
        else
          StoreInt(model, nameSpace, row->name, e);
        break;
      case kTiffTypeRational:
      case kTiffTypeSRational:
        // The whole triple is stored here. The same tag holding integers falls through to
        // StoreRational, which keeps only the first value as n/1.
        if (IsGPSCoordinateTag(tag) && e->GetValueKind() == TiffIFDEntry::kRational) {
          CFText key(row->name);
          model->SetValueGPSCoordinate(nameSpace, key.ref, e->GetGPSCoordinate());
        } else if (tag == kLoadTagLensInfo) {
          loadLensInfo(model, e);
        } else {
          StoreRational(model, nameSpace, row->name, e);
        }
        break;
      case kTiffTypeUndefined:
        // The user comment is the only undefined value with text worth loading; others, such as
        // version fields, are left out.
        if (tag == kTiffTagUserComment) StoreString(model, nameSpace, row->name, e);
        break;
      case kTiffTypeSByte:
      case kTiffTypeSShort:
      case kTiffTypeSLong:
        StoreInt(model, nameSpace, row->name, e);
        break;
      default:
        break;
    }
  }
  return 0;
}

// Loads a fixed choice of tags from the first directory under fixed names, then the EXIF and GPS
// directories in full through LoadIFD. The model is not touched until the file has been read, so a
// read error leaves it as it was.
int TiffMetaDataUtils::LoadFromTiff(MetaDataModel* model, QVMetaDataNameSpace nameSpace, QVStreamRef stream) {
  if (!model || !stream) return kQVResultBadParam;
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(stream);
  int rc = doc->Read(0);
  if (rc != 0) return rc;
  const TiffIFD* ifd0 = doc->GetIFD(0);
  // A file without a first directory has no metadata, which counts as success.
  if (!ifd0) return 0;

  // Treats an entry that is present but has no value like an absent one, so the lines below need a
  // single test.
  auto entry = [&](uint32_t tag) -> const TiffIFDEntry* {
    const TiffIFDEntry* e = ifd0->GetEntry(tag);
    return e && e->GetValueKind() != TiffIFDEntry::kNone ? e : nullptr;
  };
  if (auto e = entry(kLoadTagMake)) StoreString(model, nameSpace, "Make", e);
  if (auto e = entry(kLoadTagModel)) StoreString(model, nameSpace, "Model", e);
  if (auto e = entry(kLoadTagResolutionUnit)) StoreInt(model, nameSpace, "ResolutionUnit", e);
  if (auto e = entry(kLoadTagOrientation)) StoreInt(model, nameSpace, "Orientation", e);
  if (auto e = entry(kLoadTagXResolution)) StoreRational(model, nameSpace, "XResolution", e);
  if (auto e = entry(kLoadTagYResolution)) StoreRational(model, nameSpace, "YResolution", e);
  // The first directory is passed along because this date's time offset is searched for there.
  if (auto e = entry(kTiffTagDateTime)) StoreDate(model, nameSpace, "DateTime", e, ifd0);
  if (auto e = entry(kLoadTagSoftware)) StoreString(model, nameSpace, "Software", e);
  if (auto e = entry(kTiffTagImageWidth)) StoreInt(model, nameSpace, "ImageWidth", e);
  if (auto e = entry(kTiffTagImageLength)) StoreInt(model, nameSpace, "ImageLength", e);
  if (auto e = entry(kLoadTagBitsPerSample)) StoreInt(model, nameSpace, "BitsPerSample", e);
  if (auto e = entry(kLoadTagSamplesPerPixel)) StoreInt(model, nameSpace, "SamplesPerPixel", e);
  if (auto e = entry(kLoadTagDescription)) StoreString(model, nameSpace, "Description", e);
  if (auto e = entry(kLoadTagCopyright)) StoreString(model, nameSpace, "Copyright", e);
  if (auto e = entry(kLoadTagArtist)) AppendListItem(model, nameSpace, "Artist", e);
  if (auto e = entry(kLoadTagRating)) StoreInt(model, nameSpace, "Rating", e);
  // Passed on even when the pointer's directory is null, which LoadIFD accepts.
  if (auto e = entry(kTiffTagExifIFD)) LoadIFD(model, e->GetIFD(), kQVMetaDataNameSpaceEXIF);
  if (auto e = entry(kTiffTagGPSIFD)) LoadIFD(model, e->GetIFD(), kQVMetaDataNameSpaceGPS);
  return 0;
}

// Opens the file for reading and hands over to the stream version. A file that cannot be opened
// skips the load but still goes through the close and release below, so each path frees the
// stream.
int TiffMetaDataUtils::LoadFromTiff(MetaDataModel* model, QVMetaDataNameSpace nameSpace, CFURLRef file) {
  if (!model || !file) return kQVResultBadParam;
  QVStreamRef stream = QVStreamCreateForFile(file, CFSTR("r"));
  if (!stream) return kQVResultNoMemory;
  int rc = QVStreamOpen(stream);
  if (rc == 0) rc = LoadFromTiff(model, nameSpace, stream);
  QVStreamClose(stream);
  QVStreamRelease(stream);
  // Cancelling is a normal outcome and is returned without a log entry.
  if (rc != 0 && rc != kQVResultCancelled) QV_LOG_EVENT(rc);
  return rc;
}
