// The exported metadata functions for raw XMP and IPTC blocks, the EXIF and TIFF codecs, the
// thumbnail, the smart-photo resource and the recorded IPTC digest.
#include <cstring>

#include "MetaDataCalls.h"
#include "XMPDoc.h"

// Stores and returns the raw XMP and IPTC blocks of a metadata object and drives the codecs that
// turn such bytes into fields and back. The raw setters store first and parse only when a flag
// asks for it, and nothing here undoes the store when the parse fails. Functions that deliver a
// block through an out parameter clear it before they check anything, so an early refusal leaves
// null there. The digest functions work on a model field instead of a block.
int QVMetaDataSetRawXMP(QVMetaDataRef metaData, CFDataRef packet, uint32_t flags) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  return QVGuard([&] {
    MetaData* meta = Of(metaData);
    // The flag picks one of two slots, never both. A null packet is handed on too, the same call
    // QVMetaDataRemoveRawXMP makes to empty a slot.
    if (flags & kQVMetaDataXMPForSave)
      meta->SetXMPForSave(packet);
    else
      meta->SetRawXMP(packet);
    // Without the parse flag the call ends at the store and reports 0, for a null packet as well.
    if (!(flags & kQVMetaDataXMPParse)) return 0;
    if (!packet) {
      QV_LOG_EVENT(kQVResultBadParam);  // nothing to parse
      // The slot has already been replaced at this point. The cast keeps the lambda's deduced
      // return type int, in line with the 0 above and the code from ParseXMP below.
      return static_cast<int>(kQVResultBadParam);
    }
    // The flag forbids overwriting while the argument permits it, hence the negation: with the
    // flag set ParseXMP gets false, without it true.
    return meta->ParseXMP(packet, !(flags & kQVMetaDataXMPNoOverwrite));
  });
}

CFDataRef QVMetaDataGetRawXMP(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  return Of(metaData)->GetRawXMP();
}

CFDataRef QVMetaDataGetXMPForSave(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  return Of(metaData)->GetXMPForSave();
}

void QVMetaDataRemoveRawXMP(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, );
  MetaData* meta = Of(metaData);
  // XMP is held in three places, the raw, the extended and the for-save packet. They are emptied
  // together, since one left over would keep old XMP alive. Fields parsed earlier are not touched
  // by this function.
  meta->SetRawXMP(nullptr);
  meta->SetRawExtendedXMP(nullptr);
  meta->SetXMPForSave(nullptr);
}

int QVMetaDataGetXMP(QVMetaDataRef metaData, CFDataRef* outPacket, uint32_t flags) {
  if (outPacket) *outPacket = nullptr;
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(outPacket, kQVResultBadParam);
  // No flag is accepted by this call: any nonzero value is refused and logged, with *outPacket
  // already null.
  if (flags != 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return Of(metaData)->CreateXMP(outPacket, false); });
}

int QVMetaDataMergeXMP(CFDataRef packet, QVMetaDataRef metaData, CFDataRef* outPacket) {
  if (outPacket) *outPacket = nullptr;
  QV_META_REQUIRE(packet, kQVResultBadParam);
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(outPacket, kQVResultBadParam);
  return QVGuard([&] {
    // A document of its own, without fields attached: the given packet is only read.
    QVRef<XmpDoc> doc(new XmpDoc());
    int err = doc->Read(packet, nullptr);
    // An unreadable packet ends the call with the code from Read; Merge is not run and *outPacket
    // stays null.
    if (err != 0) return err;
    return doc->Merge(Of(metaData), outPacket);
  });
}

int QVMetaDataSetRawIptc(QVMetaDataRef metaData, CFDataRef block, uint32_t flags) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  return QVGuard([&] {
    Of(metaData)->SetRawIptc(block);
    // Bit 0 asks for the parse, as kQVMetaDataXMPParse does for XMP: with flags 2 the block is
    // only stored, with 3 it is stored and then parsed.
    if (!(flags & 1)) return 0;
    if (!block) {
      QV_LOG_EVENT(kQVResultBadParam);
      return static_cast<int>(kQVResultBadParam);
    }
    return Of(metaData)->ParseIPTC(block);
  });
}

CFDataRef QVMetaDataGetRawIptc(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  return Of(metaData)->GetRawIptc();
}

CFDataRef QVMetaDataGetIptcCopy(QVMetaDataRef metaData, bool force) {
  QV_META_REQUIRE(metaData, nullptr);
  return MetaGuard<CFDataRef>(nullptr, [&] { return Of(metaData)->CreateIptc(force); });
}

int QVMetaDataLoadData(QVMetaDataRef metaData, CFDataRef block, QVMetaDataNameSpace nameSpace, bool loadThumbnail) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(block, kQVResultBadParam);
  // Only EXIF blocks get through to LoadData; any other name space is refused and logged before
  // the block is read.
  if (nameSpace != kQVMetaDataNameSpaceEXIF) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return Of(metaData)->LoadData(block, nameSpace, loadThumbnail); });
}

int QVMetaDataLoadFromTiff(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, CFURLRef url) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(url, kQVResultBadParam);
  // The argument order turns round: the exported function takes the name space first, LoadFromTiff
  // the source. The type of that source, URL here and stream in the next function, selects the
  // overload.
  return QVGuard([&] { return Of(metaData)->LoadFromTiff(url, nameSpace); });
}

int QVMetaDataLoadFromTiffStream(QVMetaDataRef metaData, QVMetaDataNameSpace nameSpace, QVStreamRef stream) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(stream, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->LoadFromTiff(stream, nameSpace); });
}

int QVMetaDataLoadCFDictionary(QVMetaDataRef metaData, CFDictionaryRef dictionary) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(dictionary, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->LoadCFDictionary(dictionary); });
}

int QVMetaDataCreateExifData(QVMetaDataRef metaData, QVStreamByteOrder byteOrder, CFDataRef* outBlock) {
  if (outBlock) *outBlock = nullptr;
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(outBlock, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->CreateExifData(byteOrder, outBlock); });
}

int QVMetaDataAppendToTiffFile(QVMetaDataRef metaData, CFURLRef url) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(url, kQVResultBadParam);
  return QVGuard([&] { return Of(metaData)->AppendToTiffFile(url); });
}

void QVMetaDataSetThumbnail(QVMetaDataRef metaData, QVImageRef image) {
  QV_META_REQUIRE(metaData, );
  Of(metaData)->SetThumbnail(image);
}

QVImageRef QVMetaDataGetThumbnail(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  return Of(metaData)->GetThumbnail();
}

void QVMetaDataSetSmartRSRC(QVMetaDataRef metaData, QVSmartRSRCRef record) {
  QV_META_REQUIRE(metaData, );
  Of(metaData)->SetSmartRSRC(record);
}

QVSmartRSRCRef QVMetaDataGetSmartRSRC(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  return Of(metaData)->GetSmartRSRC();
}

CFDataRef QVMetaDataGetIptcDigest(QVMetaDataRef metaData) {
  QV_META_REQUIRE(metaData, nullptr);
  // Name space and key must match those in QVMetaDataSetIptcDigest, or a digest stored there would
  // not be found again.
  return MetaGuard<CFDataRef>(
      nullptr, [&] { return Model(metaData)->GetValueData(kQVMetaDataNameSpaceGlobal, kQVMetaDataIptcDigest); });
}

int QVMetaDataSetIptcDigest(QVMetaDataRef metaData, CFDataRef digest) {
  QV_META_REQUIRE(metaData, kQVResultBadParam);
  QV_META_REQUIRE(digest, kQVResultBadParam);
  // Exactly 16 bytes are accepted; with 15 or 17 the stored digest stays as it was.
  if (CFDataGetLength(digest) != 16) return kQVResultBadParam;  // refused without logging
  return QVGuard([&] {
    Model(metaData)->SetValueData(kQVMetaDataNameSpaceGlobal, kQVMetaDataIptcDigest, digest);
    return 0;
  });
}

bool QVMetaDataCompareIptcDigest(CFDataRef digest, CFDataRef other) {
  QV_META_REQUIRE(digest, false);
  QV_META_REQUIRE(other, false);
  const CFIndex length = CFDataGetLength(digest);
  // Comparing the lengths first keeps memcmp within both blocks: 16 bytes against 20 is false at
  // once. Two empty blocks count as equal without memcmp, because the byte pointer of empty data
  // may be null.
  return length == CFDataGetLength(other) &&
         (length == 0 || std::memcmp(CFDataGetBytePtr(digest), CFDataGetBytePtr(other), size_t(length)) == 0);
}
