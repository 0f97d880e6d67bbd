// The metadata object's string lists (keywords, hierarchical keywords, artists), the
// creator's contact record and the search and listing texts.
#include "MetaData.h"

#include <iterator>

namespace {
constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
constexpr QVMetaDataNameSpace kIPTC = kQVMetaDataNameSpaceIPTC;

// The contact fields in record order.
constexpr CFStringRef QVMetaDataIPTCContactData::*kContactMembers[] = {
    &QVMetaDataIPTCContactData::address, &QVMetaDataIPTCContactData::city,
    &QVMetaDataIPTCContactData::state,   &QVMetaDataIPTCContactData::postalCode,
    &QVMetaDataIPTCContactData::country, &QVMetaDataIPTCContactData::phone,
    &QVMetaDataIPTCContactData::email,   &QVMetaDataIPTCContactData::website};

CFStringRef ContactField(size_t i) {
  switch (i) {
    case 0: return CFSTR("ContactInfoAddress");
    case 1: return CFSTR("ContactInfoCity");
    case 2: return CFSTR("ContactInfoState");
    case 3: return CFSTR("ContactInfoPostalCode");
    case 4: return CFSTR("ContactInfoCountry");
    case 5: return CFSTR("ContactInfoPhone");
    case 6: return CFSTR("ContactInfoEmail");
    default: return CFSTR("ContactInfoWebsite");
  }
}
}  // namespace

CFArrayRef MetaData::GetKeywordsCopy() const { return CopyList(CFSTR("Keywords")); }
int MetaData::SetKeywords(CFArrayRef keywords) { return StoreList(CFSTR("Keywords"), keywords); }
CFArrayRef MetaData::GetHierarchicalKeywordsCopy() const { return CopyList(CFSTR("HierarchicalKeywords")); }
int MetaData::SetHierarchicalKeywords(CFArrayRef keywords) { return StoreList(CFSTR("HierarchicalKeywords"), keywords); }
CFArrayRef MetaData::GetArtistsCopy() const { return CopyList(CFSTR("Artist")); }
int MetaData::SetArtists(CFArrayRef artists) { return StoreList(CFSTR("Artist"), artists); }

int MetaData::RemoveKeyword(CFStringRef keyword) {
  MetaDataEntry* entry = fModel->FindEntry(kGlobal, CFSTR("Keywords"));
  if (entry && keyword && entry->GetKind() == MetaDataEntry::kList && entry->Contains(keyword))
    entry->RemoveListItemByStringValue(keyword);
  return 0;
}

bool MetaData::GetCreatorsContactInfoCopy(QVMetaDataIPTCContactData* outContact) const {
  *outContact = {};
  bool found = false;
  for (size_t i = 0; i < std::size(kContactMembers); ++i) {
    if (!fModel->EntryExist(kIPTC, ContactField(i))) continue;
    found = true;
    outContact->*kContactMembers[i] = CopyString(kIPTC, ContactField(i));
  }
  return found;
}

int MetaData::SetCreatorsContactInfo(const QVMetaDataIPTCContactData& contact) {
  for (size_t i = 0; i < std::size(kContactMembers); ++i) StoreString(kIPTC, ContactField(i), contact.*kContactMembers[i]);
  return 0;
}

CFStringRef MetaData::ShowForSearch() const {
  CFMutableStringRef text = CFStringCreateMutable(kCFAllocatorDefault, 0);
  if (!text) return nullptr;
  const CFStringRef fields[] = {CFSTR("Description"), CFSTR("Comments"),     CFSTR("Headline"),
                                CFSTR("Instructions"), CFSTR("Sublocation"), CFSTR("Title")};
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
    case kQVMetaDataShowSearch: return ShowForSearch();
    case kQVMetaDataShowNumbered:
    case kQVMetaDataShowSemicolon: return fModel->ShowAll(flags);
    default: return nullptr;
  }
}
