// The IPTC-IIM block of a photo: its application-record datasets read into metadata fields
// and a new block written from them over libiptcdata, keeping the datasets it does not map.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "MetaDataModel.h"

class MetaData;

class IptcDoc : public CBaseCore {
 public:
  enum Kind : int32_t { kDate = 0, kString = 1, kList = 2 };
  enum Encoding : int32_t { kASCII = 0, kUTF8 = 2 };

  // One row of the map: an application-record (2) dataset and its metadata field.
  struct IptcMapEntry {
    uint16_t dataset;
    uint16_t timeDataset;  // the time that goes with a date, else 0
    QVMetaDataNameSpace nameSpace;
    CFStringRef fieldName;
    int32_t kind;
    uint16_t maxBytes;  // the longest value the IIM allows in this dataset
  };
  static const IptcMapEntry sIptcMapTable[20];
  static const size_t sIptcMapTableSize;

  IptcDoc() = default;
  ~IptcDoc() override;

  // Attaches (retains) the field model rows are read into and written from; owner (retained,
  // may be none) is the object that holds it.
  void SetModel(MetaDataModel* model, CBaseCore* owner = nullptr);
  // Attaches (retains) a metadata object: its field model.
  void SetMetaData(MetaData* metaData);

  // Reads the block's mapped datasets into the fields and keeps its digest; 1 without data,
  // 0 for an empty block, 1037 for a block the library cannot load.
  int Read(CFDataRef data);
  // The same without the digest. The block's datasets are kept as the base of a later Write.
  int Read(const uint8_t* bytes, size_t length);
  // A new block: the datasets of the block read last, with the mapped datasets that have a
  // field replaced by the fields' values; texts are UTF-8 and the block says so. *outData is
  // a new reference, padded with zero bytes to a multiple of 4.
  int Write(CFDataRef* outData, bool changedOnly);
  // A field (retained) whose datasets the next Write leaves out, from the fields and the block.
  void Omit(CFStringRef field);
  // The MD5 digest of the block read last (a new reference), or none.
  CFDataRef GetMD5Copy() const;

  // Binds libiptcdata once per process; 0 or the binding's failure.
  static int InitSupport();
  // UTF-8 for the library's encoding 2; anything else is read as Latin-1.
  static Encoding DetermineEncoding(int encoding);

 private:
  int ReadRow(void* data, const IptcMapEntry& row, Encoding encoding);

  QVRef<CBaseCore> fOwner;
  QVRef<MetaDataModel> fModel;
  std::vector<CFStringRef> fOmitted;  // retained
  std::vector<uint8_t> fBase;  // the block read last
  bool fHasBase = false;
  CFDataRef fDigest = nullptr;
};
