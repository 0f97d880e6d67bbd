// Reading and writing the layered photo document's own layer blocks.
#include "QVPhotoLayerBlocks.h"

#include "CBaseCore.h"
#include "CChannelGroup.h"
#include "CImageLayerSmartItem.h"
#include "PSDTaggedBlock.h"

namespace {

// The smallest item of "ooSo": empty identifier (count 0), visible, both data lengths.
constexpr uint64_t kMinSmartItemBytes = 4 + 4 + 4 + 4;

// A block's data (not empty) copied into a stream of its own, so every count read inside is
// checked against the block and never against the file.
class BlockData {
 public:
  // Opens a stream over `length` bytes from the current position. The first failing step leaves
  // its code in fErr, and a missing stream without a code counts as not created, so check Error()
  // before using Stream() or Left().
  BlockData(QVStreamRef stream, uint64_t length) {
    uint64_t pos = 0;
    if ((fErr = QVStreamGetPos(stream, &pos)) == 0) fErr = QVStreamCreateSubStream(stream, pos, length, &fStream);
    if (fErr == 0 && !fStream) fErr = kQVResultNotCreated;
    if (fErr == 0) {
      QVStreamOpen(fStream);
      // The new stream is given its own byte order, as the counts and integers in the block are
      // big-endian.
      QVStreamSetByteOrder(fStream, kQVStreamByteOrderBigEndian);
      QVStreamSetReadOnly(fStream, true);
    }
  }
  ~BlockData() {
    if (fStream) QVStreamRelease(fStream);
  }
  // A copy would release the same stream twice.
  BlockData(const BlockData&) = delete;
  BlockData& operator=(const BlockData&) = delete;

  int Error() const { return fErr; }
  QVStreamRef Stream() const { return fStream; }
  // Gives 0 at or past the end instead of letting the unsigned subtraction wrap.
  uint64_t Left() const {
    uint64_t pos = 0, length = 0;
    QVStreamGetPos(fStream, &pos);
    QVStreamGetLength(fStream, &length);
    return pos < length ? length - pos : 0;
  }

 private:
  QVStreamRef fStream = nullptr;
  int fErr = 0;
};

// Every read of a record of our own that fails for want of bytes is a malformed record.
int Malformed(int err) { return err == 0 || err == kQVResultCancelled || err == 1003 ? err : kQVResultInconsistent; }

// End runs even when Begin or the body failed, and the earliest error is the one returned. The
// body writes only the data, as the framing belongs to PSDTagBlock.
template <class F>
int WriteBlock(QVStreamRef stream, uint32_t key, F&& body) {
  PSDTagBlock block(stream, key);
  int err = block.Begin(true);
  if (err == 0) err = body();
  int endErr = block.End();
  return err ? err : endErr;
}

int ReadInt32s(QVStreamRef stream, uint64_t length, int32_t* values, int count) {
  // Tested before the first read, so a short block consumes nothing. A longer block is accepted
  // and its extra bytes stay unread. A failure midway leaves `values` partly filled, which is why
  // callers pass a local array.
  if (length < uint64_t(count) * 4) return kQVResultInconsistent;
  for (int i = 0; i < count; ++i)
    if (int err = QVStreamReadInt32(stream, &values[i])) return Malformed(err);
  return 0;
}

int ReadCountedData(QVStreamRef stream, CFDataRef* outData) {
  *outData = nullptr;
  uint32_t size = 0;
  if (int err = QVStreamReadUInt32(stream, &size)) return err;
  // A zero count is a valid empty value and gives null data with success; otherwise the caller
  // owns the data.
  if (size == 0) return 0;
  CFMutableDataRef data = nullptr;
  if (int err = QVStreamReadDataCopy(stream, size, &data)) return err;
  *outData = data;
  return 0;
}

int WriteCountedData(QVStreamRef stream, CFDataRef data) {
  const CFIndex size = data ? CFDataGetLength(data) : 0;
  // The count field has 32 bits, so larger data is refused before anything is written. Null and
  // empty data both become a count of 0 and read back as null.
  if (size > CFIndex(UINT32_MAX)) return kQVResultInconsistent;
  int err = QVStreamWriteUInt32(stream, uint32_t(size));
  if (err == 0 && size > 0) err = QVStreamWrite(stream, CFDataGetBytePtr(data), uint64_t(size));
  return err;
}

// Fields come in the order QVPhotoWriteSmartObject writes them: identifier, visible, data,
// extended data. Errors are returned as they are, and QVPhotoReadSmartObject maps them through
// Malformed.
int ReadSmartItem(QVStreamRef stream, CImageLayerSmartItem* item) {
  CFStringRef pluginID = nullptr;
  int err = ReadUnicodeStringCopy(stream, true, &pluginID);
  if (err) return err;
  item->SetPluginID(pluginID);
  CFRelease(pluginID);
  int32_t visible = 0;
  if ((err = QVStreamReadInt32(stream, &visible))) return err;
  item->fVisible = visible != 0;
  CFDataRef data = nullptr;
  if ((err = ReadCountedData(stream, &data))) return err;
  item->SetData(data);
  if (data) CFRelease(data);
  // Reusing `data` works because ReadCountedData resets it to null first, so the pointer released
  // above cannot be released again.
  if ((err = ReadCountedData(stream, &data))) return err;
  item->SetDataExtended(data);
  if (data) CFRelease(data);
  return 0;
}

}  // namespace

int QVPhotoReadLinearInfo(QVStreamRef stream, uint64_t length, QVLinearImageInfoRef* outInfo) {
  *outInfo = nullptr;
  // 12 bytes are the 4 of the version and the 8 of the proxy length.
  if (length < 12) return kQVResultInconsistent;
  int32_t version = 0;
  uint64_t size = 0;
  int err = QVStreamReadInt32(stream, &version);
  if (err == 0) err = QVStreamReadUInt64(stream, &size);
  if (err) return Malformed(err);
  // The subtraction cannot wrap after the check above, whereas adding 12 to a huge size could. A
  // block of 20 bytes allows a proxy of at most 8.
  if (version < kQVPhotoMinLinearInfoVersion || size > length - 12) return kQVResultInconsistent;
  CFMutableDataRef data = nullptr;
  // A proxy length of 0 is valid and gives an info without proxy data.
  if (size > 0 && (err = QVStreamReadDataCopy(stream, size, &data))) return Malformed(err);
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  if (!info) {
    if (data) CFRelease(data);
    return kQVResultNotCreated;
  }
  QVLinearImageInfoSetVersion(info, version);
  if (data) {
    QVLinearImageInfoSetProxyData(info, data);
    CFRelease(data);
  }
  *outInfo = info;
  return 0;
}

int QVPhotoReadCFAInfo(QVStreamRef stream, uint64_t length, QVCFAImageInfoRef* outInfo) {
  *outInfo = nullptr;
  int32_t v[4] = {};  // version, pattern, fix hot pixels, orientation
  // Four values need at least 16 bytes.
  if (int err = ReadInt32s(stream, length, v, 4)) return err;
  if (v[0] != kQVPhotoCFAInfoVersion) return kQVResultInconsistent;
  QVCFAImageInfoRef info = QVCFAImageInfoCreate();
  if (!info) return kQVResultNotCreated;
  QVCFAImageInfoSetVersion(info, v[0]);
  QVCFAImageInfoSetPattern(info, v[1]);
  // Any nonzero value counts as true; writing the info again stores it as 1.
  QVCFAImageInfoSetFixHotPixels(info, v[2] != 0);
  QVCFAImageInfoSetOrientation(info, v[3]);
  *outInfo = info;
  return 0;
}

int QVPhotoReadToneCurve(QVStreamRef stream, uint64_t length, bool* outGammaEncoded) {
  *outGammaEncoded = false;
  if (length < 2) return kQVResultInconsistent;
  uint16_t value = 0;
  if (int err = QVStreamReadUInt16(stream, &value)) return Malformed(err);
  *outGammaEncoded = value == 1;
  return 0;
}

int QVPhotoReadRect(QVStreamRef stream, uint64_t length, _QVRect* outRect) {
  int32_t v[4] = {};
  // The values go through a local array, so the caller's rectangle is untouched on failure.
  if (int err = ReadInt32s(stream, length, v, 4)) return err;
  *outRect = {v[0], v[1], v[2], v[3]};
  return 0;
}

int QVPhotoReadFillColor(QVStreamRef stream, uint64_t length, int32_t outColor[4]) {
  int32_t v[4] = {};
  if (int err = ReadInt32s(stream, length, v, 4)) return err;
  // Copied only after all four were read, so a failure leaves the caller's colour unchanged.
  for (int i = 0; i < 4; ++i) outColor[i] = v[i];
  return 0;
}

int QVPhotoReadSmartObject(QVStreamRef stream, uint64_t length, CFStringRef* outUniqueID, CFArrayRef* outItems) {
  *outUniqueID = nullptr;
  *outItems = nullptr;
  if (length < 8) return kQVResultInconsistent;  // an identifier count and an item count at least
  BlockData block(stream, length);
  if (int err = block.Error()) return err;
  // From here on reads go through the block's own stream, not the `stream` parameter.
  QVStreamRef s = block.Stream();
  CFStringRef uniqueID = nullptr;
  int err = ReadUnicodeStringCopy(s, true, &uniqueID);
  if (err) return Malformed(err);
  uint32_t count = 0;
  // Each item takes at least 16 bytes, so 40 bytes left allow a count of at most 2. This stops a
  // huge count before any item is created, and dividing avoids an overflow in count times size.
  if ((err = QVStreamReadUInt32(s, &count)) || count > block.Left() / kMinSmartItemBytes) {
    CFRelease(uniqueID);
    return kQVResultInconsistent;
  }
  CFMutableArrayRef items = DocNewCoreArray();
  for (uint32_t i = 0; i < count && err == 0; ++i) {
    QVRef<CImageLayerSmartItem> item(new CImageLayerSmartItem);
    // The array has to hold its own reference, as the local one is dropped at the end of each
    // round.
    if ((err = ReadSmartItem(s, item.get())) == 0) CFArrayAppendValue(items, item.get());
  }
  // One bad item rejects the whole block: the identifier and the items read so far are released
  // and both outputs stay null.
  if (err) {
    CFRelease(uniqueID);
    CFRelease(items);
    return Malformed(err);
  }
  *outUniqueID = uniqueID;
  *outItems = items;
  return 0;
}

// Writes the layout QVPhotoReadLinearInfo expects: version, 64-bit length, data. Missing proxy
// data is written as length 0.
int QVPhotoWriteLinearInfo(QVStreamRef stream, QVLinearImageInfoRef info) {
  return WriteBlock(stream, kTagZarvoLinearImageInfo, [&] {
    CFDataRef data = QVLinearImageInfoGetProxyData(info);
    const uint64_t size = data ? uint64_t(CFDataGetLength(data)) : 0;
    int err = QVStreamWriteInt32(stream, QVLinearImageInfoGetVersion(info));
    if (err == 0) err = QVStreamWriteUInt64(stream, size);
    if (err == 0 && size > 0) err = QVStreamWrite(stream, CFDataGetBytePtr(data), size);
    return err;
  });
}

// The order must match the indexes QVPhotoReadCFAInfo uses: version, pattern, hot pixel flag,
// orientation.
int QVPhotoWriteCFAInfo(QVStreamRef stream, QVCFAImageInfoRef info) {
  return WriteBlock(stream, kTagZarvoCFAImageInfo, [&] {
    int err = QVStreamWriteInt32(stream, QVCFAImageInfoGetVersion(info));
    if (err == 0) err = QVStreamWriteInt32(stream, QVCFAImageInfoGetPattern(info));
    if (err == 0) err = QVStreamWriteInt32(stream, QVCFAImageInfoGetFixHotPixels(info) ? 1 : 0);
    if (err == 0) err = QVStreamWriteInt32(stream, QVCFAImageInfoGetOrientation(info));
    return err;
  });
}

// The value is fixed at 1, which QVPhotoReadToneCurve reads as gamma encoded, so write this block
// only for that case.
int QVPhotoWriteToneCurve(QVStreamRef stream) {
  return WriteBlock(stream, kTagToneCurve, [&] { return QVStreamWriteUInt16(stream, 1); });
}

// The caller picks the key because the original rectangle and the mask's share one layout.
int QVPhotoWriteRect(QVStreamRef stream, uint32_t key, _QVRect rect) {
  return WriteBlock(stream, key, [&] { return WriteQVRect(stream, rect); });
}

int QVPhotoWriteFillColor(QVStreamRef stream, const int32_t color[4]) {
  return WriteBlock(stream, kTagZarvoColorFill, [&] {
    int err = 0;
    // Stops at the first failed write so that its error is the one returned.
    for (int i = 0; i < 4 && err == 0; ++i) err = QVStreamWriteInt32(stream, color[i]);
    return err;
  });
}

int QVPhotoWriteSmartObject(QVStreamRef stream, CFStringRef uniqueID, CFArrayRef items) {
  return WriteBlock(stream, kTagZarvoSmartObject, [&] {
    // A null array is written as a count of 0. The elements must be CImageLayerSmartItem objects,
    // since the cast below does not check them.
    const CFIndex count = items ? CFArrayGetCount(items) : 0;
    int err = WriteUnicodeString(stream, uniqueID);
    if (err == 0) err = QVStreamWriteUInt32(stream, uint32_t(count));
    for (CFIndex i = 0; i < count && err == 0; ++i) {
      auto* item = static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(items, i));
      err = WriteUnicodeString(stream, item->GetPluginID());
      if (err == 0) err = QVStreamWriteInt32(stream, item->fVisible ? 1 : 0);
      if (err == 0) err = WriteCountedData(stream, item->GetData());
      if (err == 0) err = WriteCountedData(stream, item->GetDataExtended());
    }
    return err;
  });
}
