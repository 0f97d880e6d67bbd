// The metadata an exported file carries: the rendered document's own, the catalogue's texts of
// the blocks the preset keeps written over it, and the reference record; nothing of the photo
// when the preset keeps none of it.
#include "HMExportRunner.h"

#include <CoreFoundation/CFArray.h>

#include "HMExportMetadata.h"
#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"

namespace {
void SetText(QVMetaDataRef metadata, int (*setter)(QVMetaDataRef, CFStringRef), bool present, const QString& text) {
  if (!present) return;
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  // A text the writer refuses leaves the file's own value.
  if (value && setter(metadata, value.get()) != 0) QV_LOG_EVENT(1005);
}

int SetList(QVMetaDataRef metadata, int (*setter)(QVMetaDataRef, CFArrayRef), bool present, const QStringList& list) {
  if (!present) return 0;
  QVQtCF::Ref<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  if (!array) return 1002;
  for (const QString& item : list) {
    QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(item));
    if (value) CFArrayAppendValue(array.get(), value.get());
  }
  return setter(metadata, array.get());
}

// The texts of the kept blocks from the catalogue's record.
int WriteBlocks(QVMetaDataRef out, const QVExploreMetadataProperties* m, const QVExploreMetadataBlocks& keep) {
  QVExploreMetadataLocker lock(m);
  if (keep.keywords) {
    if (int err = SetList(out, QVMetaDataSetKeywords, m->hasKeywords(), m->keywords())) return err;
    if (int err = SetList(out, QVMetaDataSetHierarchicalKeywords, m->hasHierarchicalKeywords(), m->hierarchicalKeywords()))
      return err;
  }
  if (keep.descriptions) {
    SetText(out, QVMetaDataSetTitle, m->hasTitle(), m->title());
    if (m->hasDescription()) {
      QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(m->description()));
      if (text) QVMetaDataSetDescription(out, text.get());
    }
  }
  if (keep.ratingsLabels) SetText(out, QVMetaDataSetLabel, m->hasLabel() && !m->label().isEmpty(), m->label());
  if (keep.EXIF_UserComments) SetText(out, QVMetaDataSetUserComments, m->hasUserComments(), m->userComments());
  if (keep.IPTC_Contact) {
    if (int err = SetList(out, QVMetaDataSetArtists, m->hasArtists(), m->artists())) return err;
    SetText(out, QVMetaDataSetJobTitle, m->hasJobTitle(), m->jobTitle());
  }
  if (keep.IPTC_Content) {
    SetText(out, QVMetaDataSetHeadline, m->hasHeadline(), m->headline());
    SetText(out, QVMetaDataSetSubjectCode, m->hasSubjectCode(), m->subjectCode());
    SetText(out, QVMetaDataSetDescriptionWriter, m->hasDescriptionWriter(), m->descriptionWriter());
  }
  if (keep.IPTC_Image) {
    SetText(out, QVMetaDataSetIntellectualGenre, m->hasIntellectualGenre(), m->intellectualGenre());
    SetText(out, QVMetaDataSetSceneCode, m->hasSceneCode(), m->sceneCode());
    SetText(out, QVMetaDataSetSublocation, m->hasSublocation(), m->sublocation());
    SetText(out, QVMetaDataSetCity, m->hasLocationCity(), m->locationCity());
    SetText(out, QVMetaDataSetState, m->hasLocationState(), m->locationState());
    SetText(out, QVMetaDataSetCountry, m->hasLocationCountry(), m->locationCountry());
    SetText(out, QVMetaDataSetISOCountryCode, m->hasLocationISOCountryCode(), m->locationISOCountryCode());
    SetText(out, QVMetaDataSetJobIdentifier, m->hasJobIdentifier(), m->jobIdentifier());
    SetText(out, QVMetaDataSetInstructions, m->hasInstructions(), m->instructions());
    SetText(out, QVMetaDataSetCreditLine, m->hasCreditLine(), m->creditLine());
    SetText(out, QVMetaDataSetSource, m->hasSource(), m->source());
  }
  if (keep.IPTC_Status) SetText(out, QVMetaDataSetCopyrightStatus, m->hasCopyrightStatus(), m->copyrightStatus());
  if (keep.IPTC_Copyright) {
    SetText(out, QVMetaDataSetCopyright, m->hasCopyright(), m->copyright());
    SetText(out, QVMetaDataSetCopyrightURL, m->hasCopyrightURL(), m->copyrightURL());
    SetText(out, QVMetaDataSetRightsUsage, m->hasUsageTerms(), m->usageTerms());
    if (m->hasRightsMarked()) QVMetaDataSetRightsMarked(out, m->rightsMarked());
  }
  return 0;
}
}  // namespace

bool HMExportRunner::keepsNoMetadata(HMExportParams2* params) {
  HMExportMetadata* metadata = params->metadataParams();
  return !params->embedMetadata() || (metadata->enabled() && metadata->filter().count() == 0);
}

int HMExportRunner::createMetadata(HMExportParams2* params, const QVExploreMetadataProperties* photoMetadata,
                                   const QString& reference, QVDocRef doc) {
  QVMetaDataRef out = nullptr;
  QVMetaDataRef held = QVDocGetMetaData(doc);
  if (!keepsNoMetadata(params) && held) {
    if (int err = QVMetaDataCreateCopy(held, &out)) {
      QV_LOG_EVENT(err);
      return err;
    }
  } else {
    out = QVMetaDataCreate();
  }
  if (!out) return 1002;
  int err = 0;
  if (!keepsNoMetadata(params) && photoMetadata) {
    HMExportMetadata* part = params->metadataParams();
    err = WriteBlocks(out, photoMetadata, part->enabled() ? part->filter() : QVExploreMetadataBlocks::all());
  }
  if (err == 0) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(reference));
    QVMetaDataSetExportData(out, text.get());
    QVDocSetMetaData(doc, out);
  }
  QVMetaDataRelease(out);
  return err;
}
