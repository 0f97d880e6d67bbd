// The exported sidecar functions of the metadata interface, and the sidecar removal that
// follows a save with metadata.
#include "QVMetaDataSidecar.h"

#include "CImageFormatDNG.h"
#include "DocHandles.h"
#include "MetaData.h"
#include "QVGuard.h"
#include "QVImageFormatCalls.h"
#include "SidecarRules.h"

namespace {
// Flags of the read, remove and plain write functions must be 0.
bool FlagsRefused(int32_t flags) {
  if (flags == 0) return false;
  QV_LOG_EVENT(kQVResultBadParam);
  return true;
}

// After a save that wrote the metadata into the file, its sidecar goes when the rules allow.
int RemoveAfterSave(CFURLRef imageURL) {
  return QVGuard([&] { return sidecar::RemoveForImage(nullptr, imageURL); });
}
const bool kRemoverInstalled = (ImageFormatSetSidecarRemover(&RemoveAfterSave), true);
}  // namespace

CFStringRef QVMetaDataGetSidecarForExtension(QVMetaDataRef metaData) {
  QV_REQUIRE_ARG(metaData, nullptr);
  return QVGuardValue<CFStringRef>(nullptr, [&] { return Of(metaData)->GetSidecarForExtensionCopy(); });
}

int QVMetaDataReadXMPSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL, int32_t flags, bool* outFound) {
  if (outFound) *outFound = false;
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  QV_REQUIRE_ARG(imageURL, kQVResultBadParam);
  QV_REQUIRE_ARG(outFound, kQVResultBadParam);
  if (FlagsRefused(flags)) return kQVResultBadParam;
  return QVGuard([&] { return sidecar::ReadForImage(Of(metaData), imageURL, outFound); });
}

int QVMetaDataReadXMPSidecar(QVMetaDataRef metaData, CFURLRef sidecarURL, CFStringRef imageExtension, int32_t flags,
                             bool* outFound) {
  if (outFound) *outFound = false;
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  QV_REQUIRE_ARG(sidecarURL, kQVResultBadParam);
  QV_REQUIRE_ARG(outFound, kQVResultBadParam);
  if (FlagsRefused(flags)) return kQVResultBadParam;
  return QVGuard([&] { return sidecar::Read(Of(metaData), sidecarURL, imageExtension, outFound); });
}

bool QVMetaDataCanRemoveSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL, CFStringRef sidecarExtension) {
  return QVGuardValue<bool>(
      false, [&] { return sidecar::CanRemove(metaData ? Of(metaData) : nullptr, imageURL, sidecarExtension); });
}

int QVMetaDataRemoveXMPSidecarForImage(QVMetaDataRef metaData, CFURLRef imageURL, int32_t flags) {
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  QV_REQUIRE_ARG(imageURL, kQVResultBadParam);
  if (FlagsRefused(flags)) return kQVResultBadParam;
  return QVGuard([&] { return sidecar::RemoveForImage(Of(metaData), imageURL); });
}

int QVMetaDataWriteXMPSidecar2(QVMetaDataRef metaData, CFURLRef sidecarURL, CFStringRef imageExtension, int32_t flags,
                               CFIndex* outBytes) {
  if (outBytes) *outBytes = 0;
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  QV_REQUIRE_ARG(sidecarURL, kQVResultBadParam);
  return QVGuard([&] { return sidecar::Write(Of(metaData), sidecarURL, imageExtension, flags, outBytes); });
}

int QVMetaDataWriteXMPSidecar(QVMetaDataRef metaData, CFURLRef sidecarURL, int32_t flags) {
  QV_REQUIRE_ARG(metaData, kQVResultBadParam);
  QV_REQUIRE_ARG(sidecarURL, kQVResultBadParam);
  if (FlagsRefused(flags)) return kQVResultBadParam;
  int result = QVMetaDataWriteXMPSidecar2(metaData, sidecarURL, nullptr, 0, nullptr);
  if (result != 0 && result != kQVResultCancelled && result != 1030) QV_LOG_EVENT(result);
  return result;
}

int QVMetaDataMergeDng(CFURLRef dngURL, CFDataRef packet) {
  QV_REQUIRE_ARG(dngURL, kQVResultBadParam);
  QV_REQUIRE_ARG(packet, kQVResultBadParam);
  return QVGuard([&] { return CImageFormatDNG::MergeSidecar(dngURL, packet); });
}
