// Writing a layered file: header, image resources, layer and mask information, composite.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CImageDoc.h"
#include "DocOps.h"
#include "ImageDocPhotoSettings.h"
#include "ImageResources.h"
#include "ImageResourcesMetaData.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "PSDLayerRec.h"
#include "PSDPixelStorage.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"
#include "QVColorProfile.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"
#include "SmartRSRC.h"

namespace {

// Turns a CImageDoc into a layered file in two phases: PrepareWrite gathers the document's state
// into the PSDDoc fields and one PSDLayerRec per layer, then the Write methods send those to the
// stream in file order. WriteDoc drives both and must run PrepareWrite first, because the header,
// the layer section and the composite section read fVersion, fDepth, fColorMode, fCompression and
// fComposite. Sections whose size is known only afterwards start with a zero length that is
// patched once their content is out. Layers run in the opposite order from the document's, which
// the layer records and the target layer resource both have to respect.
int32_t AlphaCount(int32_t colorSpace, int32_t planes) {
  switch (colorSpace) {
    case 1:
    case 4:
    case 5:
    case 7:
      return planes - 1;
    case 3:
      return planes - 4;
    case 2:
      return planes - 3;
    default:
      return colorSpace >= 8 ? planes - 3 : 0;
  }
}

// Writes a length field placeholder now and back-patches it with the bytes written after it.
struct LengthField {
  // Begin and End must pair up on the same stream, with End called while the stream stands just
  // behind the content. Fields may nest, as the layer info length does inside the layer section
  // length.
  QVStreamRef stream;
  int32_t width;
  uint64_t pos = 0;
  int Begin() {
    int err = QVStreamGetPos(stream, &pos);
    return err ? err : (width == 8 ? QVStreamWriteUInt64(stream, 0) : QVStreamWriteUInt32(stream, 0));
  }
  // Counts the bytes behind the field, not the field itself: with the field at 100, a width of 4
  // and the stream now at 160, the length is 56.
  uint64_t Length() const {
    uint64_t here = 0;
    QVStreamGetPos(stream, &here);
    return here - pos - uint64_t(width);
  }
  // The second argument is a file version, not a width: 2 selects the eight-byte form and 1 the
  // four-byte form, matching what Begin reserved.
  int End() { return UpdatePSDValue(stream, width == 8 ? 2 : 1, pos, Length()); }
};

// The image over a canvas of width x height with its pixels at bounds (the image itself when
// it covers the canvas exactly); the rest transparent.
int PlaceOnCanvas(QVImageRef image, _QVRect bounds, int32_t width, int32_t height, QVImageRef* outImage) {
  // Both successful paths hand the caller one reference to release, either an extra one on the
  // image itself or the only one on a new canvas.
  if (bounds.x == 0 && bounds.y == 0 && QVImageGetWidth(image) == width && QVImageGetHeight(image) == height) {
    *outImage = QVImageRetain(image);
    return 0;
  }
  _QVImageCreateParams params{};
  // The canvas inherits the image's creation parameters, so that only its bounds and data source
  // differ from the source image.
  int err = QVImageGetCreateParams(image, &params);
  if (err) return err;
  params.bounds = {0, 0, width, height};
  params.dataSourceType = kQVImageDataSourceTiled;
  QVImageRef canvas = nullptr;
  if ((err = QVImageCreateWithParams3(&params, &canvas))) return err;
  // The blit covers just the overlap, so the area around the layer has to be cleared first.
  QVImageFillTransparent(canvas);
  // Clips the image to the canvas. An image 50 wide at x = -10 on a canvas 100 wide gives left 0
  // and right 40, so 40 columns are read from source column 10 on.
  const int32_t left = std::max(0, bounds.x), top = std::max(0, bounds.y);
  const int32_t right = std::min(width, bounds.x + QVImageGetWidth(image));
  const int32_t bottom = std::min(height, bounds.y + QVImageGetHeight(image));
  // An image lying wholly outside the canvas has no overlap; the result is then a fully
  // transparent canvas and no error.
  if (right > left && bottom > top)
    err = QVImageBlit(image, {left - bounds.x, top - bounds.y, right - left, bottom - top}, canvas,
                      {left, top, right - left, bottom - top}, kQVBlitModeNearest);
  if (err) {
    QVImageRelease(canvas);
    return err;
  }
  *outImage = canvas;
  return 0;
}

}  // namespace

// Chooses the composite from three sources in turn: the document's own, the first layer's pixels,
// or an empty image of the document's size. The rest of the method copies settings and builds the
// layer records, and nothing is written to a stream here.
int PSDDoc::PrepareWrite(QVImageFormatType type) {
  CImageDoc* doc = fDoc;
  QVImageRef composite = doc->GetCompositeImage();
  if (composite) {
    // The reference taken here balances the release of fComposite later; the other two branches
    // already produce a reference of their own.
    QVImageRetain(composite);
  } else if (CImageLayer* first = doc->GetLayerCount() > 0 ? doc->GetLayerAtIndex(0) : nullptr;
             first && first->GetImage()) {
    // The first layer's pixels, placed where the layer lies on the canvas: the composite
    // section always covers the whole document.
    int err = PlaceOnCanvas(first->GetImage(), first->GetBounds(), doc->GetWidth(), doc->GetHeight(), &composite);
    if (err) return err;
  } else {
    // A document that reports no planes gets the count that its image mode implies.
    const int32_t planes =
        doc->GetNumPlanes() > 0 ? doc->GetNumPlanes() : CImageDoc::ImagePlanesFromMode(doc->GetImageMode());
    const int32_t alpha = AlphaCount(doc->GetColorSpaceType(), planes);
    int err =
        QVImageCreateWithParams2({0, 0, doc->GetWidth(), doc->GetHeight()}, doc->GetDepth(), planes,
                                 doc->GetColorSpaceType(), alpha > 0 ? 1 : 0, kQVImageDataSourceTiled, &composite);
    if (err) return err;
    QVImageFillTransparent(composite);
  }
  // The former composite is dropped only after the new one exists, so a failure above leaves
  // fComposite as it was.
  if (fComposite) QVImageRelease(fComposite);
  fComposite = composite;

  // The channel count comes from the composite and not from the document, since the header
  // describes the composite section.
  fChannels = QVImageGetNumPlanes(composite);
  fVersion = type == kQVImageFormatPSB || type == 10 ? 2 : 1;
  fWidth = doc->GetWidth();
  fHeight = doc->GetHeight();
  fDepth = doc->GetOriginalDepth();
  // Has to be settled before the layer loop, where a marker of 1 turns on each record's tone curve
  // flag.
  if (fQVPhoto) fScaledProxyMarker = doc->fScaledProxy ? 1 : 0;
  // Without a scaled proxy the depth decides: 8 bits gives RLE, 16 bits ZIP with prediction, other
  // depths raw. A scaled proxy keeps the compression already set and falls back to JPEG 2000 only
  // when that is 0.
  if (!doc->fScaledProxy) {
    fCompression = fDepth == 8 ? kPSDCompressionRLE : fDepth == 16 ? kPSDCompressionZipPrediction : kPSDCompressionRaw;
  } else if (fCompression == 0) {
    fCompression = kPSDCompressionJPEG2000;
  }
  fColorMode = QVColorSpaceToPSDColorMode(doc->GetColorSpaceType());
  fDensityX = doc->fDensityX;
  fDensityY = doc->fDensityY;
  fDensityUnit = doc->fDensityUnit;
  fWidthUnit = doc->fSizeUnitX;
  fHeightUnit = doc->fSizeUnitY;

  const bool widened = (doc->GetOptions() & 2) != 0;
  const int32_t count = doc->GetLayerCount();
  // The file stores layers in reverse document order: with three layers, document indexes 2, 1, 0
  // become records 0, 1, 2. WriteResources relies on the same reversal for the target layer.
  for (int32_t index = count - 1; index >= 0; --index) {
    CImageLayer* layer = doc->GetLayerAtIndex(index);
    QVRef<PSDLayerRec> record(new PSDLayerRec());
    record->fVersion = fVersion;
    record->fDepth = fDepth;
    record->fColorMode = fColorMode;
    // A layer without an image holds no pixels: its record has an empty rectangle.
    record->fRect = layer->GetImage() ? layer->GetBounds() : _QVRect{0, 0, 0, 0};
    record->SetName(layer->GetName());
    record->SetVisible(layer->fVisible > 0);
    // The record holds opacity in one byte, so the value is limited first; 300 would otherwise
    // wrap to 44.
    record->fOpacity = uint8_t(std::clamp(layer->fOpacity, 0, 255));
    record->fBlendKey = PSDLayerRec::QVBlendToPSBlend(layer->fBlend);
    record->SetLayer(layer);
    record->fCompression = fCompression;
    record->fJpegQuality = fJpegQuality;
    record->fLoad8As16 = widened;
    record->fQVPhoto = fQVPhoto;
    record->fToneCurve = fScaledProxyMarker == 1;
    CFArrayRef channels = layer->GetChannels();
    int16_t colour = 0;
    for (CFIndex i = 0, n = CFArrayGetCount(channels); i < n; ++i) {
      auto* channel = static_cast<const CImageChannel*>(CFArrayGetValueAtIndex(channels, i));
      // The mask is added below from GetLayerMask, with its own rectangle and flags. Letting it
      // through here as well would give the record two mask entries.
      if (channel->fType == kChannelLayerMask || channel->fPSType == kPSTypeMask) continue;  // masks below
      QVRef<PSDChannelRec> entry(new PSDChannelRec());
      entry->fVersion = fVersion;
      // The position in the layer's channel array is also the plane read from the layer image.
      // Skipped mask channels still count, so the plane can differ from the channel id.
      entry->fPlane = int32_t(i);
      entry->SetChannelIDFromPSDType(channel->fPSType);
      // Colour channels are numbered in their order: the type table gives grey (type 7) the
      // id of CMYK's black and all three Lab channels id 0.
      if (channel->fType == kChannelColor) entry->fID = colour++;
      // AddChannel counts transparency and mask entries by id, so the id has to be final before
      // this call.
      record->AddChannel(entry.get());
    }
    if (CImageMask* mask = layer->GetLayerMask()) {
      QVRef<PSDChannelRec> entry(new PSDChannelRec());
      entry->fVersion = fVersion;
      entry->fID = kPSDChannelUserMask;
      // Plane 0 refers to the mask's own image, not to the layer image.
      entry->fPlane = 0;
      record->AddChannel(entry.get());
      record->fMaskRect = mask->GetBounds();
      record->fMaskEnabled = mask->fEnabled;
      record->fMaskInverted = mask->GetInverted();
      record->fMaskRelative = mask->fPositionRelative;
      record->fMaskDefaultColor = mask->fDefaultColor;
    }
    if (int err = record->TakeQVPhotoFields(layer)) return err;
    AddLayer(record.get());
  }
  return 0;
}

// Writes the fixed 26-byte header: signature, version, six reserved bytes, channels, height,
// width, depth and mode. Height comes before width, and the results are ORed, so a nonzero return
// tells that some write failed.
int PSDDoc::WriteHeader(QVStreamRef stream) {
  int err = QVStreamWriteUInt32(stream, PSDKey("8BPS"));
  err |= QVStreamWriteUInt16(stream, uint16_t(fVersion));
  err |= QVStreamWritePad(stream, 6);
  err |= QVStreamWriteUInt16(stream, uint16_t(fChannels));
  err |= QVStreamWriteUInt32(stream, uint32_t(fHeight));
  err |= QVStreamWriteUInt32(stream, uint32_t(fWidth));
  err |= QVStreamWriteUInt16(stream, uint16_t(fDepth));
  err |= QVStreamWriteUInt16(stream, uint16_t(fColorMode));
  return err;
}

int PSDDoc::WriteResources(QVStreamRef stream) {
  CImageDoc* doc = fDoc;
  LengthField section{stream, 4};
  int err = section.Begin();
  if (err) return err;
  {
    // Resolution: 16.16 fixed point densities, per inch unless the unit is centimetres.
    PSDResourceBlock block;
    if ((err = block.Begin(stream, kRsrcIDResolution))) return err;
    // The stored number is per inch for either unit, so a density per centimetre is multiplied by
    // 2.54. A density of 72 per inch is stored as 72 * 65536 = 4718592.
    const double scale = fDensityUnit == 2 ? 2.54 : 1.0;
    err |= QVStreamWriteInt32(stream, int32_t(std::trunc(fDensityX * scale * 65536.0)));
    err |= QVStreamWriteUInt16(stream, uint16_t(fDensityUnit));
    err |= QVStreamWriteUInt16(stream, uint16_t(fWidthUnit));
    err |= QVStreamWriteInt32(stream, int32_t(std::trunc(fDensityY * scale * 65536.0)));
    err |= QVStreamWriteUInt16(stream, uint16_t(fDensityUnit));
    err |= QVStreamWriteUInt16(stream, uint16_t(fHeightUnit));
    if ((err |= block.End())) return err;
  }
  if (QVColorProfileRef profile = doc->GetColorProfile()) {
    // A profile that is not valid, or that yields no data, is left out and the write goes on.
    CFDataRef icc = QVColorProfileValid(profile) ? QVColorProfileCreateICCData(profile) : nullptr;
    if (icc) {
      err = WritePSDResource(stream, kRsrcIDICCProfile, icc);
      // The data is released before the error check so that the early return does not leak it.
      CFRelease(icc);
      if (err) return err;
    }
  }
  // The thumbnail is an RGB JPEG: grey, CMYK and 32-bit documents go without one rather
  // than failing the whole write.
  if (doc->GetCompositeImage() && doc->GetColorSpaceType() == 2 && doc->GetDepth() != 32 &&
      (err = WriteDocResourceThumbnail(doc, stream)))
    return err;
  {
    // A resource found in the metadata is borrowed, while one built here is owned by the QVRef,
    // which keeps it alive until Save has finished.
    SmartRSRC* smart = doc->GetMetaData() ? ResourcesMetaDataGetSmartRSRC(doc->GetMetaData()) : nullptr;
    QVRef<SmartRSRC> built;
    if (!smart) {
      built = QVRef<SmartRSRC>(DocCreateSmartRSRC(doc));
      smart = built.get();
    }
    if (smart) {
      PSDResourceBlock block;
      if ((err = block.Begin(stream, kRsrcIDSmart)) || (err = smart->Save(stream))) return err;
      if ((err = block.End())) return err;
    }
  }
  if (ImageDocPhotoSettings* settings = doc->GetPhotoSettings()) {
    PSDResourceBlock block;
    if ((err = block.Begin(stream, kRsrcIDPhotoSettings)) || (err = settings->write(stream))) return err;
    if ((err = block.End())) return err;
  }
  if ((err = WriteQVPhotoResources(stream))) return err;
  const int32_t layerCount = doc->GetLayerCount();
  if (layerCount > 0 && doc->GetTargetLayer()) {
    const int32_t index = int32_t(doc->GetIndexOfLayer(doc->GetTargetLayer()));
    PSDResourceBlock block;
    if ((err = block.Begin(stream, kRsrcIDTargetLayerIndex))) return err;
    // Converts the document index to the reversed record order: with five layers, a target at
    // index 1 is record 5 - 1 - 1 = 3.
    err |= QVStreamWriteInt16(stream, int16_t((layerCount - index - 1) % 65536));
    if ((err |= block.End())) return err;
  }
  if (doc->GetMetaData() && (err = WriteDocResourceMetaData(doc, stream, kQVPSDResourceAll, fQVPhoto))) return err;
  return section.End();
}

// Works in passes: all records with zero channel lengths, then all pixel data in the same order,
// then the padding, and last the true lengths. The lengths are not known until WritePixels has
// run, so the passes cannot be merged.
int PSDDoc::WriteLayerInfo(QVStreamRef stream) {
  const CFIndex count = CFArrayGetCount(fLayerRecs);
  // For modes 3 and 4 the mode number equals the number of colour planes, so more channels than
  // that means an alpha channel. Two layers in an RGB document with four channels are written as
  // -2.
  int16_t written = int16_t(count);
  // A first alpha channel of an RGB or CMYK file holds the merged transparency.
  if ((fColorMode == 3 || fColorMode == 4) && fChannels > fColorMode) written = int16_t(-written);
  // Taken before the layer count, so that the evenness test below covers the whole layer info.
  uint64_t start = 0;
  int err = QVStreamGetPos(stream, &start);
  if (err == 0) err = QVStreamWriteInt16(stream, written);
  int32_t channels = 0;
  for (CFIndex i = 0; i < count && err == 0; ++i) {
    auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
    // This sum only sizes the progress stage; WritePixels advances the stage channel by channel.
    channels += int32_t(CFArrayGetCount(record->GetChannels()));
    err = record->Write(stream);
  }
  if (err) return err;
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 3, CFSTR("Layers"), channels);
  for (CFIndex i = 0; i < count && err == 0; ++i)
    err = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)))
              ->WritePixels(stream, fProgress, fThreadCount);
  uint64_t end = 0;
  if (err == 0) err = QVStreamGetPos(stream, &end);
  // Layer info has to occupy an even number of bytes, and the pad byte counts towards the
  // enclosing length.
  if (err == 0 && ((end - start) & 1)) err = QVStreamWritePad(stream, 1);
  // The enclosing length fields are measured from the current position afterwards, so this pass
  // depends on UpdatePSDValue leaving the stream at the end of the data.
  for (CFIndex i = 0; i < count && err == 0; ++i)
    err = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)))
              ->UpdateChannelDataLengths(stream);
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return err;
}

int PSDDoc::WriteLayerBlock(QVStreamRef stream) {
  // A document without layers still gets this section, with length 0. The length field grows with
  // the file version, and so does the one for the layer info.
  LengthField section{stream, GetPSDValueLength(fVersion)};
  int err = section.Begin();
  if (err) return err;
  if (CFArrayGetCount(fLayerRecs) > 0) {
    // At 16 bits the ordinary layer info and the global mask are both written as empty, and the
    // layers go into an Lr16 tagged block behind them. At other depths the layers fill the
    // ordinary layer info, followed by an empty global mask.
    if (fDepth == 16) {
      err = WritePSDValue(stream, fVersion, 0);
      err |= QVStreamWriteUInt32(stream, 0);
      uint64_t lengthPos = 0;
      if (err == 0) err = BeginTagBlockLayer(stream, fVersion, PSDKey("Lr16"), &lengthPos);
      if (err == 0) err = WriteLayerInfo(stream);
      if (err == 0) err = EndTagBlockLayer(stream, fVersion, lengthPos);
    } else {
      LengthField info{stream, GetPSDValueLength(fVersion)};
      err = info.Begin();
      if (err == 0) err = WriteLayerInfo(stream);
      if (err == 0) err = info.End();
      if (err == 0) err = QVStreamWriteUInt32(stream, 0);
    }
    // This belongs inside the section, so it has to come before section.End measures the length.
    if (err == 0 && !fDoc->fSmartPhoto) err = WriteSmartObjectPixels(stream);
  }
  if (err) return err;
  return section.End();
}

// Writes the compression code and the merged image. Raw and RLE go plane by plane, RLE behind a
// table of row byte counts for all planes; requests other than ZIP and RLE, such as JPEG 2000,
// come out as raw.
int PSDDoc::WriteCompositeImagePSD(QVStreamRef stream, int16_t asked) {
  if (!fComposite || fOmitComposite) return 0;
  const bool zip = asked == kPSDCompressionZip || asked == kPSDCompressionZipPrediction;
  // Prediction works on 8- and 16-bit samples only.
  const int16_t compression = zip ? (QVImageGetDepth(fComposite) == 32 ? kPSDCompressionZip : asked)
                              : asked == kPSDCompressionRLE ? kPSDCompressionRLE
                                                            : kPSDCompressionRaw;
  int err = QVStreamWriteInt16(stream, compression);
  const int32_t planes = QVImageGetNumPlanes(fComposite);
  const int32_t height = QVImageGetHeight(fComposite);
  PSDPixelStorage storage((fDoc->GetOptions() & 2) != 0, (fDoc->GetOptions() & 1) != 0);
  if (zip) {
    // All the planes, one after the other, in one compressed stream.
    if (fColorMode == 4) storage.SetComplementPlanes(4);
    return err ? err : storage.WriteChannelPixels(stream, fComposite, compression, fJpegQuality, 0, fVersion, nullptr,
                                                  planes - 1);
  }
  uint64_t countsPos = 0;
  if (err == 0 && compression == kPSDCompressionRLE) {
    QVStreamGetPos(stream, &countsPos);
    // Reserves the table ahead of the pixel data: 3 planes of 100 rows with two-byte counts take
    // 600 bytes. It is filled in once the packed sizes are known.
    err = QVStreamWritePad(stream, uint64_t(planes) * uint64_t(height) * GetPSDRowByteCountLength(fVersion));
  }
  if (fColorMode == 4) storage.SetComplementPlanes(4);
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 4, CFSTR("Composite"), planes);
  std::vector<uint32_t> allCounts;
  for (int32_t plane = 0; plane < planes && err == 0; ++plane) {
    std::vector<uint32_t> counts;
    err = storage.WriteChannelPixels(stream, fComposite, compression, fJpegQuality, plane, fVersion, &counts);
    // The counts are appended in plane order, then row order, which is the order the table needs.
    allCounts.insert(allCounts.end(), counts.begin(), counts.end());
    // A nonzero result from the progress object ends the loop and becomes the result of the write.
    if (err == 0 && fProgress) err = QVProgressDoProgressUpdateStage(fProgress, plane + 1);
  }
  if (err == 0 && compression == kPSDCompressionRLE) {
    uint64_t end = 0;
    QVStreamGetPos(stream, &end);
    err = QVStreamSetPos(stream, countsPos);
    for (uint32_t count : allCounts)
      if (err == 0) err = WritePSDRowByteCount(stream, fVersion, count);
    // Returns behind the pixel data, since the stream was left at the end of the count table.
    if (err == 0) err = QVStreamSetPos(stream, end);
  }
  if (fProgress) QVProgressDoProgressEndStage(fProgress);
  return err;
}

int PSDDoc::WriteDoc(CImageDoc* doc, QVImageFormatType type, QVStreamRef stream) {
  if (!doc || !stream) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  SetDoc(doc);
  int err = PrepareWrite(type);
  if (err) return err;
  // The fields are big-endian, so the order is set before the first of them is written.
  QVStreamSetByteOrder(stream, kQVStreamByteOrderBigEndian);
  // The zero between header and resources is the length of the colour mode data section, which is
  // written empty.
  if ((err = WriteHeader(stream)) || (err = QVStreamWriteUInt32(stream, 0)) || (err = WriteResources(stream)) ||
      (err = WriteLayerBlock(stream)))
    return err;
  return fQVPhoto ? WriteCompositeImageQVPhoto(stream) : WriteCompositeImagePSD(stream, fCompression);
}
