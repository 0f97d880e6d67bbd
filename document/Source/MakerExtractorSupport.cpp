// Shared steps of the makers' raw extractors.
#include "MakerExtractorSupport.h"

#include "DocHandles.h"
#include "MakerNoteSupport.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace makernote {

void SetMetaText(MetaData* metaData, void (MetaData::*set)(CFStringRef), const std::string& text) {
  if (CFStringRef value = CreateString(text)) {
    (metaData->*set)(value);
    CFRelease(value);
  }
}

void StoreStandardProfile(CImageDoc* doc, MetaData* metaData, QVColorProfileStandardProfile code) {
  if (QVColorProfileRef profile = QVColorProfileCreateStandard(code)) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
  QVMetaDataSetColorSpace(Ref(metaData), int32_t(code));
}

bool NameBeginsWithUnderscore(CFStringRef name) {
  return name && CFStringGetLength(name) > 0 && CFStringGetCharacterAtIndex(name, 0) == '_';
}

void LogUnlessCancelled(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
}

int PreviewReadOutcome(int rc) {
  if (rc == 0 || rc == kQVResultCancelled) return rc;
  QVLogUTF8("Raw preview not usable (%d); the extraction goes on\n", rc);
  return 0;
}

}  // namespace makernote
