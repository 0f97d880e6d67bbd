// The metadata object's plain text fields: camera and lens names, descriptive and rights
// texts, location, the maker's own identifiers, and the one-item code lists.
#include "MetaData.h"

namespace {
constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
}  // namespace

// A getter handing out a new reference and a setter storing the text (null: empty value).
#define QV_METADATA_TEXT(Name, nameSpace, field)                                                 \
  CFStringRef MetaData::Get##Name##Copy() const { return CopyString(nameSpace, CFSTR(field)); } \
  void MetaData::Set##Name(CFStringRef text) { StoreString(nameSpace, CFSTR(field), text); }

QV_METADATA_TEXT(Make, kGlobal, "Make")
QV_METADATA_TEXT(Model, kGlobal, "Model")
QV_METADATA_TEXT(CameraSerialNumber, kGlobal, "SerialNumber")
QV_METADATA_TEXT(LensSerialNumber, kGlobal, "LensSerialNumber")
QV_METADATA_TEXT(LensMake, kGlobal, "LensMake")
QV_METADATA_TEXT(LensModel, kGlobal, "LensModel")
QV_METADATA_TEXT(LensID, kGlobal, "LensID")
QV_METADATA_TEXT(LensInfo, kGlobal, "LensInfo")
QV_METADATA_TEXT(Label, kGlobal, "Label")
QV_METADATA_TEXT(Description, kGlobal, "Description")
QV_METADATA_TEXT(Comments, kGlobal, "Comments")
QV_METADATA_TEXT(Title, kGlobal, "Title")
QV_METADATA_TEXT(Sublocation, kGlobal, "Sublocation")
QV_METADATA_TEXT(UserComments, kQVMetaDataNameSpaceEXIF, "UserComment")
QV_METADATA_TEXT(Copyright, kGlobal, "Copyright")
QV_METADATA_TEXT(WebStatementOfRights, kGlobal, "WebStatement")
QV_METADATA_TEXT(LicensorURL, kGlobal, "LicensorURL")
QV_METADATA_TEXT(CopyrightStatus, kGlobal, "CopyrightStatus")
QV_METADATA_TEXT(RightsUsage, kGlobal, "UsageRights")
QV_METADATA_TEXT(Language, kGlobal, "Language")
QV_METADATA_TEXT(CopyrightURL, kQVMetaDataNameSpaceXMP, "CopyrightURL")
QV_METADATA_TEXT(JobTitle, kQVMetaDataNameSpaceIPTC, "JobTitle")
QV_METADATA_TEXT(Headline, kGlobal, "Headline")
QV_METADATA_TEXT(DescriptionWriter, kGlobal, "DescriptionWriter")
QV_METADATA_TEXT(IntellectualGenre, kGlobal, "IntellectualGenre")
QV_METADATA_TEXT(JobIdentifier, kGlobal, "JobIdentifier")
QV_METADATA_TEXT(Instructions, kGlobal, "Instructions")
QV_METADATA_TEXT(CreditLine, kGlobal, "CreditLine")
QV_METADATA_TEXT(Source, kGlobal, "Source")
QV_METADATA_TEXT(City, kGlobal, "City")
QV_METADATA_TEXT(State, kGlobal, "State")
QV_METADATA_TEXT(Country, kGlobal, "Country")
QV_METADATA_TEXT(ISOCountryCode, kGlobal, "ISOCountryCode")
QV_METADATA_TEXT(GPSLatitudeRef, kQVMetaDataNameSpaceGPS, "GPSLatitudeRef")
QV_METADATA_TEXT(GPSLongitudeRef, kQVMetaDataNameSpaceGPS, "GPSLongitudeRef")

#undef QV_METADATA_TEXT

CFStringRef MetaData::GetSidecarForExtensionCopy() const {
  return CopyString(kQVMetaDataNameSpacePhotoshop, CFSTR("SidecarForExtension"));
}

// The maker's identifiers: the getters borrow.
#define QV_METADATA_ZARVO_TEXT(Name, field)                                                              \
  CFStringRef MetaData::Get##Name() const { return fModel->GetValueString(kQVMetaDataNameSpaceZarvo, CFSTR(field)); } \
  void MetaData::Set##Name(CFStringRef text) { StoreString(kQVMetaDataNameSpaceZarvo, CFSTR(field), text); }

QV_METADATA_ZARVO_TEXT(ZelkRef, "ZelkGuid")
QV_METADATA_ZARVO_TEXT(ZelkSettingsGuid, "ZelkSettingsGuid")
QV_METADATA_ZARVO_TEXT(ExportData, "ZelkExportData")

#undef QV_METADATA_ZARVO_TEXT

bool MetaData::GetRightsMarked(bool* outMarked) const {
  *outMarked = false;
  if (!fModel->EntryExist(kGlobal, CFSTR("RightsMarked"))) return false;
  CFStringRef text = fModel->GetValueString(kGlobal, CFSTR("RightsMarked"));
  *outMarked = text && CFStringCompare(text, CFSTR("True"), kCFCompareCaseInsensitive) == kCFCompareEqualTo;
  return true;
}

void MetaData::SetRightsMarked(bool marked) {
  StoreString(kGlobal, CFSTR("RightsMarked"), marked ? CFSTR("True") : CFSTR("False"));
}

namespace {
// The text of the first list item that has one; with plainToo, a plain string entry's text.
CFStringRef FirstCodeCopy(const MetaDataModel* model, CFStringRef field, bool plainToo) {
  MetaDataEntry* entry = model->FindEntry(kGlobal, field);
  if (!entry) return nullptr;
  if (entry->GetKind() != MetaDataEntry::kList) {
    CFStringRef text = plainToo ? entry->GetString() : nullptr;
    return text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr;
  }
  for (CFIndex i = 0; i < entry->GetListCount(); ++i) {
    MetaDataEntry* item = entry->GetListItem(i);
    if (item && item->GetString()) return CFStringCreateCopy(kCFAllocatorDefault, item->GetString());
  }
  return nullptr;
}

int StoreSingleItem(MetaDataModel* model, CFStringRef field, CFStringRef code) {
  const void* values[1] = {code};
  CFArrayRef items = CFArrayCreate(kCFAllocatorDefault, values, code ? 1 : 0, &kCFTypeArrayCallBacks);
  if (!items) return 0;
  int result = model->AddEntry(kGlobal, field)->SetList(items);
  CFRelease(items);
  return result;
}
}  // namespace

CFStringRef MetaData::GetFirstSubjectCodeCopy() const { return FirstCodeCopy(fModel, CFSTR("SubjectCode"), true); }
int MetaData::SetSubjectCode(CFStringRef code) { return StoreSingleItem(fModel, CFSTR("SubjectCode"), code); }
CFStringRef MetaData::GetFirstSceneCodeCopy() const { return FirstCodeCopy(fModel, CFSTR("SceneCode"), false); }
int MetaData::SetSceneCode(CFStringRef code) { return StoreSingleItem(fModel, CFSTR("SceneCode"), code); }
