// Samsung SRW: directories, EXIF, the maker note's lens and colour space, the lens table, then the
// 513/514 JPEG previews of IFD0's sub-directories.
#include "CImagePreviewExtractorSamsungSRW.h"

#include "CImageDoc.h"
#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteBlock.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

// Builds one document from the TIFF tree, with _SamsungMakerNotes carrying the maker note's values
// from the parsing step to the later ones. The note is read before Reconcile, its lens type is
// applied after it, and its colour space is looked at only once the sub-directories have been
// searched. From BeginTiffExtraction's success onwards, a failure still hands the document out
// together with the code.
enum : uint32_t {
  kSamsungNoteLensType = 0xA003,
  kSamsungNoteLensSerial = 0xA005,
  kSamsungNoteColorSpace = 0xA011,
  kSamsungNoteA01A = 0xA01A,
  kSamsungNotePreviewIFD = 0x0035
};

const PreviewExtractorRegistration kSamsungSRWRegistered("srw", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorSamsungSRW();
});

}  // namespace

CImagePreviewExtractorSamsungSRW::CImagePreviewExtractorSamsungSRW() { setLogPrefix("Samsung extractor: "); }

TiffBehaviorList CImagePreviewExtractorSamsungSRW::GetSamsungTagBehaviors() {
  // Binary keeps the note as a position and length, which copyBinaryData asks the entry for when
  // it fetches the block.
  return {{int32_t(kTiffTagMakerNote), -1, kTiffBehaviorBinary}};
}

TiffBehaviorList CImagePreviewExtractorSamsungSRW::GetSamsungMakerNoteTagBehaviors() {
  return {{int32_t(kSamsungNoteLensType), -1, kTiffBehaviorAsShort},
          {int32_t(kSamsungNoteLensSerial), -1, kTiffBehaviorAsAscii},
          {int32_t(kSamsungNoteColorSpace), -1, kTiffBehaviorAsShort},
          {int32_t(kSamsungNoteA01A), -1, kTiffBehaviorAsLong},
          {int32_t(kSamsungNotePreviewIFD), -1, kTiffBehaviorIFD}};
}

int CImagePreviewExtractorSamsungSRW::extractSamsungMakerNote(TiffIFDEntry* makerNote, QVStreamByteOrder byteOrder,
                                                              _SamsungMakerNotes* notes) {
  std::vector<uint8_t> bytes;
  if (int err = copyBinaryData(fStream, makerNote, 1, &bytes)) return err;
  TiffIFD* directory = nullptr;
  int err = makernote::ReadDirectoryInBlock(bytes, 0, 0, byteOrder == kQVStreamByteOrderBigEndian,
                                            GetSamsungMakerNoteTagBehaviors(), &directory);
  if (err) return makernote::LoggedFailure(err);
  // The holder releases the directory on return, so parseSamsungMakerNote has to take its values
  // out before then.
  QVRef<TiffIFD> held(directory);
  parseSamsungMakerNote(directory, notes);
  return 0;
}

void CImagePreviewExtractorSamsungSRW::parseSamsungMakerNote(const TiffIFD* directory, _SamsungMakerNotes* notes) {
  uint32_t value = 0;
  // An absent entry leaves the record's default of 0, which setLensType reads as no lens. Values
  // are cut to their low 16 bits.
  if (makernote::EntryFirstInt(directory, kSamsungNoteLensType, &value)) notes->lensType = uint16_t(value);
  if (makernote::EntryFirstInt(directory, kSamsungNoteColorSpace, &value)) notes->colorSpace = uint16_t(value);
  notes->lensSerialNumber = makernote::EntryText(directory, kSamsungNoteLensSerial);
}

void CImagePreviewExtractorSamsungSRW::setLensType(const _SamsungMakerNotes& notes, MetaData* metaData) {
  if (notes.lensType == 0) return;
  CFStringRef present = metaData->GetLensModelCopy();
  // An empty model string counts as unnamed, so the table may still fill it. The copy is released
  // before either way out.
  const bool named = present && CFStringGetLength(present) > 0;
  if (present) CFRelease(present);
  if (named) return;
  // A lens type without a table row changes nothing in the metadata.
  if (const LensRangeRow* row = makernote::FindLensByType(LensTables::Shared().samsungLenses, notes.lensType)) {
    makernote::SetMetaText(metaData, &MetaData::SetLensMake, row->make);
    makernote::SetMetaText(metaData, &MetaData::SetLensModel, row->model);
  }
}

int CImagePreviewExtractorSamsungSRW::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetSamsungTagBehaviors(), true, &tiff, &doc, &metaData);
  if (err) return err;
  // Failures after this point hand the document out with the code.
  auto finish = [&](int code) {
    makernote::LogUnlessCancelled(code);
    *outDoc = doc.Detach();
    return code;
  };
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) return finish(kQVResultInvalidRequest);

  _SamsungMakerNotes notes;
  TiffIFD* exif = nullptr;
  if ((err = makernote::LoadFirstExif(this, first, metaData, &exif))) return finish(err);
  if (exif) {
    if (TiffIFDEntry* note = exif->GetEntry(kTiffTagMakerNote)) {
      // A file without a maker note goes on with default notes, but a note that fails to read ends
      // the extraction.
      if ((err = extractSamsungMakerNote(note, tiff->GetByteOrder(), &notes))) return finish(err);
      makernote::SetMetaText(metaData, &MetaData::SetLensSerialNumber, notes.lensSerialNumber);
    }
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return finish(err);
  if ((err = metaData->Reconcile())) return finish(err);
  // The camera writes its make in capitals; the make shown is the maker's name.
  metaData->SetMake(CFSTR("Samsung"));
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);
  // Runs after EXIF is loaded and reconciled, so that a lens named there is seen and kept.
  setLensType(notes, metaData);

  if (!isExtractionSatisfied(doc.get())) {
    const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
    // Stays true only if the loop is not cut short. With two sub-directories, satisfaction by the
    // first stops the loop at index 1 and no profile is stored here; satisfaction by the second
    // lets the loop end, and the Adobe RGB test below can pass.
    bool everyDirectory = true;
    for (size_t i = 0; i < subs.size(); ++i) {
      if (isExtractionSatisfied(doc.get())) {
        everyDirectory = false;
        break;
      }
      const std::string label = "SubIFD" + std::to_string(i);
      if ((err = makernote::StoreOldStylePreview(this, doc.get(), subs[i].get(), label.c_str(), 2))) return finish(err);
    }
    if (everyDirectory && notes.colorSpace == 1)
      makernote::StoreStandardProfile(doc.get(), metaData, kQVColorProfileStandardAdobeRGB1998);
  }
  // The string copies are made only when level 2 is logged, and each non-null one is released
  // after printing.
  if (logs(2)) {
    CFStringRef model = metaData->GetModelCopy(), lensMake = metaData->GetLensMakeCopy(),
                lensModel = metaData->GetLensModelCopy();
    logLine(2, "Samsung RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", makernote::Utf8(model).c_str(),
            makernote::Utf8(lensMake).c_str(), makernote::Utf8(lensModel).c_str());
    for (CFStringRef s : {model, lensMake, lensModel})
      if (s) CFRelease(s);
  }
  *outDoc = doc.Detach();
  return 0;
}
