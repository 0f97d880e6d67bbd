// Reconciliation of the metadata object: the preference table that promotes each field's
// source value into the Global namespace, and the IPTC-IIM precedence rule.
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVMetaData.h"

#include <algorithm>
#include <cstring>

using namespace metans;

namespace {
constexpr QVMetaDataNameSpace kPS = kQVMetaDataNameSpacePhotoshop;
constexpr QVMetaDataNameSpace kPM = kQVMetaDataNameSpacePhotomechanic;
}  // namespace

// Reconcile walks the rows from top to bottom. In a row the name spaces stand in order of
// preference, and the number after them says how many are searched, so it has to grow with the
// list. kReconcileRowCount has to match the number of rows, since a spare row would hold a null
// field that ReconcileField dereferences. The rows keep the address of a field name and read it at
// run time, so the table does not depend on the names being initialised first. Width and length
// list kGlobal first, so a value already there beats TIFF and EXIF.
const MetaData::ReconcileRow MetaData::kReconcileTable[kReconcileRowCount] = {
    {&kQVMetaDataOffsetTime, {kEXIF}, 1, false},
    {&kQVMetaDataOffsetTimeOriginal, {kEXIF}, 1, false},
    {&kQVMetaDataCopyrightStatus, {kPLUS}, 1, false},
    {&kQVMetaDataRightsMarked, {kXMP}, 1, false},
    {&kQVMetaDataCameraSerialNumber, {kEXIF}, 1, false},
    {&kQVMetaDataResolutionUnit, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataXResolution, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataYResolution, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataFocalPlaneXResolution, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataFocalPlaneYResolution, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataFocalPlaneResolutionUnit, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataBitsPerSample, {kTIFF, kEXIF}, 2, true},
    {&kQVMetaDataSamplesPerPixel, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataExposureTime, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataFNumber, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataApertureValue, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataExposureBiasValue, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataISOSpeedRatings, {kTIFF, kEXIF}, 2, false},
    {&kQVMetaDataColorSpace, {kTIFF, kEXIF}, 2, true},
    {&kQVMetaDataLensMake, {kEXIF}, 1, true},
    {&kQVMetaDataLensModel, {kEXIF}, 1, true},
    {&kQVMetaDataLensID, {kEXIF}, 1, true},
    {&kQVMetaDataImageWidth, {kGlobal, kTIFF, kEXIF}, 3, false},
    {&kQVMetaDataImageLength, {kGlobal, kTIFF, kEXIF}, 3, false},
    {&kQVMetaDataOrientation, {kXMP, kEXIF, kTIFF}, 3, false},
    {&kQVMetaDataDateTime, {kTIFF, kEXIF, kXMP, kPS, kIIM}, 5, false},
    {&kQVMetaDataDateTimeOriginal, {kEXIF}, 1, false},
    {&kQVMetaDataDescription, {kTIFF, kEXIF, kXMP, kIPTC, kIIM}, 5, false},
    {&kQVMetaDataCopyright, {kTIFF, kEXIF, kXMP, kIIM}, 4, false},
    {&kQVMetaDataArtist, {kXMP, kTIFF, kEXIF, kIPTC, kIIM}, 5, false},
    {&kQVMetaDataKeywords, {kXMP, kIIM}, 2, false},
    {&kQVMetaDataHierarchicalKeywords, {kXMP, kUnknown}, 2, false},
    {&kQVMetaDataMake, {kTIFF, kEXIF, kXMP}, 3, false},
    {&kQVMetaDataModel, {kTIFF, kEXIF, kXMP}, 3, false},
    {&kQVMetaDataUsageRights, {kXMP, kIIM}, 2, false},
    {&kQVMetaDataSublocation, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataTitle, {kXMP, kIPTC}, 2, false},
    {&kQVMetaDataSubjectCode, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataIntellectualGenre, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataDescriptionWriter, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataSceneCode, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataISOCountryCode, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataLabel, {kEXIF, kXMP, kPM}, 3, false},
    {&kQVMetaDataRating, {kEXIF, kTIFF, kXMP, kPM}, 4, false},
    {&kQVMetaDataCity, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataState, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataCountry, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataInstructions, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataSource, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataHeadline, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataCreditLine, {kPS, kIPTC, kIIM}, 3, false},
    {&kQVMetaDataJobIdentifier, {kIPTC, kIIM}, 2, false},
    {&kQVMetaDataCameraSerialNumber, {kEXIF, kXMP}, 2, false},
    {&kQVMetaDataDateMetadataModified, {kXMP, kTIFF}, 2, false},
};

// True when the digest recorded in Global disagrees with fIptcBlockDigest, which means the IIM
// block is not the one the digest was taken from. With no recorded digest there is nothing to
// disagree with, and the normal order of the table applies.
bool MetaData::IPTCIIMTakesPrecedence() const {
  CFDataRef recorded = fModel->GetValueData(kGlobal, kQVMetaDataIptcDigest);
  if (!recorded) return false;
  const CFIndex length = CFDataGetLength(recorded);
  if (fIptcBlockDigest) {
    // The lengths are compared first, so that memcmp never reads past the end of the shorter
    // digest.
    return length != CFDataGetLength(fIptcBlockDigest) ||
           std::memcmp(CFDataGetBytePtr(recorded), CFDataGetBytePtr(fIptcBlockDigest), static_cast<size_t>(length)) !=
               0;
  }
  // With no block digest to compare, precedence is given only for a recorded digest of exactly 16
  // zero bytes; one byte other than 0, or another length, gives false.
  if (length != 16) return false;
  const uint8_t* bytes = CFDataGetBytePtr(recorded);
  for (CFIndex i = 0; i < 16; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

// Returns whether the name space had a value for the field, not whether anything moved, because
// ReconcileField ends its search on true.
bool MetaData::PromoteField(QVMetaDataNameSpace nameSpace, CFStringRef name, bool keepGlobal) {
  MetaDataEntry* source = fModel->FindEntry(nameSpace, name);
  if (!source || !source->ValueExists()) return false;
  MetaDataEntry* global = fModel->FindEntry(kGlobal, name);
  // When nameSpace is kGlobal both lookups find the same entry. Without the second test the entry
  // about to be promoted would be removed first.
  if (global && global != source) {
    // The existing Global entry wins here, and true keeps the less preferred name spaces from
    // being tried.
    if (keepGlobal) return true;
    // The old entry goes before the promotion, so that Global does not end up with two entries of
    // one name.
    fModel->RemoveEntry(global);
  }
  fModel->PromoteToGlobal(source);
  return true;
}

bool MetaData::ReconcileField(const ReconcileRow& row, bool iptcFirst) {
  const CFStringRef name = *row.field;
  const QVMetaDataNameSpace* end = row.sources + row.sourceCount;
  // Under IIM precedence a row that lists kIIM looks nowhere else, even if the block lacks the
  // field. DateTime, where kIIM stands last, is then taken from IIM alone, while Title, which does
  // not list it, still tries XMP and then IPTC.
  if (iptcFirst && std::find(row.sources, end, kIIM) != end) return PromoteField(kIIM, name, row.keepGlobal);
  // The first name space with a value ends the search: an orientation in both EXIF and TIFF, but
  // not in XMP, comes from EXIF.
  for (const QVMetaDataNameSpace* s = row.sources; s != end; ++s)
    if (PromoteField(*s, name, row.keepGlobal)) return true;
  return false;
}

int MetaData::Reconcile() {
  // Decided once before the first promotion, so that all rows follow the same rule.
  const bool iptcFirst = IPTCIIMTakesPrecedence();
  for (const ReconcileRow& row : kReconcileTable) ReconcileField(row, iptcFirst);
  // Comes after the promotions, so that moving values into Global does not count as an edit of the
  // metadata.
  fModel->ResetChanged();
  return 0;
}
