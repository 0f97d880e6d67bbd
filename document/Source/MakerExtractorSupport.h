// Small steps the makers' raw extractors share: storing text fields, the standard profile of
// a colour-space code, and reading one directory's preview into the document.
#pragma once

#include <string>

#include "CImageDoc.h"
#include "MetaData.h"
#include "QVColorProfile.h"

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
// What a failed read of one embedded preview means for the extraction: a preview that cannot be
// read or decoded (short strips, a dummy or damaged JPEG) is no preview there, logged, and the
// extraction goes on (0); a cancellation ends it.
int PreviewReadOutcome(int rc);

}  // namespace makernote
