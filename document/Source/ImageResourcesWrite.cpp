// Writing the thumbnail and metadata image resources of a document, on a stream or into
// memory.
#include "CImageDoc.h"
#include "ImageResources.h"
#include "ImageResourcesMetaData.h"
#include "QVDocumentTypes.h"
#include "QVImageFormat.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"
#include "QVUtilsHash.h"

namespace {

// Releases a CF object at scope end.
struct CFHolder {
  // Holds one reference or none; WritePacket and WriteIptc store what they are given here before
  // testing for errors, so an early return releases it too.
  CFTypeRef object = nullptr;
  ~CFHolder() {
    if (object) CFRelease(object);
  }
};

// Writes a fixed header and then the JPEG bytes into one resource block. Once Begin has succeeded,
// End is called whatever the writes return, and a write error takes precedence over the error from
// End.
int WriteThumbnailBlock(QVStreamRef stream, int32_t width, int32_t height, CFDataRef jpeg) {
  PSDResourceBlock block;
  int err = block.Begin(stream, kRsrcIDThumbnail);
  if (err) return err;
  uint32_t w = uint32_t(width), h = uint32_t(height);
  err |= QVStreamWriteUInt32(stream, 1);
  err |= QVStreamWriteUInt32(stream, w);
  err |= QVStreamWriteUInt32(stream, h);
  // Row length of a 24-bit image rounded up to a multiple of 4 bytes: a width of 101 gives (2424 +
  // 31) / 32 * 4 = 304 for 303 bytes of pixels, and 160 gives 480 exactly.
  err |= QVStreamWriteUInt32(stream, (w * 24 + 31) / 32 * 4);
  err |= QVStreamWriteUInt32(stream, w * h * 3);
  err |= QVStreamWriteUInt32(stream, uint32_t(CFDataGetLength(jpeg)));
  err |= QVStreamWriteUInt16(stream, 24);
  err |= QVStreamWriteUInt16(stream, 1);
  // The header results are ORed together, so zero here means that each of them succeeded; after a
  // failure the JPEG is not sent.
  if (err == 0) err = QVStreamWrite(stream, CFDataGetBytePtr(jpeg), uint64_t(CFDataGetLength(jpeg)));
  QV_LOG_EVENT(err);
  int endErr = block.End();
  return err ? err : endErr;
}

// One metadata block from data made by `copy` (nothing written when it makes none).
template <class Copy>
int WritePacket(QVStreamRef stream, uint16_t id, Copy&& copy) {
  CFHolder data;
  CFDataRef made = nullptr;
  int err = copy(&made);
  // Taken over before err is looked at, so data handed out along with an error is still released.
  data.object = made;
  if (err) return err;
  return made ? WritePSDResource(stream, id, made) : 0;
}

// The IPTC block and its digest: the digest is of the block as saved, or of the block as read.
int WriteIptc(MetaData* meta, QVStreamRef stream, uint32_t mask) {
  CFHolder prepared, asRead;
  CFDataRef p = nullptr, r = nullptr;
  int err = ResourcesMetaDataCopyIptc(meta, &p, &r);
  prepared.object = p;
  asRead.object = r;
  if (err) return err;
  if ((mask & (kQVPSDResourceAll | kQVPSDResourceIptc)) && p) err |= WritePSDResource(stream, kRsrcIDIptc, p);
  // p wins, so that the digest matches the block written above; r is used when there is nothing to
  // save, and with neither no digest is written.
  CFDataRef digestOf = p ? p : r;
  if ((mask & (kQVPSDResourceAll | kQVPSDResourceIptc | kQVPSDResourceIptcDigest)) && digestOf) {
    uint8_t digest[16];
    if (QVUtilsCalculateMD5Std(CFDataGetBytePtr(digestOf), uint32_t(CFDataGetLength(digestOf)), digest) != 0) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return err | kQVResultNotCreated;
    }
    CFHolder digestData;
    digestData.object = CFDataCreate(kCFAllocatorDefault, digest, sizeof digest);
    if (!digestData.object) return err | kQVResultNotCreated;
    err |= WritePSDResource(stream, kRsrcIDIptcDigest, static_cast<CFDataRef>(digestData.object));
  }
  return err;
}

}  // namespace

// Returns 0 without writing when there is no composite or it is 32 bits deep, so callers cannot
// tell from the result whether a block was written.
int WriteDocResourceThumbnail(CImageDoc* doc, QVStreamRef stream) {
  QVImageRef composite = doc->GetCompositeImage();
  // Float pixels (scene-linear, unclipped) make no JPEG thumbnail: the file goes without one
  // rather than not at all.
  if (!composite || QVImageGetDepth(composite) == 32) return 0;
  QVImageRef thumbnail = nullptr;
  int err = QVImageFormatCreateThumbnailFromImage(composite, 160, 120, &thumbnail);
  CFDataRef jpeg = nullptr;
  if (err == 0) err = QVImageFormatSaveImageToData(thumbnail, kQVImageFormatJPEG, &jpeg);
  if (err == 0)
    err = WriteThumbnailBlock(stream, QVImageGetWidth(thumbnail), QVImageGetHeight(thumbnail), jpeg);
  else
    QV_LOG_EVENT(err);
  // Reached on success and failure alike; both pointers start as null, so whatever was not created
  // is skipped.
  if (jpeg) CFRelease(jpeg);
  if (thumbnail) QVImageRelease(thumbnail);
  return err;
}

// Writes XMP, Exif and IPTC in that order, as far as the mask selects them. Results are ORed, so a
// combined value says that something failed, not which code it was. No metadata counts as success.
int WriteDocResourceMetaData(CImageDoc* doc, QVStreamRef stream, uint32_t mask, bool keepOrientation) {
  MetaData* meta = doc->GetMetaData();
  if (!meta) return 0;
  // Comes before the packets are made, since they are all built from this same metadata object.
  if (!keepOrientation) ResourcesMetaDataResetOrientation(meta);
  int err = 0;
  if (mask & (kQVPSDResourceAll | kQVPSDResourceXMP))
    err |= WritePacket(stream, kRsrcIDXMP, [&](CFDataRef* out) { return ResourcesMetaDataCopyXMP(meta, out); });
  if (mask & (kQVPSDResourceAll | kQVPSDResourceExif)) {
    int exifErr =
        WritePacket(stream, kRsrcIDExif, [&](CFDataRef* out) { return ResourcesMetaDataCopyExif(meta, out); });
    // An Exif failure ends the method before IPTC, while an XMP failure is carried in err and the
    // remaining blocks are still tried.
    if (exifErr) return err | exifErr;
  }
  if (mask & (kQVPSDResourceAll | kQVPSDResourceIptc | kQVPSDResourceIptcDigest)) err |= WriteIptc(meta, stream, mask);
  return err;
}

// Runs the two writers above over a memory stream and hands the caller a new reference in
// *outData, which stays null on failure. The orientation is kept, unlike what a caller of
// WriteDocResourceMetaData may ask for.
int CreateDocPSDResources(CImageDoc* doc, uint32_t selection, CFDataRef* outData) {
  *outData = nullptr;
  QVStreamRef stream = QVStreamCreateForData(nullptr);
  if (!stream) return kQVResultNoMemory;
  int err = QVStreamOpen(stream);
  // Must precede the first write: PSD resources store their multi-byte numbers big-endian.
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  if (err == 0 && (selection & (kQVPSDResourceAll | kQVPSDResourceThumbnail)))
    err = WriteDocResourceThumbnail(doc, stream);
  if (err == 0) err = WriteDocResourceMetaData(doc, stream, selection, true);
  if (err == 0) {
    // The bytes are copied while the stream is still open. When nothing was written the result is
    // an empty CFData, so success comes with a non-null *outData.
    CFDataRef written = QVStreamGetData(stream);
    *outData = written ? CFDataCreateCopy(kCFAllocatorDefault, written) : CFDataCreate(kCFAllocatorDefault, nullptr, 0);
    if (!*outData) err = kQVResultNoMemory;
  }
  QVStreamClose(stream);
  QVStreamRelease(stream);
  return err;
}
