// The plain DNG extractor: metadata of the first directory and of the raw sub-directory, the
// lens named through the maker's tables, then the first preview that serves the request.
#include "CImagePreviewExtractorDNG.h"

#include <cstdio>
#include <cstring>

#include "CImageDoc.h"
#include "DocHandles.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {
enum : uint32_t {
  kDngTagPreviewColorSpace = 0xC71A,
  kDngTagDefaultCropSize = 0xC620,
  kDngTagDefaultScale = 0xC61E,
  kDngTagPrivateData = 0xC634,
  kDngTagNewSubfileType = 254,
  kDngTagImageWidth = 256,
  kDngTagImageLength = 257,
  kDngTagPhotometric = 262,
  // This is a value of the photometric entry, not a tag.
  kDngPhotometricCFA = 32803
};
// "Adobe\0" "MakN", the maker-note length (big-endian) at 10, byte order at 14, the original
// offset at 16 and the note itself from 20.
constexpr size_t kSonyPrivateHeader = 20;

void LogUnlessCancelledDng(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
}

// The value is retained so that callers can release it just as they do the results of the
// metadata's own Copy methods; null means there is no such value.
CFStringRef CopyExifText(MetaData* metaData, const char* name) {
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
  CFStringRef value = metaData->GetModel()->GetValueString(kQVMetaDataNameSpaceEXIF, key);
  if (value) CFRetain(value);
  CFRelease(key);
  return value;
}

// The division drops the fraction, so 165/10 becomes 16. A missing value or a zero denominator
// gives 0.
int32_t ExifFocal(MetaData* metaData, const char* name) {
  CFStringRef key = CFStringCreateWithCString(kCFAllocatorDefault, name, kCFStringEncodingUTF8);
  QVRational r{0, 0};
  const bool have = metaData->GetModel()->GetValueRational(kQVMetaDataNameSpaceEXIF, key, &r);
  CFRelease(key);
  return have && r.denominator != 0 ? int32_t(r.numerator / r.denominator) : 0;
}

// The buffer includes the terminating zero, so text longer than 255 bytes in UTF-8 comes back
// empty, not cut short.
std::string DngUtf8(CFStringRef text) {
  if (!text) return {};
  char buffer[256];
  return CFStringGetCString(text, buffer, sizeof buffer, kCFStringEncodingUTF8) ? std::string(buffer) : std::string();
}

// The sides of the raw image a directory holds (its NewSubfileType 0), as stored; 0 x 0 for
// another kind of directory or sides the file does not give.
_QVSize StoredRawFrame(TiffIFD* directory) {
  // The -1 for an absent or non-integer entry works two ways below: an absent NewSubfileType
  // passes as a raw image because only kinds above 0 are refused, while an absent side fails the
  // test for at least 1.
  auto first = [directory](uint32_t tag) -> int64_t {
    TiffIFDEntry* entry = directory->GetEntry(tag);
    if (!entry || entry->GetValueKind() != TiffIFDEntry::kInt || entry->GetInts().empty()) return -1;
    return int64_t(entry->GetInts()[0]);
  };
  const int64_t kind = first(kDngTagNewSubfileType), width = first(kDngTagImageWidth),
                height = first(kDngTagImageLength);
  if (kind > 0 || width < 1 || height < 1 || width > 1000000 || height > 1000000) return _QVSize{0, 0};
  return _QVSize{int32_t(width), int32_t(height)};
}

// The document's profile and the metadata's code are set together to keep them in step; the code
// is stored even when the profile cannot be created.
void StoreProfileCode(CImageDoc* doc, MetaData* metaData, QVColorProfileStandardProfile code) {
  QVColorProfileRef profile = QVColorProfileCreateStandard(code);
  if (profile) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  QVMetaDataSetColorSpace(Ref(metaData), int32_t(code));
}
}  // namespace

CImagePreviewExtractorDNG::CImagePreviewExtractorDNG() { setLogPrefix("DNG extractor: "); }

// The readers below depend on these kinds: getDefaultCropSize ignores crop and scale entries that
// are not rational, and extract ignores a preview colour space that is not an integer.
TiffBehaviorList CImagePreviewExtractorDNG::GetDNGCustomTagBehaviors() {
  return {{int32_t(kDngTagPreviewColorSpace), -1, kTiffBehaviorAsLong},
          {int32_t(kDngTagDefaultCropSize), kTiffTagSubIFD, kTiffBehaviorAsSRational},
          {int32_t(kDngTagDefaultScale), kTiffTagSubIFD, kTiffBehaviorAsSRational},
          {int32_t(kDngTagPrivateData), -1, kTiffBehaviorBinary}};
}

// The crop is cut to whole pixels, then multiplied by the scale and rounded to the nearest pixel:
// 4288 with a scale of 3/2 gives 6432. A missing or short scale entry leaves the crop as it is,
// and a crop entry without exactly two rationals sets nothing.
void CImagePreviewExtractorDNG::getDefaultCropSize(TiffIFD* sub, CImageDoc* doc) {
  if (!sub || !doc || !doc->GetMetaData()) return;
  TiffIFDEntry* photometric = sub->GetEntry(kDngTagPhotometric);
  if (photometric && photometric->GetInt32() != int32_t(kDngPhotometricCFA)) return;
  TiffIFDEntry* crop = sub->GetEntry(kDngTagDefaultCropSize);
  if (!crop || crop->GetValueKind() != TiffIFDEntry::kRational || crop->GetRationals().size() != 2) return;
  auto value = [](QVRational r) { return r.denominator ? double(r.numerator) / r.denominator : 0.0; };
  double width = double(int64_t(value(crop->GetRationals()[0])));
  double height = double(int64_t(value(crop->GetRationals()[1])));
  TiffIFDEntry* scale = sub->GetEntry(kDngTagDefaultScale);
  if (scale && scale->GetValueKind() == TiffIFDEntry::kRational && scale->GetRationals().size() >= 2) {
    width = double(int64_t(value(scale->GetRationals()[0]) * width + 0.5));
    height = double(int64_t(value(scale->GetRationals()[1]) * height + 0.5));
  }
  // A zero denominator was turned into 0.0 above and ends here, leaving the document's size
  // untouched. The upper limit keeps the conversion to int32_t in range.
  if (width < 1 || height < 1 || width > 1e6 || height > 1e6) return;
  const _QVSize size{int32_t(width), int32_t(height)};
  doc->SetImageBounds(_QVRect{0, 0, size.width, size.height});
  doc->GetMetaData()->SetDimensions(size);
}

// Called by extract when the metadata names no lens make. The camera make picks the source: lens
// ID and focal range for one, the private maker note for the other. Whatever that gives, a model
// still without a make gets one guessed from its text.
int CImagePreviewExtractorDNG::correctLens(MetaData* metaData, TiffIFD* first) {
  if (!metaData) return 0;
  CFStringRef make = metaData->GetMakeCopy();
  if (!make) return 0;
  int result = 0;
  if (CFStringCompare(make, CFSTR("Canon"), kCFCompareCaseInsensitive) == kCFCompareEqualTo) {
    CFStringRef id = CopyExifText(metaData, "LensID");
    if (!id) id = metaData->GetLensIDCopy();
    CFStringRef info = CopyExifText(metaData, "LensInfo");
    const std::string idText = DngUtf8(id), infoText = DngUtf8(info);
    if (id) CFRelease(id);
    if (info) CFRelease(info);
    long lensId = 0;
    int minNum = 0, minDen = 0, maxNum = 0, maxDen = 0;
    if (!idText.empty()) lensId = std::strtol(idText.c_str(), nullptr, 10);
    // Only the focal range is taken: "24/1 70/1 28/10 28/10" gives 24 and 70. Pairs that do not
    // parse keep a denominator of 0, which the next line turns into a focal length of 0.
    if (!infoText.empty()) std::sscanf(infoText.c_str(), "%d/%d %d/%d", &minNum, &minDen, &maxNum, &maxDen);
    const int32_t minFocal = minDen ? minNum / minDen : 0, maxFocal = maxDen ? maxNum / maxDen : 0;
    CanonLensLookup lookup = GetPreviewMakerServices().canonLens;
    CFStringRef lensMake = nullptr, lensModel = nullptr;
    if (lookup && lookup(int32_t(lensId), minFocal, maxFocal, &lensMake, &lensModel)) {
      if (lensMake) metaData->SetLensMake(lensMake);
      if (lensModel) metaData->SetLensModel(lensModel);
    }
    // Released whatever the lookup answered, since it may have filled one of them even when it
    // reports no match.
    if (lensMake) CFRelease(lensMake);
    if (lensModel) CFRelease(lensModel);
  } else if (CFStringCompare(make, CFSTR("Sony"), kCFCompareCaseInsensitive) == kCFCompareEqualTo) {
    TiffIFDEntry* privateData = first ? first->GetEntry(kDngTagPrivateData) : nullptr;
    if (privateData) result = parseDNGDataWithSony(metaData, privateData);
  }
  CFRelease(make);
  // Read afresh, because the lookups above may just have set either one.
  CFStringRef lensMake = metaData->GetLensMakeCopy();
  CFStringRef lensModel = metaData->GetLensModelCopy();
  if (!lensMake && lensModel) {
    if (CFStringRef guessed = QVMetaDataGuessLensMakeCopy(lensModel)) {
      metaData->SetLensMake(guessed);
      CFRelease(guessed);
    }
  }
  if (lensMake) CFRelease(lensMake);
  if (lensModel) CFRelease(lensModel);
  return result;
}

// Private data of another layout, a note that does not fit or an absent lookup answers 0, so the
// extraction goes on without a lens. A read error or a failing lookup is returned and ends it.
int CImagePreviewExtractorDNG::parseDNGDataWithSony(MetaData* metaData, TiffIFDEntry* privateData) {
  std::vector<uint8_t> block;
  int err = copyBinaryData(fStream, privateData, 1, &block);
  if (err) return err;
  // The comparison has an explicit length because the signature contains a zero byte. The size
  // test before it also keeps the later subtraction of the header from wrapping.
  if (block.size() < kSonyPrivateHeader || std::memcmp(block.data(), "Adobe\0MakN", 10) != 0) return 0;
  const uint32_t noteLength =
      uint32_t(block[10]) << 24 | uint32_t(block[11]) << 16 | uint32_t(block[12]) << 8 | uint32_t(block[13]);
  // The length comes from the file: the note must lie inside the copied block.
  if (uint64_t(noteLength) > block.size() - kSonyPrivateHeader) {
    logLine(1, "Sony maker note of %u bytes does not fit its %zu-byte block.\n", noteLength, block.size());
    return 0;
  }
  const bool bigEndian = block[14] == 'M' && block[15] == 'M';
  // The header's numbers are big-endian whatever the note's own order, which is why bigEndian is
  // passed on separately. The note no longer lies where it was written, so the lookup is told its
  // old offset too.
  const uint32_t originalOffset =
      uint32_t(block[16]) << 24 | uint32_t(block[17]) << 16 | uint32_t(block[18]) << 8 | uint32_t(block[19]);
  SonyMakerNoteLensLookup lookup = GetPreviewMakerServices().sonyLens;
  if (!lookup) return 0;
  CFStringRef lensMake = nullptr, lensModel = nullptr;
  err = lookup(block.data() + kSonyPrivateHeader, noteLength, bigEndian, originalOffset,
               ExifFocal(metaData, "LensMinFocalLength"), ExifFocal(metaData, "LensMaxFocalLength"), &lensMake,
               &lensModel);
  if (err) {
    LogUnlessCancelledDng(err);
  } else {
    if (lensMake) metaData->SetLensMake(lensMake);
    if (lensModel) metaData->SetLensModel(lensModel);
  }
  if (lensMake) CFRelease(lensMake);
  if (lensModel) CFRelease(lensModel);
  return err;
}

int CImagePreviewExtractorDNG::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetDNGCustomTagBehaviors(), false, &tiff, &doc, &metaData);
  if (err) return err;
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) {
    *outDoc = doc.Detach();
    return 0;
  }
  auto fail = [](int code) {
    LogUnlessCancelledDng(code);
    return code;
  };

  // Stays 0 when the entry is absent; 0 and any code other than 2, 3 and 4 store no profile here.
  uint32_t space = 0;
  if (TiffIFDEntry* e = first->GetEntry(kDngTagPreviewColorSpace); e && e->GetValueKind() == TiffIFDEntry::kInt)
    space = uint32_t(e->GetInt32());
  if (space == 2) StoreProfileCode(doc.get(), metaData, kQVColorProfileStandardSRGB);
  if (space == 3) StoreProfileCode(doc.get(), metaData, kQVColorProfileStandardAdobeRGB1998);
  if (space == 4) StoreProfileCode(doc.get(), metaData, kQVColorProfileStandardProPhoto);

  if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), kQVMetaDataNameSpaceEXIF)))
      return fail(err);
    logLine(2, "found EXIF in IFD0.\n");
    setColorProfileFromExif(metaData, doc.get());
  }
  if (TiffIFDEntry* xmp = first->GetEntry(kTiffTagXML)) {
    if ((err = readXMP(metaData, xmp))) return fail(err);
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
  // A failure to read the position is logged and passed over, unlike the errors around it, which
  // end the extraction.
  if (int gps = extractRawGPSCoordinates(first, metaData)) LogUnlessCancelledDng(gps);
  if ((err = metaData->Reconcile())) return fail(err);
  // Asked after Reconcile, so the maker's tables are consulted only if the metadata loaded so far
  // has left the lens make empty.
  CFStringRef lensMake = metaData->GetLensMakeCopy();
  if (lensMake) {
    CFRelease(lensMake);
  } else if ((err = correctLens(metaData, first))) {
    return fail(err);
  }
  syncOrientation(metaData);

  const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
  if (!subs.empty()) {
    // The first sub-directory alone supplies raw metadata, crop size and stored frame; the others
    // are used just for previews.
    if ((err = extractRawCompositeMetaData(subs[0].get(), doc.get()))) return fail(err);
    getDefaultCropSize(subs[0].get(), doc.get());
    setStoredFrame(StoredRawFrame(subs[0].get()));
  }
  if (isExtractionSatisfied(doc.get())) {
    *outDoc = doc.Detach();
    return 0;
  }

  // The preview of one directory: a read error ends the extraction (answered), a failed store
  // is logged and handed back through outStoreError.
  auto take = [&](TiffIFD* directory, const char* label, int index, int* outStoreError) -> int {
    *outStoreError = 0;
    setDirectoryName(label);
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    int rc = checkForNewStylePreview(fStream, directory, &image, &profile);
    // Short data means this directory has no preview to offer, so the search moves on to the next
    // one.
    if (rc == kQVDocErrShortData) return 0;  // no usable preview here
    if (rc) return rc;
    if (image) {
      if (index < 0)
        logLine(2, "found preview in IFD0. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
      else
        logLine(2, "found preview in SubIFD%d. Size: %dx%d\n", index, QVImageGetWidth(image), QVImageGetHeight(image));
      *outStoreError = storePreview(doc.get(), image, false, true);
      // The profile is taken only along with its image; after a failed store the document keeps
      // the profile it had.
      if (*outStoreError == 0 && profile) doc->SetColorProfile(profile);
      LogUnlessCancelledDng(*outStoreError);
    }
    if (image) QVImageRelease(image);
    if (profile) QVColorProfileRelease(profile);
    return 0;
  };
  int pending = 0;
  if ((err = take(first, "IFD0", -1, &pending))) return fail(err);
  // A failed store from the first directory ends the extraction before any sub-directory is tried.
  if (pending) return pending;
  char label[32];
  for (size_t i = 0; i < subs.size() && !isExtractionSatisfied(doc.get()); ++i) {
    std::snprintf(label, sizeof label, "SubIFD%zu", i);
    if ((err = take(subs[i].get(), label, int(i), &pending))) return fail(err);
  }
  // Each call of take resets pending, so this is the outcome of the last directory tried: if
  // SubIFD0 fails to store and SubIFD1 succeeds, the result is success.
  if (pending) return pending;
  *outDoc = doc.Detach();
  return 0;
}
