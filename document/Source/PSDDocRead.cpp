// Reading a layered file: header, colour mode data, image resources, layer and mask
// information, composite image.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "CImageDoc.h"
#include "CImageFormat.h"
#include "CImageLayer.h"
#include "CImageMask.h"
#include "DocResultCodes.h"
#include "ImageDocPhotoSettings.h"
#include "ImageResources.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "PSDLayerRec.h"
#include "PSDPixelStorage.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"
#include "QVColorProfile.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVStructureLimits.h"

namespace {

// Signed 16.16 fixed point: the high half holds the whole part, so 0x00480000 (4718592) gives
// 72.0.
double Fixed16(int32_t value) { return double(value) / 65536.0; }

// Indexed through the data pointer: a build without optimisation calls a function for every step
// of a vector's iterator, which made this loop a quarter of reading a large CMYK file there.
void ComplementBytes(std::vector<uint8_t>& bytes) {
  uint8_t* data = bytes.data();
  // Inverting byte by byte is also right for 16-bit samples, whatever their byte order: 0x1234
  // becomes 0xEDCB, which is 65535 - 0x1234.
  for (size_t i = 0, n = bytes.size(); i < n; ++i) data[i] = uint8_t(~data[i]);
}

}  // namespace

// Reads the 26 fixed bytes in one go and only then judges them. The reader's own fields (fVersion,
// fChannels, fWidth and so on) are set after every check has passed, while the document's options
// and image format may already have changed when an error is returned.
int PSDDoc::ReadHeader(QVStreamRef stream) {
  uint32_t signature = 0, height = 0, width = 0;
  uint16_t version = 0, channels = 0, depth = 0, mode = 0;
  int err = QVStreamReadUInt32(stream, &signature);
  if (err == 0) err = QVStreamReadUInt16(stream, &version);
  // Six reserved bytes; their content is not checked.
  if (err == 0) err = QVStreamSkip(stream, 6);
  if (err == 0) err = QVStreamReadUInt16(stream, &channels);
  if (err == 0) err = QVStreamReadUInt32(stream, &height);
  if (err == 0) err = QVStreamReadUInt32(stream, &width);
  if (err == 0) err = QVStreamReadUInt16(stream, &depth);
  if (err == 0) err = QVStreamReadUInt16(stream, &mode);
  if (err) return err;
  CImageDoc* doc = fDoc;
  if (depth == 16 && fLoad16As15) doc->SetOptions(1);
  // Widening is kept as option 2 on the document, which ReadLayerInfo and ReadCompositeImagePSD
  // test later. A file has a single depth, so this call and the one for 16-bit files never both
  // run.
  const bool widen = depth == 8 && fLoad8As16;
  if (widen) doc->SetOptions(2);
  if (signature != PSDKey("8BPS")) return PSD_LAYOUT_ERROR;
  if (version == 1) {
    doc->fImageFormat = kQVImageFormatPSD;
  } else if (version == 2) {
    doc->fImageFormat = kQVImageFormatPSB;
  } else {
    return PSD_LAYOUT_ERROR;
  }
  if (fQVPhoto) doc->fImageFormat = 10;
  if (channels == 0 || channels > kPSDMaxChannels) return PSD_LAYOUT_ERROR;
  // The limit depends on the version. The unsigned sides are compared as 64-bit values, so a side
  // above 2^31 is refused here rather than turning negative in the int32_t casts further down.
  const int64_t maxSide = version == 1 ? kPSDMaxSideV1 : kPSDMaxSideV2;
  if (width > maxSide || height > maxSide) return PSD_LAYOUT_ERROR;
  // 32-bit files are RGB of floating-point samples (the one 32-bit image mode); their layers lie in
  // blocks of their own and are not kept: the file is read as its composite (status 1).
  const bool floating = depth == 32 && mode == 3;
  // 1-bit files and 32-bit files of another mode are well formed but in a mode this reader does
  // not take: 1020, which the application shows as an unsupported colour mode, not as damage.
  // Any other depth is no depth a file has: damage.
  if (depth != 1 && depth != 8 && depth != 16 && depth != 32) return PSD_LAYOUT_ERROR;
  // Past this point the depth is 8, 16, or 32 with mode 3; the plane and budget arithmetic below
  // counts on whole bytes per sample.
  if (depth != 8 && depth != 16 && !floating) {
    QVLogUTF8("PSD: %u-bit samples in mode %u are not read.\n", unsigned(depth), unsigned(mode));
    QV_LOG_EVENT(kQVResultUnsupportedFormat);
    return kQVResultUnsupportedFormat;
  }
  if ((err = CImageFormat::CheckPixelCount(width, height))) return err;
  fVersion = version;
  fChannels = channels;
  fHeight = int32_t(height);
  fWidth = int32_t(width);
  fDepth = depth;
  fColorMode = mode;
  const int32_t colorSpace = PSDColorModeToQVColorSpace(mode);
  doc->SetImageBounds({0, 0, fWidth, fHeight});
  doc->fFilterRect = {0, 0, fWidth, fHeight};
  // The document's depth and the file's differ when 8-bit samples are widened: the image mode says
  // 16, while fDepth and fOriginalDepth stay 8. Code that counts bytes in the stream must use the
  // file's depth.
  doc->SetImageMode(colorSpace, widen ? 16 : depth);
  doc->fOriginalDepth = depth;
  doc->fPlanes = channels;
  if (floating) doc->fStatus = 1;
  if (MetaData* meta = doc->GetMetaData()) {
    meta->SetBitsPerSample(depth);
    _QVSize size{};
    // The header's size only fills a gap: dimensions already in the metadata are left as they are.
    if (!meta->GetDimensions(&size)) meta->SetDimensions({fWidth, fHeight});
  }
  return 0;
}

// A resource that is short or malformed is mostly dropped with a return of 0, so that it does not
// stop the file from being read. Only the results of ReadQVPhotoResource and ReadDocResource are
// passed on to the caller.
int PSDDoc::ReadResource(uint16_t id, QVStreamRef data, uint32_t size) {
  CImageDoc* doc = fDoc;
  switch (id) {
    case kRsrcIDResolution: {
      int32_t hRes = 0, vRes = 0;
      uint16_t hUnit = 0, widthUnit = 0, vUnit = 0, heightUnit = 0;
      // All six fields are read before any is stored, so a truncated resource leaves the earlier
      // resolution whole.
      if (QVStreamReadInt32(data, &hRes) || QVStreamReadUInt16(data, &hUnit) || QVStreamReadUInt16(data, &widthUnit) ||
          QVStreamReadInt32(data, &vRes) || QVStreamReadUInt16(data, &vUnit) || QVStreamReadUInt16(data, &heightUnit))
        return 0;
      if (hUnit > 2) return 0;  // an unknown unit leaves the resolution as it was
      double h = Fixed16(hRes), v = Fixed16(vRes);
      // The file stores pixels per inch whatever the display unit; unit 2 asks for pixels per
      // centimetre, so 300 becomes about 118.11.
      if (hUnit == 2) {
        h /= 2.54;
        v /= 2.54;
      }
      fDensityUnit = hUnit;
      fDensityX = h;
      fDensityY = v;
      fWidthUnit = widthUnit;
      fHeightUnit = heightUnit;
      doc->fDensityUnit = hUnit;
      doc->fDensityX = h;
      doc->fDensityY = v;
      doc->fSizeUnitX = uint8_t(widthUnit);
      doc->fSizeUnitY = uint8_t(heightUnit);
      return 0;
    }
    case kRsrcIDTargetLayerIndex: {
      int16_t index = -1;
      // Counts layer records in file order; MakeLayers compares it with its loop index. A failed
      // read keeps the previous value.
      if (QVStreamReadInt16(data, &index) == 0) fTargetLayerIndex = index;
      return 0;
    }
    case 2999:
      // Resources are read before the layer section, so this status makes MakeLayers build no
      // layers and ReadDoc turn to the composite.
      doc->fStatus = 1;  // a clipping path name: the path is not kept
      return 0;
    case kRsrcIDAlphaNames: {
      uint64_t pos = 0;
      // Positions count from the start of this resource's data, hence the comparison with size.
      // Each string opens with a 4-byte length, so fewer than 4 bytes left cannot hold another
      // name. The number of names matters as well as their text: ReadCompositeImagePSD subtracts
      // it from the channel count.
      while (QVStreamGetPos(data, &pos) == 0 && pos + 4 <= size) {
        CFStringRef name = nullptr;
        if (ReadUnicodeStringCopy(data, false, &name)) break;
        CFArrayAppendValue(fAlphaNames, name);
        CFRelease(name);
      }
      return 0;
    }
    case kRsrcIDICCProfile: {
      CFMutableDataRef icc = nullptr;
      // An empty or unreadable profile sets nothing here; ReadDoc then falls back to sRGB.
      if (size == 0 || QVStreamReadDataCopy(data, size, &icc)) return 0;
      QVColorProfileRef profile = QVColorProfileCreate();
      if (profile && QVColorProfileSetICCData(profile, icc) == 0 && QVColorProfileIsValid(profile)) {
        // A profile recognised as a standard one is replaced by the library's own instance. If
        // that cannot be created, the embedded profile is used. Both references made here are
        // released after SetColorProfile.
        QVColorProfileStandardProfile standard = QVColorProfileGetStandard(profile);
        QVColorProfileRef chosen = standard ? QVColorProfileCreateStandard(standard) : nullptr;
        doc->SetColorProfile(chosen ? chosen : profile);
        if (chosen) QVColorProfileRelease(chosen);
      }
      if (profile) QVColorProfileRelease(profile);
      CFRelease(icc);
      return 0;
    }
    case kRsrcIDPhotoSettings: {
      QVRef<ImageDocPhotoSettings> settings(new ImageDocPhotoSettings());
      // Attached only when the whole block was read, so half-filled settings never reach the
      // document.
      if (settings->read(data) == 0) doc->SetPhotoSettings(settings.get());
      return 0;
    }
    case kRsrcIDQVPhoto:
    case kRsrcIDZarvoOrigRect100:
    case kRsrcIDQVPhotoProxy:
    case kRsrcIDQVCameraOrientation:
    case kRsrcIDSmartPhoto:
    case kRsrcIDSmartPhotoDoc:
      return ReadQVPhotoResource(id, data, size);
    default:
      break;
  }
  // Resources without a case above go to the general reader, which is told through these switches
  // what the caller wants and whether the file is CMYK.
  PSDResourceReadSwitches switches;
  switches.readThumbnail = fReadThumbnail;
  switches.readMetadata = fReadMetaData;
  switches.addTransparency = fAddTransparency;
  switches.cmyk = fColorMode == 4;
  bool handled = false;
  return ReadDocResource(doc, switches, id, data, size, &handled);
}

int PSDDoc::ReadResources(QVStreamRef stream, uint64_t length) {
  return ReadPSDResources(
      stream, length, [this](uint16_t id, QVStreamRef data, uint32_t size) { return ReadResource(id, data, size); });
}

// Runs the sections in file order, which the later steps depend on: the header fills fVersion, the
// resources can change fStatus and the alpha names, and the layer section decides whether the
// composite is needed.
int PSDDoc::ReadDoc(QVStreamRef stream, bool reconcile) {
  // Bounds how deep documents may be nested; refused before a document is made.
  if (fNesting > kPSDMaxNesting) return PSD_LAYOUT_ERROR;
  MakeDoc();
  // The byte order must be set before the first number is read, and fStreamLength before any
  // section length is compared with what is left.
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  int err = QVStreamGetLength(stream, &fStreamLength);
  if (err == 0) err = ReadHeader(stream);
  uint32_t modeDataLength = 0;
  if (err == 0) err = QVStreamReadUInt32(stream, &modeDataLength);
  // Indexed and duotone files, whose colours the mode data give, are not read. Other modes may
  // carry data there that does not change the pixels (the toning settings of 32-bit files): skipped.
  if (err == 0 && modeDataLength != 0) {
    uint64_t at = 0;
    if (fColorMode == 2 || fColorMode == 8) {
      err = PSD_LAYOUT_ERROR;
    } else if ((err = QVStreamGetPos(stream, &at)) == 0) {
      // Comparing with the bytes left, instead of adding first, keeps the target position inside
      // the stream.
      err = modeDataLength > fStreamLength - at ? PSD_LAYOUT_ERROR : QVStreamSetPos(stream, at + modeDataLength);
    }
  }
  uint32_t resourceLength = 0;
  uint64_t resourceStart = 0;
  if (err == 0) err = QVStreamReadUInt32(stream, &resourceLength);
  if (err == 0) err = QVStreamGetPos(stream, &resourceStart);
  if (err == 0 && resourceLength > fStreamLength - resourceStart) err = PSD_LAYOUT_ERROR;
  if (err == 0) err = ReadResources(stream, resourceLength);
  // The next section is found from the declared length, not from where the resource reader
  // happened to stop.
  if (err == 0) err = QVStreamSetPos(stream, resourceStart + resourceLength);
  if (err) return err;
  if (reconcile) CImageFormat::ReconcileMetaData(fDoc);
  // Has to follow ReadResources, where an embedded profile is set; a valid one is kept.
  if (!QVColorProfileIsValid(fDoc->GetColorProfile())) {
    QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    if (srgb) {
      fDoc->SetColorProfile(srgb);
      QVColorProfileRelease(srgb);
    }
  }
  if ((err = ReadLayerBlock(stream))) return err;
  // Status 2 means the layers were kept, and then the composite is read only on request. Any step
  // that sets the status to 1 leads here, as does a file with no layer information. The stream
  // already stands at the composite, because ReadLayerBlock ends at the end of its section.
  if (!fSkipAllPixels && (fAlwaysLoadComposite || !fLayerInfoSeen || fDoc->fStatus != 2)) {
    err = fQVPhoto ? ReadCompositeImageQVPhoto(stream) : ReadCompositeImagePSD(stream);
    if (err) return err;
  }
  // When the file names no target layer, or an index that matches no record, the layer at index 0
  // takes the role. The flag on the layer and the document's pointer are set together, as in
  // MakeLayers.
  if (!fDoc->GetTargetLayer() && fDoc->GetLayerCount() > 0) {
    CImageLayer* first = fDoc->GetLayerAtIndex(0);
    first->fTarget = 1;
    fDoc->SetTargetLayer(first);
  }
  if (fScaledProxyMarker == 1) fDoc->fScaledProxy = true;
  return 0;
}

// Handles the layer information, the global mask information and the tagged blocks of one section.
// On success the stream is left at the section's end, where the composite begins. The width of the
// two leading length fields depends on the version.
int PSDDoc::ReadLayerBlock(QVStreamRef stream) {
  uint64_t sectionLength = 0, sectionStart = 0;
  int err = ReadPSDValue(stream, fVersion, &sectionLength);
  if (err == 0) err = QVStreamGetPos(stream, &sectionStart);
  if (err) return err;
  // With an empty section the stream is already at the composite.
  if (sectionLength == 0) return 0;
  if (sectionLength > fStreamLength - sectionStart) return PSD_LAYOUT_ERROR;
  const uint64_t sectionEnd = sectionStart + sectionLength;
  uint64_t infoLength = 0, infoStart = 0;
  if ((err = ReadPSDValue(stream, fVersion, &infoLength)) || (err = QVStreamGetPos(stream, &infoStart))) return err;
  if (infoLength > sectionEnd - infoStart) return PSD_LAYOUT_ERROR;
  if (infoLength && (err = ReadLayerInfo(stream, infoLength))) return err;
  // Also covers an information block of length 0, for which ReadLayerInfo is not called.
  if ((err = QVStreamSetPos(stream, infoStart + infoLength))) return err;
  // Global layer mask information (a 4-byte length in both versions): skipped. A length past
  // the section means the section was overrun: the reader moves to its end.
  uint32_t globalLength = 0;
  uint64_t pos = 0;
  // The test pos > sectionEnd comes before the subtraction, which would otherwise wrap to a huge
  // unsigned number and let any length through.
  if (QVStreamReadUInt32(stream, &globalLength) || QVStreamGetPos(stream, &pos) || pos > sectionEnd ||
      globalLength > sectionEnd - pos)
    return QVStreamSetPos(stream, sectionEnd);
  pos += globalLength;
  if (pos >= sectionEnd) return QVStreamSetPos(stream, sectionEnd);
  if ((err = QVStreamSetPos(stream, pos))) return err;
  // Keeps the error of a block's handler. The result of ReadTagBlocks itself is not used, so a
  // malformed list of blocks does not fail the read, while an error inside a block that was
  // handled does. A later block would overwrite the value, so the walk must stop at a non-zero
  // result.
  int callbackErr = 0;
  ReadTagBlocks(
      stream, fVersion,
      [&](QVStreamRef s, uint32_t key, uint64_t length) {
        int result = 0;
        if (key == PSDKey("Lr16") || key == PSDKey("Layr")) {
          // Files of 16-bit samples carry their layers in such a block and leave the main
          // information empty. The test keeps a second set from being appended to records that
          // were already read.
          if (!fLayerInfoSeen || CFArrayGetCount(fLayerRecs) == 0) result = ReadLayerInfo(s, length);
        } else if (key == PSDKey("ooSl")) {
          result = ReadSmartPhotoLayers(s, length);
        } else if (key == PSDKey("ooSp")) {
          if (fLoadLayers && !fSkipAllPixels) result = ReadSmartObjectPixels(s, length);
        }
        callbackErr = result;
        return result;
      },
      sectionEnd - pos);
  if (callbackErr) return callbackErr;
  return QVStreamSetPos(stream, sectionEnd);
}

// Works in four steps: parse all records, build the layers, check both memory budgets, read the
// pixels. It is reached from the main layer information and from a tagged block, and on success
// leaves the stream at start + length either way.
int PSDDoc::ReadLayerInfo(QVStreamRef stream, uint64_t length) {
  // Set even when the layers are not loaded, since ReadDoc asks whether the file has layer
  // information at all.
  fLayerInfoSeen = true;
  uint64_t start = 0;
  int err = QVStreamGetPos(stream, &start);
  if (err) return err;
  const uint64_t end = start + length;
  if (!fLoadLayers) return QVStreamSetPos(stream, end);
  int16_t count = 0;
  if ((err = QVStreamReadInt16(stream, &count))) return err;
  // The sign is only a flag, so the count is its absolute value: -3 means 3 records. Widening
  // before negating matters for -32768, whose opposite does not fit 16 bits.
  const int32_t records = count < 0 ? -int32_t(count) : count;
  if (records > kQVPSDMaxLayers) {
    // More layers than any real file holds: the file is read as its composite.
    QVLogUTF8("PSD: %d layer records, more than %d; the file is read as its composite\n", records,
              int(kQVPSDMaxLayers));
    fDoc->fStatus = 1;
    return QVStreamSetPos(stream, end);
  }
  const int32_t colorSpace = PSDColorModeToQVColorSpace(fColorMode);
  for (int32_t i = 0; i < records; ++i) {
    QVRef<PSDLayerRec> record(new PSDLayerRec());
    record->fVersion = fVersion;
    record->fDepth = fDepth;
    record->fColorMode = fColorMode;
    record->fColorPlanes = PSDColorPlanes(colorSpace);
    // The option bit is set by ReadHeader for 8-bit files only, so a 16-bit file never asks its
    // records to widen.
    record->fLoad8As16 = (fDoc->GetOptions() & 2) != 0;
    record->fNormalizeMasks = fNormalizeMasks;
    record->fQVPhoto = fQVPhoto;
    // The record gets the end of the block as its bound; the file-wide settings above must be in
    // place before it parses.
    if ((err = record->Read(stream, end))) return err;
    AddLayer(record.get());
  }
  // Comes before any pixels are read, because it gives each record the layer that belongs to it.
  if ((err = MakeLayers())) return err;
  // Too many layers is a soft failure: they are dropped and the composite is read instead. Too
  // many pixels, tested next, fails the whole read.
  if (fDoc->fStatus == 2 && !LayersFitTheBudget()) {
    fDoc->RemoveAllLayers();
    fDoc->fStatus = 1;
  }
  // Tested only when pixels are really going to be read; with any of the skip switches set, the
  // declared sizes cost nothing.
  if (fDoc->fStatus == 2 && !fSkipAllPixels && !fSkipLayerPixels && !fDoc->fSmartPhoto && !LayerPixelsFitTheBudget()) {
    fDoc->RemoveAllLayers();
    return Logged(kQVResultNotCreated);
  }
  if (fDoc->fStatus != 2) {
    fDoc->RemoveAllLayers();
  } else if (!fSkipAllPixels && !fSkipLayerPixels && !fDoc->fSmartPhoto) {
    // The progress stage counts channels, not layers.
    int32_t total = 0;
    for (CFIndex i = 0, n = CFArrayGetCount(fLayerRecs); i < n; ++i)
      total += int32_t(
          CFArrayGetCount(static_cast<const PSDLayerRec*>(CFArrayGetValueAtIndex(fLayerRecs, i))->GetChannels()));
    if (fProgress) QVProgressDoProgressBeginStage(fProgress, 3, CFSTR("Layers"), total);
    // The channel data follow all the records, in the same order, so this loop must keep the order
    // of fLayerRecs. Damaged rows only mark the document and reading goes on; an error ends the
    // loop.
    for (CFIndex i = 0, n = CFArrayGetCount(fLayerRecs); i < n && err == 0; ++i) {
      auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
      err = record->ReadPixels(stream, fProgress, {0, 0, fWidth, fHeight}, fThreadCount, end);
      if (err == 0 && record->PixelsDamaged())
        CImageFormat::MarkDamaged(fDoc, "PSD", "layer rows whose packed data do not unpack to their row");
    }
    // The stage is closed before the error is returned, so that begin and end stay paired.
    if (fProgress) QVProgressDoProgressEndStage(fProgress);
    if (err) return err;
  }
  // Steps over pixel data that were skipped or not fully consumed.
  return QVStreamSetPos(stream, end);
}

// Estimates the memory that stays in use even when pixels are paged out, for layers MakeLayers has
// already added. False makes ReadLayerInfo fall back to the composite.
bool PSDDoc::LayersFitTheBudget() const {
  // What a layer holds whatever the budget pages: its records here and the application's, and
  // a header for each tile of its image and mask (their pixels are paged).
  constexpr int64_t kLayerBytes = 8 << 10, kTileHeaderBytes = 256;
  auto tiles = [](QVImageRef image) -> int64_t {
    if (!image) return 0;
    const _QVRect b = QVImageGetBounds(image);
    constexpr int64_t side = 512;
    // Sides are rounded up to whole tiles: 1000 x 600 takes 2 x 2 = 4 tiles, so such a layer
    // without a mask counts 8192 + 4 * 256 = 9216 bytes. An empty layer, having no image, counts
    // 8192.
    return ((int64_t(b.width) + side - 1) / side) * ((int64_t(b.height) + side - 1) / side);
  };
  int64_t held = 0;
  const int32_t count = fDoc->GetLayerCount();
  for (int32_t i = 0; i < count; ++i) {
    CImageLayer* layer = fDoc->GetLayerAtIndex(i);
    CImageMask* mask = layer ? layer->GetLayerMask() : nullptr;
    held += kLayerBytes + kTileHeaderBytes * (tiles(layer ? layer->GetImage() : nullptr) +
                                              tiles(mask ? mask->GetImage() : nullptr));
  }
  const int64_t budget = QVImageGetCacheMem();
  if (held <= budget) return true;
  QVLogUTF8("PSD: %d layers hold about %lld MB outside the image budget of %lld MB; the file is read as its "
            "composite\n",
            int(count), static_cast<long long>(held >> 20), static_cast<long long>(budget >> 20));
  return false;
}

// Works from the records alone, before pixel data are touched. The sum is a long double because
// sizes taken from a file could overflow a 64-bit product.
bool PSDDoc::LayerPixelsFitTheBudget() const {
  // Each channel a plane of its layer's rectangle (a mask's of the mask's), at the file's depth.
  long double declared = 0;
  const CFIndex count = CFArrayGetCount(fLayerRecs);
  for (CFIndex i = 0; i < count; ++i) {
    const auto* record = static_cast<const PSDLayerRec*>(CFArrayGetValueAtIndex(fLayerRecs, i));
    // Whole bytes per sample in the file: 8 bits give 1, 16 give 2.
    const long double sample = (record->fDepth + 7) / 8;
    const long double area = static_cast<long double>(record->fRect.width) * record->fRect.height;
    const long double maskArea = static_cast<long double>(record->fMaskRect.width) * record->fMaskRect.height;
    const CFIndex channels = record->GetChannels() ? CFArrayGetCount(record->GetChannels()) : 0;
    // A 2000 x 1000 layer of four 16-bit channels and no mask declares 2 * 2,000,000 * 4 =
    // 16,000,000 bytes.
    declared += sample * (area * static_cast<long double>(channels) + maskArea);
  }
  // The bound is the memory budget alone: how full the scratch volume is never decides whether a
  // file of huge layers is read for minutes or refused.
  const int64_t budget = QVImageGetCacheMem();
  if (declared <= static_cast<long double>(budget)) return true;
  QVLogUTF8("PSD: %d layers declare %lld MB of pixels, past the image budget of %lld MB; refused before reading "
            "them\n",
            int(count), static_cast<long long>(declared / (1 << 20)), static_cast<long long>(budget >> 20));
  return false;
}

// Goes over the records twice. The first pass only decides whether all of them can be kept, so one
// unsuitable record prevents every layer and none is left half built; the second makes the layers
// and masks.
int PSDDoc::MakeLayers() {
  CImageDoc* doc = fDoc;
  const CFIndex count = CFArrayGetCount(fLayerRecs);
  for (CFIndex i = 0; i < count; ++i) {
    auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
    // Group structure cannot be kept as plain layers: the file is read as its composite.
    if (record->fGroupRecord || !record->IsValidLayer() || !PSDLayerRec::IsSupportedBlend(record->fBlendKey)) {
      doc->fStatus = 1;
    }
  }
  // Also taken when the header or a resource set the status earlier. Returning 0 is right here:
  // having no layers is not an error, the composite takes over.
  if (doc->fStatus != 2) return 0;
  const int32_t colorSpace = doc->GetColorSpaceType();
  // The document's depth, so layers of a widened 8-bit file are made with 16 bits.
  const int32_t depth = doc->GetDepth();
  for (CFIndex i = 0; i < count; ++i) {
    auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
    _QVRect rect = record->fRect;
    // A transparent layer over the document. It holds no pixels and gets no image: an image of
    // the document's size for each of thousands of empty layers would take more memory than any
    // photo. One is made when something is drawn into the layer.
    const bool empty = rect.width <= 0 || rect.height <= 0;
    if (empty) rect = {0, 0, fWidth, fHeight};
    // Layer rectangles are independent of the document's, so the check of the header's size does
    // not cover them.
    int err = CImageFormat::CheckPixelCount(rect.width, rect.height);
    if (err) return err;
    // An empty layer must have transparency, or its document-sized rectangle would hide what lies
    // below it.
    const bool transparency = record->HasTransparency() || fAddTransparency || empty;
    QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(record->GetName() ? record->GetName() : CFSTR(""),
                                                           colorSpace, depth, rect, transparency ? 1 : 0, 0));
    // The first pass has already refused blend keys that are not supported.
    layer->fBlend = PSDLayerRec::PSBlendToQVBlend(record->fBlendKey);
    layer->fVisible = record->GetVisible() ? 1 : 0;
    layer->fOpacity = record->fOpacity;
    layer->SetOrigRect100(rect);
    _QVRect maskRect = record->fMaskRect;
    if (record->HasUserMask() && maskRect.width > 0 && maskRect.height > 0) {
      if ((err = CImageFormat::CheckPixelCount(maskRect.width, maskRect.height))) return err;
      QVRef<CImageMask> mask(CImageMask::Create(maskRect, depth, layer->fPSLayerID, layer->GetID()));
      mask->SetDepth(depth);
      mask->SetBounds(maskRect);
      mask->fMaskType = kMaskLayerMaskType;
      mask->fEnabled = record->fMaskEnabled;
      mask->SetInverted(record->fMaskInverted);
      mask->fPositionRelative = record->fMaskRelative;
      mask->fDefaultColor = record->fMaskDefaultColor;
      mask->SetOrigRect100(maskRect);
      layer->AddMask(mask.get());
    }
    if ((err = record->ApplyQVPhotoFields(layer.get()))) return err;
    doc->AddLayer(layer.get(), 0, true);
    if (i == fTargetLayerIndex) {
      layer->fTarget = 1;
      doc->SetTargetLayer(layer.get());
    }
    // ReadLayerInfo calls ReadPixels on the record afterwards, so the link has to exist by then.
    record->SetLayer(layer.get());
    // The layer has an alpha plane that no channel of the file supplies, so it gets its starting
    // value here, before pixels are read. Record 0, the bottom layer, starts opaque; the others
    // start transparent.
    if (!empty && fAddTransparency && !record->HasTransparency()) {
      if ((err = layer->CreateImage())) return err;
      QVImageRef image = layer->GetImage();
      if (i == 0) {
        const float opaque = 1.0f;
        // Alpha is the last plane: index 3 in an image of four.
        const int32_t alpha = QVImageGetNumPlanes(image) - 1;
        QVImageFillColor(image, &opaque, alpha, alpha);
      } else {
        QVImageFillTransparent(image);
      }
    }
  }
  return 0;
}

// Decides how many of the file's planes to keep, decodes them in one of the file's codings, and
// hands the finished image to the document only if all went well.
int PSDDoc::ReadCompositeImagePSD(QVStreamRef stream) {
  CImageDoc* doc = fDoc;
  const CFIndex alphaNames = CFArrayGetCount(fAlphaNames);
  bool transparencyNamed = false;
  for (CFIndex i = 0; i < alphaNames; ++i) {
    auto name = static_cast<CFStringRef>(CFArrayGetValueAtIndex(fAlphaNames, i));
    if (CFStringCompare(name, CFSTR("Transparency"), kCFCompareCaseInsensitive) == kCFCompareEqualTo)
      transparencyNamed = true;
  }
  // Named channels are taken as extras and dropped, except one called Transparency, which is added
  // back. RGB with 6 channels and 3 names including Transparency keeps 6 - 3 + 1 = 4.
  int32_t kept = fChannels - int32_t(alphaNames);
  bool transparent = false;
  if (fColorMode == 3) {
    if (fChannels < 4) {
      kept = 3;
    } else if (alphaNames == 0) {
      // RGB with four or more channels and no names: the fourth is taken as transparency and
      // nothing is dropped.
      transparent = true;
      kept = fChannels;
    } else if (transparencyNamed) {
      transparent = true;
      ++kept;
    }
  } else if (transparencyNamed) {
    transparent = true;
    ++kept;
  }
  // The names come from the file and can outnumber the channels: 4 channels with 10 names would
  // give -6, which becomes 1.
  kept = std::max(1, std::min(kept, fChannels));
  if (kept != fChannels) doc->fStatus = 1;
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 4, CFSTR("Composite"), kept);
  int16_t compression = 0;
  int err = ReadCompression(stream, &compression);
  if (err) return err;
  PSDPixelStorage storage(doc->GetOptions() & 2, fLoad16As15);
  const int32_t depth = doc->GetDepth();
  PSDPlaneFormat format{fWidth, fHeight, storage.FileSampleBytes(depth), fVersion};
  std::vector<uint32_t> counts;
  if (compression == kPSDCompressionRLE) {
    // The table of row lengths covers every channel of the file, also those not kept, and lies
    // before all packed rows. It is read whole to reach the data. Its size is checked against the
    // bytes left before the vector is allocated.
    const uint64_t rows = uint64_t(fChannels) * uint64_t(fHeight);
    if (rows * uint64_t(GetPSDRowByteCountLength(fVersion)) > PSDBytesLeft(stream, fStreamLength))
      return PSD_LAYOUT_ERROR;
    counts.resize(size_t(rows));
    for (uint32_t& count : counts)
      if ((err = ReadPSDRowByteCount(stream, fVersion, &count))) return err;
  }
  // A compressed composite is one stream of all the file's planes, one after the other.
  std::vector<uint8_t> zipped;
  if (compression == kPSDCompressionZip || compression == kPSDCompressionZipPrediction) {
    // All planes are described as a single one, as wide as the image and fChannels times as high.
    const PSDPlaneFormat all{fWidth, fHeight * std::max(1, fChannels), format.sampleBytes, fVersion};
    const uint64_t packed = PSDBytesLeft(stream, fStreamLength);
    // Deflate shrinks by at most about 1032 to 1: a header promising more than the data can hold
    // is refused before the planes are made.
    if (all.PlaneBytes() / 1032 > packed + 1) return PSD_LAYOUT_ERROR;
    if ((err = PSDDecodeChannel(stream, compression, packed, all, nullptr, &zipped))) return err;
  }
  // Only when the caller wants transparency and the file supplies none; the plane then gets index
  // kept.
  const bool addPlane = fAddTransparency && !transparent;
  QVImageRef image = nullptr;
  if ((err =
           QVImageCreateWithParams2({0, 0, fWidth, fHeight}, depth, kept + (addPlane ? 1 : 0), doc->GetColorSpaceType(),
                                    (fAddTransparency || transparent) ? 1 : 0, kQVImageDataSourceTiled, &image)))
    return err;
  const int32_t colorPlanes = PSDColorPlanes(doc->GetColorSpaceType());
  bool damaged = false;  // composite rows whose packed data do not unpack to their row
  for (int32_t plane = 0; plane < kept && err == 0; ++plane) {
    std::vector<uint8_t> bytes;
    if (compression == kPSDCompressionRaw) {
      // A raw composite cut short keeps the rows that are there; the rest stays empty.
      const uint64_t left = PSDBytesLeft(stream, fStreamLength);
      if (left < format.PlaneBytes()) {
        bytes.assign(format.PlaneBytes(), 0);
        uint64_t got = 0;
        if (left) err = QVStreamRead(stream, bytes.data(), left, &got);
        if (err == 0) QVLog(CFSTR("PSDDoc: composite cut short at plane %d.\n"), int(plane));
        if (err == 0) CImageFormat::MarkDamaged(doc, "PSD", "the composite ends early");
      } else {
        err = PSDDecodeChannel(stream, compression, left, format, nullptr, &bytes);
      }
    } else if (compression == kPSDCompressionRLE) {
      uint64_t sum = 0;
      // Row lengths are stored plane after plane: with a height of 100, row 5 of plane 2 is entry
      // 205. The sum is the packed size of this plane.
      for (int32_t row = 0; row < fHeight; ++row) sum += counts[size_t(plane) * size_t(fHeight) + size_t(row)];
      if (sum > PSDBytesLeft(stream, fStreamLength)) err = PSD_LAYOUT_ERROR;
      if (err == 0)
        err = PSDDecodeChannel(stream, compression, sum, format, counts.data() + size_t(plane) * size_t(fHeight),
                               &bytes, &damaged);
    } else if (!zipped.empty()) {
      // Cuts the plane out of the unpacked block, where plane n starts at n times the plane size.
      const auto start = zipped.begin() + ptrdiff_t(uint64_t(plane) * format.PlaneBytes());
      bytes.assign(start, start + ptrdiff_t(format.PlaneBytes()));
    } else {
      break;  // no other coding of the composite is read: the planes stay unfilled
    }
    // CMYK files store ink inverted, with 0 for full ink. Planes beyond the colour planes, such as
    // transparency, keep their values.
    if (err == 0 && fColorMode == 4 && plane < colorPlanes) ComplementBytes(bytes);
    if (err == 0) err = storage.PutPlane(image, plane, bytes);
    // A non-zero result from the progress call ends the loop like any other error.
    if (err == 0 && fProgress) err = QVProgressDoProgressUpdateStage(fProgress, plane + 1);
  }
  if (err == 0 && addPlane) {
    const float opaque = 1.0f;
    QVImageFillColor(image, &opaque, kept, kept);
  }
  if (err == 0 && damaged) CImageFormat::MarkDamaged(doc, "PSD", "composite rows whose packed data do not fit");
  // On an error the document gets no new composite; the local reference is released in both cases.
  if (err == 0) doc->SetCompositeImage(image);
  QVImageRelease(image);
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return err;
}
