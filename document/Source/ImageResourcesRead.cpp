// The handlers of the thumbnail and metadata image resources, and a document without pixels
// made from a run of them.
#include <memory>

#include "CImageDoc.h"
#include "ImageResources.h"
#include "ImageResourcesMetaData.h"
#include "QVDocumentTypes.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "SmartRSRC.h"

namespace {

// The whole block as data.
int ReadAll(QVStreamRef data, uint32_t size, CFMutableDataRef* outData) {
  *outData = nullptr;
  if (size == 0) {
    *outData = CFDataCreateMutable(kCFAllocatorDefault, 0);
    return *outData ? 0 : kQVResultNoMemory;
  }
  int err = QVStreamReadDataCopy(data, size, outData);
  QV_LOG_EVENT(err);
  return err;
}

// Thumbnail resource: format, width, height, row bytes, total size, compressed size (u32),
// bits per pixel and planes (u16), then the JPEG data (compressed size bytes when the format
// is non-zero, else the total size). A thumbnail that does not decode is dropped, logged.
int ReadThumbnail(CImageDoc* doc, const PSDResourceReadSwitches& switches, QVStreamRef data, uint32_t size) {
  constexpr uint32_t kHeader = 28;
  uint32_t format = 0, width = 0, height = 0, rowBytes = 0, total = 0, compressed = 0;
  uint16_t bitsPerPixel = 0, planes = 0;
  if (size < kHeader || QVStreamReadUInt32(data, &format) || QVStreamReadUInt32(data, &width) ||
      QVStreamReadUInt32(data, &height) || QVStreamReadUInt32(data, &rowBytes) || QVStreamReadUInt32(data, &total) ||
      QVStreamReadUInt32(data, &compressed) || QVStreamReadUInt16(data, &bitsPerPixel) ||
      QVStreamReadUInt16(data, &planes)) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  uint32_t length = format ? compressed : total;
  if (length > size - kHeader) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  CFMutableDataRef jpeg = nullptr;
  int err = QVStreamReadDataCopy(data, length, &jpeg);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVImageRef decoded = nullptr;
  // Decoded at a reduced scale when the header claims more than a thumbnail's size, so a few
  // bytes cannot make a huge image.
  err = QVImageFormatCreateImageFromJPEGData(jpeg, {1024, 1024}, nullptr, &decoded);
  CFRelease(jpeg);
  if (err) {
    QVLogUTF8("Image resources: thumbnail of %u bytes dropped (%d).", length, err);
    return 0;
  }
  // With add transparency the thumbnail gets an opaque fourth plane; without, it is kept as
  // 8-bit RGB.
  QVImageRef converted = nullptr;
  if (switches.addTransparency) {
    err = QVImageConvertToDepthWithTransparency(decoded, 8, &converted);
  } else if (QVImageGetNumPlanes(decoded) > 3) {
    err = QVImageCreateCopyRemoveTransparency(decoded, &converted);
  } else {
    err = QVImageConvertToDepth(decoded, 8, &converted);
  }
  if (err == 0)
    doc->SetThumbnail(converted);
  else
    QVLogUTF8("Image resources: thumbnail dropped, not converted (%d).", err);
  if (converted) QVImageRelease(converted);
  QVImageRelease(decoded);
  return 0;
}

int ReadIptc(MetaData* meta, QVStreamRef data, uint32_t size) {
  CFMutableDataRef block = nullptr;
  int err = ReadAll(data, size, &block);
  if (err) return err;
  if (ResourcesMetaDataSetIptc(meta, block) != 0) QVLogUTF8("Failed to parse IPTC-IIM Data size=%d.", int(size));
  CFRelease(block);
  return 0;
}

int ReadIptcDigest(MetaData* meta, QVStreamRef data, uint32_t size) {
  constexpr uint32_t kDigestLength = 16;
  if (size < kDigestLength) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  CFMutableDataRef digest = nullptr;
  int err = QVStreamReadDataCopy(data, kDigestLength, &digest);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  err = ResourcesMetaDataSetIptcDigest(meta, digest);
  CFRelease(digest);
  return err;
}

// The whole block into the metadata through `store`.
template <class Store>
int ReadPacket(QVStreamRef data, uint32_t size, Store&& store) {
  CFMutableDataRef packet = nullptr;
  int err = ReadAll(data, size, &packet);
  if (err) return err;
  err = store(packet);
  CFRelease(packet);
  return err;
}

int ReadSmart(MetaData* meta, QVStreamRef data) {
  QVRef<SmartRSRC> resource(new SmartRSRC);
  int err = resource->Load(data);
  if (err) return err;  // logged where it was detected
  ResourcesMetaDataSetSmartRSRC(meta, resource.get());
  return 0;
}

}  // namespace

int ReadDocResource(CImageDoc* doc, const PSDResourceReadSwitches& switches, uint16_t id, QVStreamRef data,
                    uint32_t size, bool* handled) {
  *handled = true;
  MetaData* meta = doc->GetMetaData();
  bool metadata = switches.readMetadata && !switches.cmyk;
  switch (id) {
    case kRsrcIDThumbnail:
      return metadata && switches.readThumbnail ? ReadThumbnail(doc, switches, data, size) : 0;
    case kRsrcIDXMP:
      return metadata ? ReadPacket(data, size, [&](CFDataRef d) { return ResourcesMetaDataSetXMP(meta, d); }) : 0;
    case kRsrcIDIptcDigest:
      return ReadIptcDigest(meta, data, size);
    case kRsrcIDIptc:
      return metadata ? ReadIptc(meta, data, size) : 0;
    case kRsrcIDExif:
      return metadata
                 ? ReadPacket(data, size,
                              [&](CFDataRef d) { return ResourcesMetaDataLoadExif(meta, d, switches.readThumbnail); })
                 : 0;
    case kRsrcIDSmart:
      return ReadSmart(meta, data);
    default:
      *handled = false;
      return 0;
  }
}

int CreateDocFromPSDResources(const uint8_t* bytes, size_t size, bool readThumbnail, CImageDoc** outDoc) {
  *outDoc = nullptr;
  CFDataRef data = CFDataCreateWithBytesNoCopy(kCFAllocatorDefault, bytes, CFIndex(size), kCFAllocatorNull);
  if (!data) return kQVResultNoMemory;
  QVStreamRef stream = QVStreamCreateForData(data);
  CFRelease(data);
  if (!stream) return kQVResultNoMemory;
  int err = QVStreamOpen(stream);
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  QVStreamSetReadOnly(stream, true);

  QVRef<CImageDoc> doc(new CImageDoc);
  PSDResourceReadSwitches switches;
  switches.readThumbnail = readThumbnail;
  switches.addTransparency = readThumbnail;  // the caller asked for the thumbnail: keep it
  if (err == 0) {
    err = ReadPSDResources(stream, size, [&](uint16_t id, QVStreamRef block, uint32_t blockSize) {
      bool handled = false;
      return ReadDocResource(doc.get(), switches, id, block, blockSize, &handled);
    });
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  if (err == 0) *outDoc = doc.Detach();
  return err;
}
