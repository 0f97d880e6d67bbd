// What the metadata-bearing image resources hand to the metadata object and take from it:
// raw XMP, IPTC-IIM and its digest, EXIF, and the legacy smart resource.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

class MetaData;
class SmartRSRC;

// Reading: the raw packets are kept; the IPTC block is also parsed (a parse failure is only
// logged), the EXIF block loaded (its thumbnail too when asked).
int ResourcesMetaDataSetXMP(MetaData* meta, CFDataRef data);
int ResourcesMetaDataSetIptc(MetaData* meta, CFDataRef data);
int ResourcesMetaDataSetIptcDigest(MetaData* meta, CFDataRef digest);
int ResourcesMetaDataLoadExif(MetaData* meta, CFDataRef data, bool loadThumbnail);
void ResourcesMetaDataSetSmartRSRC(MetaData* meta, SmartRSRC* resource);
SmartRSRC* ResourcesMetaDataGetSmartRSRC(MetaData* meta);

// Writing (each hands out a new data object or none):
// the XMP packet to save (the save form, else a serialisation of the fields);
int ResourcesMetaDataCopyXMP(MetaData* meta, CFDataRef* outData);
// the EXIF block (big-endian);
int ResourcesMetaDataCopyExif(MetaData* meta, CFDataRef* outData);
// the IPTC-IIM block prepared for saving, and the block as it was read.
int ResourcesMetaDataCopyIptc(MetaData* meta, CFDataRef* outPrepared, CFDataRef* outAsRead);
// The orientation becomes 1 (pixels written as seen).
void ResourcesMetaDataResetOrientation(MetaData* meta);
