// Small steps the makers' raw extractors share: storing text fields, the standard profile of
// a colour-space code, and reading one directory's preview into the document.
#pragma once

#include <string>

#include "CImageDoc.h"
#include "CTiffBasedRawPreviewExtractor.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "TiffDoc.h"

namespace makernote {

// Sets a text field of the metadata from UTF-8 (nothing for empty text).
void SetMetaText(MetaData* metaData, void (MetaData::*set)(CFStringRef), const std::string& text);
// The standard profile of the code as the document's profile and the code as the metadata's
// colour space.
void StoreStandardProfile(CImageDoc* doc, MetaData* metaData, QVColorProfileStandardProfile code);
// Whether the extractor's file name begins with "_" (files taken to be in Adobe RGB).
bool NameBeginsWithUnderscore(CFStringRef name);
// Logs a failure unless it is the cancelled code.
void LogUnlessCancelled(int err);
// The steps a TIFF-based extraction begins with: the file's TIFF structure read with the behaviours
// (its failure logged unless `logReadFailure` is false, and returned with no document), then a new
// RGB, 8-bit document holding the extractor's metadata (1002 when that cannot be made), and the
// line "found N IFD's" from log level 2 on.
int BeginTiffExtraction(CImagePreviewExtractor* extractor, const TiffBehaviorList& rows, bool lenient,
                        QVRef<TiffDoc>* outTiff, QVRef<CImageDoc>* outDoc, MetaData** outMetaData,
                        bool logReadFailure = true);
// The EXIF directory IFD0 points at, loaded into the metadata's EXIF name space with the line
// "found EXIF in IFD0." from log level 2 on; *outExif is null without one. A load failure is answered.
int LoadFirstExif(CImagePreviewExtractor* extractor, TiffIFD* first, MetaData* metaData, TiffIFD** outExif);
// Logs a failure unless it is the cancelled code, and answers it.
int LoggedFailure(int err);
// The JPEG of a directory's tags 513/514 into the document's slots (not turned yet, the camera
// orientation used), with the line "found preview in LABEL. Size: WxH" from `level` on. A JPEG
// that cannot be read is no preview there (0); a cancellation or a failure to store is returned.
int StoreOldStylePreview(CTiffBasedRawPreviewExtractor* extractor, CImageDoc* doc, TiffIFD* directory,
                         const char* label, int32_t level);
// What a failed read of one embedded preview means for the extraction: a preview that cannot be
// read or decoded (short strips, a dummy or damaged JPEG) is no preview there, logged, and the
// extraction goes on (0); a cancellation ends it.
int PreviewReadOutcome(int rc);

}  // namespace makernote
