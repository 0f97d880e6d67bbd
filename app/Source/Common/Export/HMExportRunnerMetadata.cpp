// The metadata an exported file carries: the rendered document's own, the catalogue's texts of
// the blocks the preset keeps (with the preset's metadata template merged in) written over it,
// and the reference record; nothing of the photo when the preset keeps none of it.
#include "HMExportRunner.h"

#include <initializer_list>

#include "HMExportMetadata.h"
#include "HMExportMgr.h"
#include "HMMetadataBlocksWriter.h"
#include "QVExploreMetadataProperties.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVQtCF.h"


bool HMExportRunner::keepsNoMetadata(HMExportParams2* params) {
  HMExportMetadata* metadata = params->metadataParams();
  return !params->embedMetadata() || (metadata->enabled() && metadata->filter().count() == 0);
}

int HMExportRunner::computeMetadata(HMExportParams2* params, QVRef<QVExploreMetadataProperties>& metadata) {
  HMExportMetadata* part = params->metadataParams();
  if (!part->enabled() || part->presetGuid().empty() || keepsNoMetadata(params)) return 0;
  QVExploreMetadataProperties* found = nullptr;
  if (int err = HMExportMgr::sharedInstance()->loadMetadataTemplate(part->presetGuid(), found)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (!found) {
    QVLogUTF8("Export: Could not find the metadata template: %s.\n", part->presetGuid().c_str());
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const QVRef<QVExploreMetadataProperties> preset(found);
  if (!metadata) metadata = QVRef<QVExploreMetadataProperties>(new QVExploreMetadataProperties());
  metadata->mergeLocked(preset.get(), false, false);
  return 0;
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
    err = HMMetadataBlocksWriter::write(out, photoMetadata, part->enabled() ? part->filter() : QVExploreMetadataBlocks::all());
  }
  // A block left out is taken out of what the file itself said too, fields and raw packets
  // alike: the position, the user's comment, the camera and its settings, the keywords, the
  // descriptions, ratings and labels, the creator and contact, the content, image and place
  // texts, the status and the rights.
  if (err == 0 && params->metadataParams()->enabled()) {
    const QVExploreMetadataBlocks& keep = params->metadataParams()->filter();
    if (!keep.EXIF_GPS) QVMetaDataRemoveGPS(out);
    const struct {
      bool QVExploreMetadataBlocks::*block;
      std::initializer_list<CFStringRef> fields;
    } blocks[] = {
        {&QVExploreMetadataBlocks::EXIF_UserComments, {kQVMetaDataUserComment}},
        {&QVExploreMetadataBlocks::cameraInfo,
         {kQVMetaDataMake, kQVMetaDataModel, kQVMetaDataLensMake, kQVMetaDataLensModel, kQVMetaDataLensID,
          kQVMetaDataLensSerialNumber, kQVMetaDataExposureTime, kQVMetaDataShutterSpeedValue, kQVMetaDataFNumber,
          kQVMetaDataApertureValue, kQVMetaDataExposureProgram, kQVMetaDataISOSpeedRatings,
          kQVMetaDataExposureBiasValue, kQVMetaDataFocalLength, kQVMetaDataFlash, kQVMetaDataMeteringMode,
          kQVMetaDataWhiteBalance, kQVMetaDataSubjectDistance}},
        {&QVExploreMetadataBlocks::keywords, {kQVMetaDataKeywords, kQVMetaDataHierarchicalKeywords}},
        {&QVExploreMetadataBlocks::descriptions, {kQVMetaDataTitle, kQVMetaDataDescription}},
        {&QVExploreMetadataBlocks::ratingsLabels, {kQVMetaDataRating, kQVMetaDataLabel}},
        {&QVExploreMetadataBlocks::IPTC_Contact,
         {kQVMetaDataArtist, kQVMetaDataJobTitle, kQVMetaDataContactAddress, kQVMetaDataContactCity,
          kQVMetaDataContactState, kQVMetaDataContactPostalCode, kQVMetaDataContactCountry, kQVMetaDataContactPhone,
          kQVMetaDataContactEmail, kQVMetaDataContactWebsite}},
        {&QVExploreMetadataBlocks::IPTC_Content,
         {kQVMetaDataHeadline, kQVMetaDataSubjectCode, kQVMetaDataDescriptionWriter}},
        {&QVExploreMetadataBlocks::IPTC_Image,
         {kQVMetaDataIntellectualGenre, kQVMetaDataSceneCode, kQVMetaDataSublocation, kQVMetaDataCity, kQVMetaDataState,
          kQVMetaDataCountry, kQVMetaDataISOCountryCode, kQVMetaDataJobIdentifier, kQVMetaDataInstructions,
          kQVMetaDataCreditLine, kQVMetaDataSource}},
        {&QVExploreMetadataBlocks::IPTC_Status, {kQVMetaDataCopyrightStatus}},
        {&QVExploreMetadataBlocks::IPTC_Copyright,
         {kQVMetaDataCopyright, kQVMetaDataLicensorURL, kQVMetaDataCopyrightURL, kQVMetaDataUsageRights,
          kQVMetaDataRightsMarked, kQVMetaDataWebStatementOfRights}},
    };
    for (const auto& b : blocks)
      if (!(keep.*(b.block)))
        for (CFStringRef name : b.fields) QVMetaDataRemoveField(out, name);
  }
  // Without the photo's own XMP packets the file's XMP is what the fields give: what the
  // source's packet held beyond them (other programs' properties) stays behind.
  if (err == 0 && params->metadataParams()->enabled() && params->metadataParams()->removeUnmanagedXMP())
    QVMetaDataRemoveRawXMP(out);
  if (err == 0) {
    QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(reference));
    QVMetaDataSetExportData(out, text.get());
    QVDocSetMetaData(doc, out);
  }
  QVMetaDataRelease(out);
  return err;
}
