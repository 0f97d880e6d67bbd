// Sony ARW: directories, EXIF, the maker note's lens, focus distance and ISO, colour space,
// then the old-style JPEG previews of IFD1 and IFD0.
#include "CImagePreviewExtractorSonyARW.h"

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "SonyMakerNote.h"
#include "TiffMetaDataUtils.h"

namespace {

// Reads the TIFF directories into one document, lets the maker note refine lens and ISO, then
// chooses a colour profile and looks for previews. The camera model text taken from IFD0 steers
// the maker note parser, the fixed-lens lookup and the IFD1 base offset, so IFD0 has to be read
// first. Errors that end the extraction leave outDoc null and drop the document.
constexpr int32_t kSonyModeRGB = 2;
// 65535 is EXIF's ColorSpace value for uncalibrated, which the profile choice below takes as Adobe
// RGB.
constexpr int32_t kSonyUncalibrated = 0xFFFF;
// The A100 keeps IFD1's offsets relative to 0x10000.
constexpr uint64_t kSonyA100BaseOffset = 0x10000;

const PreviewExtractorRegistration kSonyARWRegistered("arw", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorSonyARW();
});

}  // namespace

CImagePreviewExtractorSonyARW::CImagePreviewExtractorSonyARW() { setLogPrefix("Sony extractor: "); }

int CImagePreviewExtractorSonyARW::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  // Behaviours have to be in place before Read, since the maker note is expected below as a parsed
  // directory.
  tiff->SetTagBehaviors(sony::GetSonyTagBehaviors());
  int err = tiff->Read();
  if (err) {
    makernote::LogUnlessCancelled(err);
    return err;
  }
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kSonyModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  TiffIFD* first = tiff->GetIFD(0);
  std::string cameraModel;
  SonyMakerNote note;
  int32_t exifColorSpace = 0;
  if (first) {
    setDirectoryName("IFD0");
    if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
    CFStringRef modelText = metaData->GetModelCopy();
    cameraModel = makernote::Utf8(modelText);
    if (modelText) CFRelease(modelText);
    if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD); e && e->GetIFD()) {
      if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), e->GetIFD(), metans::kEXIF))) return fail(err);
      logLine(1, "found EXIF in IFD0\n");
      const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
      if (!subs.empty()) {
        setDirectoryName("SubIFD0");
        // The same function runs on the sub-directory, so tags present there can replace what IFD0
        // gave, for instance the dimensions when it is a full-size directory.
        if ((err = extractRawCompositeMetaData(subs[0].get(), doc.get()))) return fail(err);
      }
      TiffIFDEntry* mn = e->GetIFD()->GetEntry(kTiffTagMakerNote);
      if (mn && mn->GetIFD()) {
        // A maker note that cannot be read costs its fields only.
        if (int noteErr = sony::parseMakerNote(fStream, mn->GetIFD(), cameraModel, metaData, &note)) {
          logLine(1, "maker note not read (%d)\n", noteErr);
          // Resetting the record keeps half-read fields out of the lens and ISO steps.
          note = SonyMakerNote();
        }
        metaData->GetModel()->GetValueInt32(metans::kEXIF, CFSTR("ColorSpace"), &exifColorSpace);
      }
    }
    extractGPS(first, metaData);
  }
  if ((err = metaData->Reconcile())) return fail(err);
  // Has to come before the name test, which reads the record this call receives by pointer.
  if (note.lensType != 0 || note.lensType2 != 0 || note.eMountLensType != 0)
    sony::setLensFromMakerNoteTag(metaData, &note);
  if (!note.lensMake.empty() || !note.lensModel.empty()) {
    makernote::SetMetaText(metaData, &MetaData::SetLensMake, note.lensMake);
    makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensModel);
  } else {
    std::string make, model;
    if (sony::sonyFixedLensSubstitution(cameraModel, &make, &model)) {
      makernote::SetMetaText(metaData, &MetaData::SetLensMake, make);
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, model);
    }
  }
  int32_t iso = 0;
  // The note's ISO fills in only where the metadata has none or holds 65535, the ceiling of a
  // 16-bit field: 102400 in the note replaces 65535 but not 800.
  if (note.iso != 0 && (!metaData->GetISO(&iso) || iso == 65535)) metaData->SetISO(int32_t(note.iso));
  syncOrientation(metaData);
  // A leading underscore in the file name is the DCF convention for Adobe RGB pictures.
  const bool adobe = exifColorSpace == kSonyUncalibrated || makernote::NameBeginsWithUnderscore(fName);
  makernote::StoreStandardProfile(doc.get(), metaData,
                                  adobe ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);

  auto take = [&](TiffIFD* directory, const char* label, uint64_t base) -> int {
    setDirectoryName(label);
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    int rc = makernote::PreviewReadOutcome(checkForOldStylePreview(fStream, directory, base, &image, &profile));
    // A zero code with a null image means the directory has no preview, and the search goes on.
    if (rc == 0 && image) {
      logLine(2, "found preview in %s. Size: %dx%d\n", label, QVImageGetWidth(image), QVImageGetHeight(image));
      rc = storePreview(doc.get(), image, false, true);
    }
    if (image) QVImageRelease(image);
    // The profile read with the preview is released without being passed to the document.
    if (profile) QVColorProfileRelease(profile);
    return rc;
  };
  if (!isExtractionSatisfied(doc.get()) && getThumbnail() && tiff->GetIFD(1)) {
    // Only IFD1 gets the base: on the A100 a stored offset of 0x200 is read at 0x10200.
    if ((err = take(tiff->GetIFD(1), "IFD1", cameraModel == "DSLR-A100" ? kSonyA100BaseOffset : 0))) return fail(err);
  }
  if (!isExtractionSatisfied(doc.get()) && first) {
    if ((err = take(first, "IFD0", 0))) return fail(err);
  }
  if (logs(2)) {
    logLine(2, "Sony RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", cameraModel.c_str(), note.lensMake.c_str(),
            note.lensModel.c_str());
  }
  *outDoc = doc.Detach();
  return 0;
}
