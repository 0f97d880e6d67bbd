// The metadata object's side of the metadata-bearing image resources.
#include "ImageResourcesMetaData.h"

#include "MetaData.h"
#include "SmartRSRC.h"

// Until the metadata object keeps packets, the resources are read and dropped and nothing
// is written.
int ResourcesMetaDataSetXMP(MetaData*, CFDataRef) { return 0; }
int ResourcesMetaDataSetIptc(MetaData*, CFDataRef) { return 0; }
int ResourcesMetaDataSetIptcDigest(MetaData*, CFDataRef) { return 0; }
int ResourcesMetaDataLoadExif(MetaData*, CFDataRef, bool) { return 0; }
void ResourcesMetaDataSetSmartRSRC(MetaData*, SmartRSRC*) {}
SmartRSRC* ResourcesMetaDataGetSmartRSRC(MetaData*) { return nullptr; }
int ResourcesMetaDataCopyXMP(MetaData*, CFDataRef* outData) {
  *outData = nullptr;
  return 0;
}
int ResourcesMetaDataCopyExif(MetaData*, CFDataRef* outData) {
  *outData = nullptr;
  return 0;
}
int ResourcesMetaDataCopyIptc(MetaData*, CFDataRef* outPrepared, CFDataRef* outAsRead) {
  *outPrepared = *outAsRead = nullptr;
  return 0;
}
void ResourcesMetaDataResetOrientation(MetaData*) {}
