// The metadata object's plain text fields: camera and lens names, descriptive and rights
// texts, location, the maker's own identifiers, and the one-item code lists.
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVMetaData.h"

using namespace metans;

// A getter handing out a new reference and a setter storing the text (null: empty value).
#define QV_METADATA_TEXT(Name, nameSpace, field)                                         \
  CFStringRef MetaData::Get##Name##Copy() const { return CopyString(nameSpace, field); } \
  void MetaData::Set##Name(CFStringRef text) { StoreString(nameSpace, field, text); }

QV_METADATA_TEXT(Make, kGlobal, kQVMetaDataMake)
QV_METADATA_TEXT(Model, kGlobal, kQVMetaDataModel)
QV_METADATA_TEXT(CameraSerialNumber, kGlobal, kQVMetaDataCameraSerialNumber)
QV_METADATA_TEXT(LensSerialNumber, kGlobal, kQVMetaDataLensSerialNumber)
QV_METADATA_TEXT(LensMake, kGlobal, kQVMetaDataLensMake)
QV_METADATA_TEXT(LensModel, kGlobal, kQVMetaDataLensModel)
QV_METADATA_TEXT(LensID, kGlobal, kQVMetaDataLensID)
QV_METADATA_TEXT(LensInfo, kGlobal, kQVMetaDataLensInfo)
QV_METADATA_TEXT(Label, kGlobal, kQVMetaDataLabel)
QV_METADATA_TEXT(Description, kGlobal, kQVMetaDataDescription)
QV_METADATA_TEXT(Comments, kGlobal, kQVMetaDataComments)
QV_METADATA_TEXT(Title, kGlobal, kQVMetaDataTitle)
QV_METADATA_TEXT(Sublocation, kGlobal, kQVMetaDataSublocation)
QV_METADATA_TEXT(UserComments, kQVMetaDataNameSpaceEXIF, kQVMetaDataUserComment)
QV_METADATA_TEXT(Copyright, kGlobal, kQVMetaDataCopyright)
QV_METADATA_TEXT(WebStatementOfRights, kGlobal, kQVMetaDataWebStatementOfRights)
QV_METADATA_TEXT(LicensorURL, kGlobal, kQVMetaDataLicensorURL)
QV_METADATA_TEXT(CopyrightStatus, kGlobal, kQVMetaDataCopyrightStatus)
QV_METADATA_TEXT(RightsUsage, kGlobal, kQVMetaDataUsageRights)
QV_METADATA_TEXT(Language, kGlobal, kQVMetaDataLanguage)
QV_METADATA_TEXT(CopyrightURL, kQVMetaDataNameSpaceXMP, kQVMetaDataCopyrightURL)
QV_METADATA_TEXT(JobTitle, kQVMetaDataNameSpaceIPTC, kQVMetaDataJobTitle)
QV_METADATA_TEXT(Headline, kGlobal, kQVMetaDataHeadline)
QV_METADATA_TEXT(DescriptionWriter, kGlobal, kQVMetaDataDescriptionWriter)
QV_METADATA_TEXT(IntellectualGenre, kGlobal, kQVMetaDataIntellectualGenre)
QV_METADATA_TEXT(JobIdentifier, kGlobal, kQVMetaDataJobIdentifier)
QV_METADATA_TEXT(Instructions, kGlobal, kQVMetaDataInstructions)
QV_METADATA_TEXT(CreditLine, kGlobal, kQVMetaDataCreditLine)
QV_METADATA_TEXT(Source, kGlobal, kQVMetaDataSource)
QV_METADATA_TEXT(City, kGlobal, kQVMetaDataCity)
QV_METADATA_TEXT(State, kGlobal, kQVMetaDataState)
QV_METADATA_TEXT(Country, kGlobal, kQVMetaDataCountry)
QV_METADATA_TEXT(ISOCountryCode, kGlobal, kQVMetaDataISOCountryCode)
QV_METADATA_TEXT(GPSLatitudeRef, kQVMetaDataNameSpaceGPS, kQVMetaDataGPSLatitudeRef)
QV_METADATA_TEXT(GPSLongitudeRef, kQVMetaDataNameSpaceGPS, kQVMetaDataGPSLongitudeRef)

#undef QV_METADATA_TEXT

CFStringRef MetaData::GetSidecarForExtensionCopy() const {
  // Follows the same ownership rule as the getters above: the caller releases the result.
  return CopyString(kQVMetaDataNameSpacePhotoshop, kQVMetaDataSidecarForExtension);
}

// The maker's identifiers: the getters borrow.
#define QV_METADATA_ZARVO_TEXT(Name, field)                                                                    \
  CFStringRef MetaData::Get##Name() const { return fModel->GetValueString(kQVMetaDataNameSpaceZarvo, field); } \
  void MetaData::Set##Name(CFStringRef text) { StoreString(kQVMetaDataNameSpaceZarvo, field, text); }

// These getters return the model's own string. A caller must not release it, and has to retain or
// copy it to keep it past a later change of the field.
QV_METADATA_ZARVO_TEXT(ZelkRef, kQVMetaDataZelkRef)
QV_METADATA_ZARVO_TEXT(ZelkSettingsGuid, kQVMetaDataZelkSettingsGuid)
QV_METADATA_ZARVO_TEXT(ExportData, kQVMetaDataZelkExportData)

#undef QV_METADATA_ZARVO_TEXT

bool MetaData::GetRightsMarked(bool* outMarked) const {
  *outMarked = false;
  // The result tells whether the field is there, and outMarked what it says. An absent field gives
  // false and false, the text "False" gives true and false, and "true" in any case gives true and
  // true.
  if (!fModel->EntryExist(kGlobal, kQVMetaDataRightsMarked)) return false;
  // A null text counts as not marked and must not reach CFStringCompare, which needs two strings.
  CFStringRef text = fModel->GetValueString(kGlobal, kQVMetaDataRightsMarked);
  *outMarked = text && CFStringCompare(text, CFSTR("True"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  return true;
}

void MetaData::SetRightsMarked(bool marked) {
  // Clearing the mark stores a text instead of removing the entry, so GetRightsMarked still
  // reports the field as present. "True" is the word that getter compares with.
  StoreString(kGlobal, kQVMetaDataRightsMarked, marked ? CFSTR("True") : CFSTR("False"));
}

namespace {
// The text of the first list item that has one; with plainToo, a plain string entry's text.
CFStringRef FirstCodeCopy(const MetaDataModel* model, CFStringRef field, bool plainToo) {
  MetaDataEntry* entry = model->FindEntry(kGlobal, field);
  if (!entry) return nullptr;
  // An entry that is not a list counts only if the caller asked for plain text: the subject code
  // getter does, the scene code getter does not and gets null.
  if (entry->GetKind() != MetaDataEntry::kList) {
    CFStringRef text = plainToo ? entry->GetString() : nullptr;
    // Copied so that this path and the list path both hand the caller a reference to release.
    return text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr;
  }
  // Items without text are skipped, so a list whose first item has none gives the text of the
  // second. An empty list falls through to null.
  for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
    MetaDataEntry* item = entry->GetListItem(i);
    if (item && item->GetString()) return CFStringCreateCopy(kCFAllocatorDefault, item->GetString());
  }
  return nullptr;
}

// Replaces the whole list: a field that held three codes holds one afterwards, and a null code
// leaves an empty list.
int StoreSingleItem(MetaDataModel* model, CFStringRef field, CFStringRef code) {
  const void* values[1] = {code};
  // With a null code the count is 0, so the null in values is never read or retained. The type
  // callbacks retain a real code, so the caller keeps its own reference.
  CFArrayRef items = CFArrayCreate(kCFAllocatorDefault, values, code ? 1 : 0, &kCFTypeArrayCallBacks);
  if (!items) return 0;
  int result = model->AddEntry(kGlobal, field)->SetList(items);
  // Balances the create above, whatever SetList returned.
  CFRelease(items);
  return result;
}
}  // namespace

CFStringRef MetaData::GetFirstSubjectCodeCopy() const { return FirstCodeCopy(fModel, kQVMetaDataSubjectCode, true); }
int MetaData::SetSubjectCode(CFStringRef code) { return StoreSingleItem(fModel, kQVMetaDataSubjectCode, code); }
CFStringRef MetaData::GetFirstSceneCodeCopy() const { return FirstCodeCopy(fModel, kQVMetaDataSceneCode, false); }
int MetaData::SetSceneCode(CFStringRef code) { return StoreSingleItem(fModel, kQVMetaDataSceneCode, code); }
