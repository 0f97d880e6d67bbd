// The metadata object's side of the metadata-bearing image resources.
#include "ImageResourcesMetaData.h"

#include "MetaData.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "SmartRSRC.h"

// Passes metadata blocks between the image-resource code and a MetaData object, in both
// directions. The Set and Load functions hand over a block that was read, while the Copy functions
// give out data the caller must release.
int ResourcesMetaDataSetXMP(MetaData* meta, CFDataRef data) {
  meta->SetRawXMP(data);
  return 0;
}

// The raw block is handed over before parsing, so a parse failure comes back with the block
// already stored.
int ResourcesMetaDataSetIptc(MetaData* meta, CFDataRef data) {
  meta->SetRawIptc(data);
  return meta->ParseIPTC(data);
}

int ResourcesMetaDataSetIptcDigest(MetaData* meta, CFDataRef digest) {
  meta->GetModel()->SetValueData(kQVMetaDataNameSpaceGlobal, kQVMetaDataIptcDigest, digest);
  return 0;
}

int ResourcesMetaDataLoadExif(MetaData* meta, CFDataRef data, bool loadThumbnail) {
  return meta->LoadData(data, kQVMetaDataNameSpaceEXIF, loadThumbnail);
}

// The cast to the opaque reference must mirror the cast back in ResourcesMetaDataGetSmartRSRC.
void ResourcesMetaDataSetSmartRSRC(MetaData* meta, SmartRSRC* resource) {
  meta->SetSmartRSRC(reinterpret_cast<QVSmartRSRCRef>(resource));
}

SmartRSRC* ResourcesMetaDataGetSmartRSRC(MetaData* meta) { return reinterpret_cast<SmartRSRC*>(meta->GetSmartRSRC()); }

int ResourcesMetaDataCopyXMP(MetaData* meta, CFDataRef* outData) {
  *outData = meta->GetXMPForSave();
  if (*outData) {
    // The save form is only borrowed from the metadata, so it gets a reference of its own; the
    // caller then releases the packet the same way on both paths.
    CFRetain(*outData);
    return 0;
  }
  int err = meta->CreateXMP(outData, false);
  if (err) QVLogUTF8("Image resources: the XMP packet could not be made (%d).", err);
  return err;
}

int ResourcesMetaDataCopyExif(MetaData* meta, CFDataRef* outData) {
  *outData = nullptr;
  int err = meta->CreateExifData(kQVStreamByteOrderBigEndian, outData);
  QV_LOG_EVENT(err);
  return err;
}

// Answers 0 in every case: a missing block shows as a null output, so test both outputs rather
// than the code.
int ResourcesMetaDataCopyIptc(MetaData* meta, CFDataRef* outPrepared, CFDataRef* outAsRead) {
  // A file without an IPTC block gets one when the metadata carries keywords: the readers that
  // know IPTC alone look for a photo's keywords there.
  bool keywords = false;
  if (CFArrayRef list = meta->GetKeywordsCopy()) {
    keywords = CFArrayGetCount(list) > 0;
    CFRelease(list);
  }
  *outPrepared = meta->CreateIptc(keywords);
  *outAsRead = meta->GetRawIptc();
  // Retained so that the caller owns this block as it owns the prepared one.
  if (*outAsRead) CFRetain(*outAsRead);
  return 0;
}

void ResourcesMetaDataResetOrientation(MetaData* meta) { meta->SetOrientation(1); }
