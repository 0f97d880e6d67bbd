// The catalogue record's texts, keywords, label and rights written into a document framework
// metadata object, block by block: what an exported file and an embed into a photo carry.
#include "HMMetadataBlocksWriter.h"

#include <CoreFoundation/CFArray.h>

#include <iterator>
#include <utility>

#include "QVExploreMetadataLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtCF.h"

namespace {
// Copies a catalogue record into a metadata object in blocks that the caller switches on or off,
// and brings a record's keywords in line with the catalogue. The two small helpers turn Qt values
// into Core Foundation ones and skip what the record does not have, so the object's own value
// survives. A text that is refused is only logged, while a refused list or contact ends the
// writing with its code. For up-to-date keywords, takeCatalogueKeywords has to run on the record
// before write.
void BlocksSetText(QVMetaDataRef metadata, int (*setter)(QVMetaDataRef, CFStringRef), bool present,
                   const QString& text) {
  if (!present) return;
  QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(text));
  // A text the writer refuses leaves the file's own value.
  if (value && setter(metadata, value.get()) != 0) QV_LOG_EVENT(1005);
}

// A list that is present but empty is still set, as an empty array, which differs from an absent
// one that leaves the object alone. The array retains its strings, so each local reference can go
// at the end of its round.
int BlocksSetList(QVMetaDataRef metadata, int (*setter)(QVMetaDataRef, CFArrayRef), bool present,
                  const QStringList& list) {
  if (!present) return 0;
  QVQtCF::Ref<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  if (!array) return 1002;
  for (const QString& item : list) {
    QVQtCF::Ref<CFStringRef> value(QVQtCF::createString(item));
    if (value) CFArrayAppendValue(array.get(), value.get());
  }
  return setter(metadata, array.get());
}

}  // namespace

// The record stays locked for the whole call, so all blocks come from one state of it; m is used
// without a null test. When a code other than 0 is returned, the blocks before the failing one are
// already in out and are not taken back.
int HMMetadataBlocksWriter::write(QVMetaDataRef out, const QVExploreMetadataProperties* m,
                                  const QVExploreMetadataBlocks& keep) {
  QVExploreMetadataLocker lock(m);
  if (keep.keywords) {
    if (int err = BlocksSetList(out, QVMetaDataSetKeywords, m->hasKeywords(), m->keywords())) return err;
    if (int err = BlocksSetList(out, QVMetaDataSetHierarchicalKeywords, m->hasHierarchicalKeywords(),
                                m->hierarchicalKeywords()))
      return err;
  }
  if (keep.descriptions) {
    BlocksSetText(out, QVMetaDataSetTitle, m->hasTitle(), m->title());
    if (m->hasDescription()) {
      QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(m->description()));
      if (text) QVMetaDataSetDescription(out, text.get());
    }
  }
  // An empty label counts as no label and leaves the one in out; the other texts are passed on
  // even when they are empty.
  if (keep.ratingsLabels) BlocksSetText(out, QVMetaDataSetLabel, m->hasLabel() && !m->label().isEmpty(), m->label());
  if (keep.EXIF_UserComments) BlocksSetText(out, QVMetaDataSetUserComments, m->hasUserComments(), m->userComments());
  if (keep.IPTC_Contact) {
    if (int err = BlocksSetList(out, QVMetaDataSetArtists, m->hasArtists(), m->artists())) return err;
    BlocksSetText(out, QVMetaDataSetJobTitle, m->hasJobTitle(), m->jobTitle());
    // The creator's contact texts the record holds (the others are left as out holds them).
    const std::pair<bool, QString> contact[] = {
        {m->hasContactAddress(), m->contactAddress()}, {m->hasContactCity(), m->contactCity()},
        {m->hasContactState(), m->contactState()},     {m->hasContactPostalCode(), m->contactPostalCode()},
        {m->hasContactCountry(), m->contactCountry()}, {m->hasContactPhone(), m->contactPhone()},
        {m->hasContactEmail(), m->contactEmail()},     {m->hasContactWebsite(), m->contactWebsite()}};
    // Set replaces all eight: the texts out holds stay where the record has none.
    QVMetaDataIPTCContactData held{};
    // Fills held with copies that belong to this function, which is why each one is released
    // below. Starting from zeroed members makes the null tests valid for the texts that out does
    // not have.
    QVMetaDataGetCreatorsContactInfoCopy(out, &held);
    // The order must match contact above, because the loop pairs the two by index: city is the
    // second in both.
    CFStringRef* members[] = {&held.address, &held.city,  &held.state, &held.postalCode,
                              &held.country, &held.phone, &held.email, &held.website};
    bool any = false;
    for (size_t i = 0; i < std::size(members); ++i) {
      if (!contact[i].first) continue;
      // The old copy is released before its place is taken, or it would leak. If the record has
      // only a city and out only a phone, held ends with both and both are written.
      if (*members[i]) CFRelease(*members[i]);
      *members[i] = QVQtCF::createString(contact[i].second);
      any = true;
    }
    // Without a contact text in the record nothing is set, but the copies still have to be
    // released.
    int err = any ? QVMetaDataSetCreatorsContactInfo(out, &held) : 0;
    // The release comes before the error is returned, so a refused contact leaks nothing.
    for (CFStringRef* member : members)
      if (*member) CFRelease(*member);
    if (err) return err;
  }
  if (keep.IPTC_Content) {
    BlocksSetText(out, QVMetaDataSetHeadline, m->hasHeadline(), m->headline());
    BlocksSetText(out, QVMetaDataSetSubjectCode, m->hasSubjectCode(), m->subjectCode());
    BlocksSetText(out, QVMetaDataSetDescriptionWriter, m->hasDescriptionWriter(), m->descriptionWriter());
  }
  if (keep.IPTC_Image) {
    BlocksSetText(out, QVMetaDataSetIntellectualGenre, m->hasIntellectualGenre(), m->intellectualGenre());
    BlocksSetText(out, QVMetaDataSetSceneCode, m->hasSceneCode(), m->sceneCode());
    BlocksSetText(out, QVMetaDataSetSublocation, m->hasSublocation(), m->sublocation());
    BlocksSetText(out, QVMetaDataSetCity, m->hasLocationCity(), m->locationCity());
    BlocksSetText(out, QVMetaDataSetState, m->hasLocationState(), m->locationState());
    BlocksSetText(out, QVMetaDataSetCountry, m->hasLocationCountry(), m->locationCountry());
    BlocksSetText(out, QVMetaDataSetISOCountryCode, m->hasLocationISOCountryCode(), m->locationISOCountryCode());
    BlocksSetText(out, QVMetaDataSetJobIdentifier, m->hasJobIdentifier(), m->jobIdentifier());
    BlocksSetText(out, QVMetaDataSetInstructions, m->hasInstructions(), m->instructions());
    BlocksSetText(out, QVMetaDataSetCreditLine, m->hasCreditLine(), m->creditLine());
    BlocksSetText(out, QVMetaDataSetSource, m->hasSource(), m->source());
  }
  if (keep.IPTC_Status) BlocksSetText(out, QVMetaDataSetCopyrightStatus, m->hasCopyrightStatus(), m->copyrightStatus());
  if (keep.IPTC_Copyright) {
    BlocksSetText(out, QVMetaDataSetCopyright, m->hasCopyright(), m->copyright());
    BlocksSetText(out, QVMetaDataSetCopyrightURL, m->hasCopyrightURL(), m->copyrightURL());
    BlocksSetText(out, QVMetaDataSetRightsUsage, m->hasUsageTerms(), m->usageTerms());
    // A flag rather than a text, so it is set directly; a record that does not say leaves the mark
    // in out as it was.
    if (m->hasRightsMarked()) QVMetaDataSetRightsMarked(out, m->rightsMarked());
  }
  return 0;
}

// Replaces both keyword lists of the record by what carried holds. With "Places|Rome" in the
// record and "Sunset", "Places|Rome" carried, the paths become "Places|Rome", "Sunset" and the
// plain keywords "Places", "Rome", "Sunset". An empty carried list empties both.
void HMMetadataBlocksWriter::setKeywords(QVExploreMetadataProperties* record, const QStringList& carried) {
  if (!record) return;
  QVExploreMetadataLocker lock(record);
  // In the order the record had them (as its file listed them) where it still carries them, then
  // the others in the catalogue's order.
  QStringList paths;
  // The joined list gives the order and carried decides what stays, so a keyword the catalogue no
  // longer has drops out. Names are compared exactly, with upper and lower case distinct.
  for (const QString& keyword : record->hierarchicalKeywords() + record->keywords() + carried)
    if (!keyword.isEmpty() && carried.contains(keyword) && !paths.contains(keyword)) paths.append(keyword);
  QStringList levels;
  for (const QString& keyword : std::as_const(paths))
    for (const QString& level : keyword.split(QLatin1Char('|'), Qt::SkipEmptyParts))
      if (!levels.contains(level)) levels.append(level);
  record->setHierarchicalKeywords(paths, true);
  record->setKeywords(levels, true);
}

int HMMetadataBlocksWriter::takeCatalogueKeywords(QVExploreService* service, const QVExploreKey& key,
                                                  QVExploreMetadataProperties* record) {
  if (!service || !record) return 1005;
  // A key of another origin has no keywords to take from this service: the record keeps its own,
  // and that counts as success.
  if (key.origin() != QVExploreService::kKeyOrigin) return 0;
  QStringList carried;
  // On a failure the record is left untouched. 1007 goes back to the caller without an entry in
  // the log; every other code is logged first.
  if (const int rc = service->keywordsOf(key, &carried)) {
    if (rc != 1007) QV_LOG_EVENT(rc);
    return rc;
  }
  setKeywords(record, carried);
  return 0;
}
