// Reconciliation of the metadata object: the preference table that promotes each field's
// source value into the Global namespace, and the IPTC-IIM precedence rule.
#include "MetaData.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr QVMetaDataNameSpace kUnknown = kQVMetaDataNameSpaceUnknown;
constexpr QVMetaDataNameSpace kGlobal = kQVMetaDataNameSpaceGlobal;
constexpr QVMetaDataNameSpace kEXIF = kQVMetaDataNameSpaceEXIF;
constexpr QVMetaDataNameSpace kTIFF = kQVMetaDataNameSpaceTIFF;
constexpr QVMetaDataNameSpace kIIM = kQVMetaDataNameSpaceIPTCIIM;
constexpr QVMetaDataNameSpace kIPTC = kQVMetaDataNameSpaceIPTC;
constexpr QVMetaDataNameSpace kXMP = kQVMetaDataNameSpaceXMP;
constexpr QVMetaDataNameSpace kPS = kQVMetaDataNameSpacePhotoshop;
constexpr QVMetaDataNameSpace kPM = kQVMetaDataNameSpacePhotomechanic;
constexpr QVMetaDataNameSpace kPLUS = kQVMetaDataNameSpacePLUS;
}  // namespace

const MetaData::ReconcileRow MetaData::kReconcileTable[kReconcileRowCount] = {
    {"OffsetTime", {kEXIF}, 1, false},
    {"OffsetTimeOriginal", {kEXIF}, 1, false},
    {"CopyrightStatus", {kPLUS}, 1, false},
    {"RightsMarked", {kXMP}, 1, false},
    {"SerialNumber", {kEXIF}, 1, false},
    {"ResolutionUnit", {kTIFF, kEXIF}, 2, false},
    {"XResolution", {kTIFF, kEXIF}, 2, false},
    {"YResolution", {kTIFF, kEXIF}, 2, false},
    {"FocalPlaneXResolution", {kTIFF, kEXIF}, 2, false},
    {"FocalPlaneYResolution", {kTIFF, kEXIF}, 2, false},
    {"FocalPlaneResolutionUnit", {kTIFF, kEXIF}, 2, false},
    {"BitsPerSample", {kTIFF, kEXIF}, 2, true},
    {"SamplesPerPixel", {kTIFF, kEXIF}, 2, false},
    {"ExposureTime", {kTIFF, kEXIF}, 2, false},
    {"FNumber", {kTIFF, kEXIF}, 2, false},
    {"ApertureValue", {kTIFF, kEXIF}, 2, false},
    {"ExposureBiasValue", {kTIFF, kEXIF}, 2, false},
    {"ISOSpeedRatings", {kTIFF, kEXIF}, 2, false},
    {"ColorSpace", {kTIFF, kEXIF}, 2, true},
    {"LensMake", {kEXIF}, 1, true},
    {"LensModel", {kEXIF}, 1, true},
    {"LensID", {kEXIF}, 1, true},
    {"ImageWidth", {kGlobal, kTIFF, kEXIF}, 3, false},
    {"ImageLength", {kGlobal, kTIFF, kEXIF}, 3, false},
    {"Orientation", {kXMP, kEXIF, kTIFF}, 3, false},
    {"DateTime", {kTIFF, kEXIF, kXMP, kPS, kIIM}, 5, false},
    {"DateTimeOriginal", {kEXIF}, 1, false},
    {"Description", {kTIFF, kEXIF, kXMP, kIPTC, kIIM}, 5, false},
    {"Copyright", {kTIFF, kEXIF, kXMP, kIIM}, 4, false},
    {"Artist", {kXMP, kTIFF, kEXIF, kIPTC, kIIM}, 5, false},
    {"Keywords", {kXMP, kIIM}, 2, false},
    {"HierarchicalKeywords", {kXMP, kUnknown}, 2, false},
    {"Make", {kTIFF, kEXIF, kXMP}, 3, false},
    {"Model", {kTIFF, kEXIF, kXMP}, 3, false},
    {"UsageRights", {kXMP, kIIM}, 2, false},
    {"Sublocation", {kIPTC, kIIM}, 2, false},
    {"Title", {kXMP, kIPTC}, 2, false},
    {"SubjectCode", {kIPTC, kIIM}, 2, false},
    {"IntellectualGenre", {kIPTC, kIIM}, 2, false},
    {"DescriptionWriter", {kIPTC, kIIM}, 2, false},
    {"SceneCode", {kIPTC, kIIM}, 2, false},
    {"ISOCountryCode", {kIPTC, kIIM}, 2, false},
    {"Label", {kEXIF, kXMP, kPM}, 3, false},
    {"Rating", {kEXIF, kXMP, kPM}, 3, false},
    {"City", {kPS, kIPTC, kIIM}, 3, false},
    {"State", {kPS, kIPTC, kIIM}, 3, false},
    {"Country", {kPS, kIPTC, kIIM}, 3, false},
    {"Instructions", {kPS, kIPTC, kIIM}, 3, false},
    {"Source", {kPS, kIPTC, kIIM}, 3, false},
    {"Headline", {kPS, kIPTC, kIIM}, 3, false},
    {"CreditLine", {kPS, kIPTC, kIIM}, 3, false},
    {"JobIdentifier", {kIPTC, kIIM}, 2, false},
    {"SerialNumber", {kEXIF, kXMP}, 2, false},
    {"MetadataDate", {kXMP, kTIFF}, 2, false},
};

bool MetaData::IPTCIIMTakesPrecedence() const {
  CFDataRef recorded = fModel->GetValueData(kGlobal, CFSTR("IptcDigest"));
  if (!recorded) return false;
  const CFIndex length = CFDataGetLength(recorded);
  if (fIptcBlockDigest) {
    return length != CFDataGetLength(fIptcBlockDigest) ||
           std::memcmp(CFDataGetBytePtr(recorded), CFDataGetBytePtr(fIptcBlockDigest), static_cast<size_t>(length)) != 0;
  }
  if (length != 16) return false;
  const uint8_t* bytes = CFDataGetBytePtr(recorded);
  for (CFIndex i = 0; i < 16; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

bool MetaData::PromoteField(QVMetaDataNameSpace nameSpace, CFStringRef name, bool keepGlobal) {
  MetaDataEntry* source = fModel->FindEntry(nameSpace, name);
  if (!source || !source->ValueExists()) return false;
  MetaDataEntry* global = fModel->FindEntry(kGlobal, name);
  if (global && global != source) {
    if (keepGlobal) return true;
    fModel->RemoveEntry(global);
  }
  fModel->PromoteToGlobal(source);
  return true;
}

bool MetaData::ReconcileField(const ReconcileRow& row, bool iptcFirst) {
  CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, row.field, kCFStringEncodingUTF8);
  if (!name) return false;
  bool promoted = false;
  const QVMetaDataNameSpace* sources = row.sources;
  const QVMetaDataNameSpace* end = row.sources + row.sourceCount;
  if (iptcFirst && std::find(sources, end, kIIM) != end) {
    promoted = PromoteField(kIIM, name, row.keepGlobal);
  } else {
    for (const QVMetaDataNameSpace* s = sources; s != end && !promoted; ++s)
      promoted = PromoteField(*s, name, row.keepGlobal);
  }
  CFRelease(name);
  return promoted;
}

int MetaData::Reconcile() {
  const bool iptcFirst = IPTCIIMTakesPrecedence();
  for (const ReconcileRow& row : kReconcileTable) ReconcileField(row, iptcFirst);
  fModel->ResetChanged();
  return 0;
}
