// The metadata object's string lists (keywords, hierarchical keywords, artists), the
// creator's contact record and the search and listing texts.
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVMetaData.h"

using namespace metans;

namespace {

// The contact record's members and their fields, in record order.
struct ContactField {
  CFStringRef QVMetaDataIPTCContactData::*member;
  const CFStringRef* field;
};
const ContactField kContactFields[] = {
    {&QVMetaDataIPTCContactData::address, &kQVMetaDataContactAddress},
    {&QVMetaDataIPTCContactData::city, &kQVMetaDataContactCity},
    {&QVMetaDataIPTCContactData::state, &kQVMetaDataContactState},
    {&QVMetaDataIPTCContactData::postalCode, &kQVMetaDataContactPostalCode},
    {&QVMetaDataIPTCContactData::country, &kQVMetaDataContactCountry},
    {&QVMetaDataIPTCContactData::phone, &kQVMetaDataContactPhone},
    {&QVMetaDataIPTCContactData::email, &kQVMetaDataContactEmail},
    {&QVMetaDataIPTCContactData::website, &kQVMetaDataContactWebsite},
};
}  // namespace

CFArrayRef MetaData::GetKeywordsCopy() const { return CopyList(kQVMetaDataKeywords); }
int MetaData::SetKeywords(CFArrayRef keywords) { return StoreList(kQVMetaDataKeywords, keywords); }
CFArrayRef MetaData::GetHierarchicalKeywordsCopy() const { return CopyList(kQVMetaDataHierarchicalKeywords); }
int MetaData::SetHierarchicalKeywords(CFArrayRef keywords) {
  return StoreList(kQVMetaDataHierarchicalKeywords, keywords);
}
CFArrayRef MetaData::GetArtistsCopy() const { return CopyList(kQVMetaDataArtist); }
int MetaData::SetArtists(CFArrayRef artists) { return StoreList(kQVMetaDataArtist, artists); }

int MetaData::RemoveKeyword(CFStringRef keyword) {
  MetaDataEntry* entry = fModel->FindEntry(kGlobal, kQVMetaDataKeywords);
  if (entry && keyword && entry->GetKind() == MetaDataEntry::kList && entry->Contains(keyword))
    entry->RemoveListItemByStringValue(keyword);
  return 0;
}

bool MetaData::GetCreatorsContactInfoCopy(QVMetaDataIPTCContactData* outContact) const {
  *outContact = {};
  bool found = false;
  for (const ContactField& c : kContactFields) {
    if (!fModel->EntryExist(kIPTC, *c.field)) continue;
    found = true;
    outContact->*c.member = CopyString(kIPTC, *c.field);
  }
  return found;
}

int MetaData::SetCreatorsContactInfo(const QVMetaDataIPTCContactData& contact) {
  for (const ContactField& c : kContactFields) StoreString(kIPTC, *c.field, contact.*c.member);
  return 0;
}

CFStringRef MetaData::ShowForSearch() const {
  CFMutableStringRef text = CFStringCreateMutable(kCFAllocatorDefault, 0);
  if (!text) return nullptr;
  const CFStringRef fields[] = {kQVMetaDataDescription,  kQVMetaDataComments,    kQVMetaDataHeadline,
                                kQVMetaDataInstructions, kQVMetaDataSublocation, kQVMetaDataTitle};
  for (CFStringRef field : fields) {
    if (CFStringRef value = fModel->GetValueString(kGlobal, field)) {
      CFStringAppend(text, value);
      CFStringAppend(text, CFSTR(";"));
    }
  }
  if (CFArrayRef keywords = GetKeywordsCopy()) {
    for (CFIndex i = 0; i < CFArrayGetCount(keywords); ++i) {
      CFStringAppend(text, static_cast<CFStringRef>(CFArrayGetValueAtIndex(keywords, i)));
      CFStringAppend(text, CFSTR(";"));
    }
    CFRelease(keywords);
  }
  return text;
}

CFStringRef MetaData::Show(QVMetaDataShowFlags flags) const {
  switch (flags) {
    case kQVMetaDataShowSearch:
      return ShowForSearch();
    case kQVMetaDataShowNumbered:
    case kQVMetaDataShowSemicolon:
      return fModel->ShowAll(flags);
    default:
      return nullptr;
  }
}
