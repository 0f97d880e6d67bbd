// The exported metadata functions for descriptive texts, rights, keyword and artist lists,
// creator contact data, colour labels, ratings, the like/dislike flag and the maker's fields.
#include "MetaDataCalls.h"

// Forwards texts, lists, labels and ratings to MetaData, mostly with one macro line per function.
// Functions are written out where more is needed, such as refusing a null, passing on a struct or
// translating a colour. Colour and label share one store: QVMetaDataSetColor writes the colour's
// name through SetLabel, the method behind QVMetaDataSetLabel, so the later of the two calls wins.
// The subject and scene code getters go through GetFirst methods and hand out a single code.
// Nothing is remembered here between calls.
QV_META_COPY(QVMetaDataGetDescriptionCopy, CFStringRef, GetDescriptionCopy)
QV_META_SET(QVMetaDataSetDescription, CFStringRef, SetDescription)
QV_META_COPY(QVMetaDataGetCommentsCopy, CFStringRef, GetCommentsCopy)
QV_META_SET_OK(QVMetaDataSetComments, CFStringRef, SetComments)
QV_META_COPY(QVMetaDataGetUserCommentsCopy, CFStringRef, GetUserCommentsCopy)
QV_META_SET_OK(QVMetaDataSetUserComments, CFStringRef, SetUserComments)
QV_META_COPY(QVMetaDataGetTitleCopy, CFStringRef, GetTitleCopy)
QV_META_SET_OK(QVMetaDataSetTitle, CFStringRef, SetTitle)
QV_META_COPY(QVMetaDataGetSublocationCopy, CFStringRef, GetSublocationCopy)
QV_META_SET_OK(QVMetaDataSetSublocation, CFStringRef, SetSublocation)
QV_META_COPY(QVMetaDataGetHeadlineCopy, CFStringRef, GetHeadlineCopy)
QV_META_SET_OK(QVMetaDataSetHeadline, CFStringRef, SetHeadline)
QV_META_COPY(QVMetaDataGetSubjectCodeCopy, CFStringRef, GetFirstSubjectCodeCopy)
QV_META_SET_CODE(QVMetaDataSetSubjectCode, CFStringRef, SetSubjectCode)
QV_META_COPY(QVMetaDataGetDescriptionWriterCopy, CFStringRef, GetDescriptionWriterCopy)
QV_META_SET_OK(QVMetaDataSetDescriptionWriter, CFStringRef, SetDescriptionWriter)
QV_META_COPY(QVMetaDataGetIntellectualGenreCopy, CFStringRef, GetIntellectualGenreCopy)
QV_META_SET_OK(QVMetaDataSetIntellectualGenre, CFStringRef, SetIntellectualGenre)
QV_META_COPY(QVMetaDataGetSceneCodeCopy, CFStringRef, GetFirstSceneCodeCopy)
QV_META_SET_CODE(QVMetaDataSetSceneCode, CFStringRef, SetSceneCode)
QV_META_COPY(QVMetaDataGetJobIdentifierCopy, CFStringRef, GetJobIdentifierCopy)
QV_META_SET_OK(QVMetaDataSetJobIdentifier, CFStringRef, SetJobIdentifier)
QV_META_COPY(QVMetaDataGetInstructionsCopy, CFStringRef, GetInstructionsCopy)
QV_META_SET_OK(QVMetaDataSetInstructions, CFStringRef, SetInstructions)
QV_META_COPY(QVMetaDataGetCreditLineCopy, CFStringRef, GetCreditLineCopy)
QV_META_SET_OK(QVMetaDataSetCreditLine, CFStringRef, SetCreditLine)
QV_META_COPY(QVMetaDataGetSourceCopy, CFStringRef, GetSourceCopy)
QV_META_SET_OK(QVMetaDataSetSource, CFStringRef, SetSource)
QV_META_COPY(QVMetaDataGetCityCopy, CFStringRef, GetCityCopy)
QV_META_SET_OK(QVMetaDataSetCity, CFStringRef, SetCity)
QV_META_COPY(QVMetaDataGetStateCopy, CFStringRef, GetStateCopy)
QV_META_SET_OK(QVMetaDataSetState, CFStringRef, SetState)
QV_META_COPY(QVMetaDataGetCountryCopy, CFStringRef, GetCountryCopy)
QV_META_SET_OK(QVMetaDataSetCountry, CFStringRef, SetCountry)
QV_META_COPY(QVMetaDataGetISOCountryCodeCopy, CFStringRef, GetISOCountryCodeCopy)
QV_META_SET_OK(QVMetaDataSetISOCountryCode, CFStringRef, SetISOCountryCode)
QV_META_COPY(QVMetaDataGetCopyrightCopy, CFStringRef, GetCopyrightCopy)
QV_META_SET_OK(QVMetaDataSetCopyright, CFStringRef, SetCopyright)
QV_META_COPY(QVMetaDataGetCopyrightStatusCopy, CFStringRef, GetCopyrightStatusCopy)
QV_META_SET_OK(QVMetaDataSetCopyrightStatus, CFStringRef, SetCopyrightStatus)
QV_META_COPY(QVMetaDataGetWebStatementRightsCopy, CFStringRef, GetWebStatementOfRightsCopy)
QV_META_SET_OK(QVMetaDataSetWebStatementRights, CFStringRef, SetWebStatementOfRights)
QV_META_COPY(QVMetaDataGetLicensorURLCopy, CFStringRef, GetLicensorURLCopy)
QV_META_SET_OK(QVMetaDataSetLicensorURL, CFStringRef, SetLicensorURL)
QV_META_COPY(QVMetaDataGetLanguageCopy, CFStringRef, GetLanguageCopy)
QV_META_SET_OK(QVMetaDataSetLanguage, CFStringRef, SetLanguage)
QV_META_COPY(QVMetaDataGetRightsUsageCopy, CFStringRef, GetRightsUsageCopy)
QV_META_SET_OK(QVMetaDataSetRightsUsage, CFStringRef, SetRightsUsage)
QV_META_COPY(QVMetaDataGetCopyrightURLCopy, CFStringRef, GetCopyrightURLCopy)
QV_META_SET_OK(QVMetaDataSetCopyrightURL, CFStringRef, SetCopyrightURL)
QV_META_COPY(QVMetaDataGetJobTitleCopy, CFStringRef, GetJobTitleCopy)
QV_META_SET_OK(QVMetaDataSetJobTitle, CFStringRef, SetJobTitle)
QV_META_COPY(QVMetaDataGetLabelCopy, CFStringRef, GetLabelCopy)
QV_META_SET_OK(QVMetaDataSetLabel, CFStringRef, SetLabel)

bool QVMetaDataGetRightsMarked(QVMetaDataRef h, bool* outMarked) {
  QV_META_REQUIRE_OUT(h, outMarked);
  // The answer comes in two booleans: the return value is the one from GetRightsMarked, and
  // outMarked carries the mark. Read the return value first, since an unmarked photo and a missing
  // answer are different things.
  return Of(h)->GetRightsMarked(outMarked);
}

QV_META_SET_OK(QVMetaDataSetRightsMarked, bool, SetRightsMarked)

QV_META_COPY(QVMetaDataGetArtistsCopy, CFArrayRef, GetArtistsCopy)
QV_META_SET_CODE(QVMetaDataSetArtists, CFArrayRef, SetArtists)  // a missing array empties the list
QV_META_COPY(QVMetaDataGetKeywordsCopy, CFArrayRef, GetKeywordsCopy)
QV_META_COPY(QVMetaDataGetHierarchicalKeywordsCopy, CFArrayRef, GetHierarchicalKeywordsCopy)
QV_META_SET_CODE(QVMetaDataSetHierarchicalKeywords, CFArrayRef, SetHierarchicalKeywords)

int QVMetaDataSetKeywords(QVMetaDataRef h, CFArrayRef keywords) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  // A null list is refused, unlike in QVMetaDataSetArtists, so null cannot be used to clear the
  // keywords.
  QV_META_REQUIRE(keywords, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->SetKeywords(keywords); });
}

int QVMetaDataRemoveKeyword(QVMetaDataRef h, CFStringRef keyword) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  QV_META_REQUIRE(keyword, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->RemoveKeyword(keyword); });
}

bool QVMetaDataGetCreatorsContactInfoCopy(QVMetaDataRef h, QVMetaDataIPTCContactData* outContact) {
  QV_META_REQUIRE_OUT(h, outContact);
  return MetaGuard(false, [&] { return Of(h)->GetCreatorsContactInfoCopy(outContact); });
}

int QVMetaDataSetCreatorsContactInfo(QVMetaDataRef h, const QVMetaDataIPTCContactData* contact) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  // This has to come before the call below, which dereferences the pointer to pass a reference.
  QV_META_REQUIRE(contact, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->SetCreatorsContactInfo(*contact); });
}

// The getter delivers the colour by value, while the setter below takes a pointer so that null can
// stand for no colour.
QV_META_GET(QVMetaDataGetColor, QVMetaDataColor, GetColor)

int QVMetaDataSetColor(QVMetaDataRef h, const QVMetaDataColor* color) {
  QV_META_REQUIRE(h, kQVResultBadParam);
  return QVGuard([&] {
    // Null is a valid request here and not a bad argument: the label is cleared and the call
    // reports 0.
    if (!color) {
      Of(h)->SetLabel(nullptr);  // an empty label
      return 0;
    }
    // A colour is stored as its name, so only colours that have one can be set. For any other the
    // function returns before SetLabel, and the old label stays.
    CFStringRef name = MetaData::GetStringFromColorCopy(*color);
    if (!name) return static_cast<int>(kQVResultBadParam);  // not a label colour: refused without logging
    Of(h)->SetLabel(name);
    // The copied name is owned by this function. It is released only after SetLabel has run,
    // because an earlier release could leave that call with a dead string.
    CFRelease(name);
    return 0;
  });
}

CFStringRef QVMetaDataGetStringFromColorCopy(const QVMetaDataColor* color) {
  // A null colour gives nullptr without a log entry, the same result as a colour without a name. A
  // name that does come back is a copy for the caller to release, as QVMetaDataSetColor does.
  if (!color) return nullptr;
  return MetaGuard<CFStringRef>(nullptr, [&] { return MetaData::GetStringFromColorCopy(*color); });
}

bool QVMetaDataGetColorFromString(CFStringRef name, QVMetaDataColor* outColor) {
  // Set before the checks, so outColor holds a defined value even when name is null. The return
  // value, not the colour, tells whether a name was recognised.
  if (outColor) *outColor = {0, 0, 0, 255};
  QV_META_REQUIRE(name, false);
  QV_META_REQUIRE(outColor, false);
  return MetaGuard(false, [&] { return MetaData::GetColorFromString(name, outColor); });
}

QV_META_GET(QVMetaDataGetRating, int32_t, GetRating)
QV_META_SET_CODE(QVMetaDataSetRating, int32_t, SetRating)
QV_META_GET(QVMetaDataGetFlag, QVMetaDataUserFlags, GetFlag)
QV_META_SET_OK(QVMetaDataSetFlag, QVMetaDataUserFlags, SetFlag)

bool QVMetaDataIsSelected(QVMetaDataRef, QVMetaDataUserFlags flags) {
  // The handle is not used: the answer depends on the flags passed in and not on what the metadata
  // holds. To ask about a photo, fetch its flags with QVMetaDataGetFlag first. Other bits in flags
  // make no difference.
  return (flags & kQVMetaDataUserFlagSelected) != 0;
}

bool QVMetaDataIsRejected(QVMetaDataRef, QVMetaDataUserFlags flags) {
  // This is not the opposite of QVMetaDataIsSelected: with flags 0 both functions return false, so
  // a photo can be neither.
  return (flags & kQVMetaDataUserFlagRejected) != 0;
}

// These getters use QV_META_LEND where the texts above use QV_META_COPY, and their names lack the
// Copy ending. By the Core Foundation naming rule the caller does not own such a string and must
// not release it.
QV_META_LEND(QVMetaDataGetZelkRef, CFStringRef, GetZelkRef)
QV_META_SET(QVMetaDataSetZelkRef, CFStringRef, SetZelkRef)
QV_META_LEND(QVMetaDataGetZelkSettingsGuid, CFStringRef, GetZelkSettingsGuid)
QV_META_SET(QVMetaDataSetZelkSettingsGuid, CFStringRef, SetZelkSettingsGuid)
QV_META_LEND(QVMetaDataGetExportData, CFStringRef, GetExportData)
QV_META_SET(QVMetaDataSetExportData, CFStringRef, SetExportData)
