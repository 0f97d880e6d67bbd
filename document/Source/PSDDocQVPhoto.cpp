// The layered photo document's part of the layered-file reader and writer: its own
// resources, the nested document of a smart photo, its layer blocks, the smart-object pixels
// after the layer information, and the composite (planes, or a JPEG in files of before).
#include <algorithm>
#include <cmath>

#include "CImageDoc.h"
#include "CImageLayer.h"
#include "CImageLayerSmartInfo.h"
#include "CImageLayerSmartItem.h"
#include "CImageMask.h"
#include "ImageResources.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "PSDImage.h"
#include "PSDLayerRec.h"
#include "PSDSupport.h"
#include "PSDTaggedBlock.h"
#include "QVGeometry.h"
#include "QVImageFormat.h"
#include "QVLog.h"
#include "QVPhotoComposite.h"
#include "QVPhotoLayerBlocks.h"
#include "QVPhotoResources.h"
#include "QVUtilsValues.h"

namespace {

constexpr int kLayout = kQVResultGeneric;

void LogFailure(CFStringRef source, int err) {
  if (err && err != kQVResultCancelled) QVLogWithParams(0, source, err, CFSTR("Failed: %d.\n"), err);
}

bool Empty(_QVRect r) { return r.width <= 0 || r.height <= 0; }

// The bytes from the stream's position to its end, 0 when it lies beyond.
uint64_t BytesLeft(QVStreamRef stream) {
  uint64_t pos = 0, length = 0;
  QVStreamGetPos(stream, &pos);
  QVStreamGetLength(stream, &length);
  return pos < length ? length - pos : 0;
}

// A copy of `length` bytes from the stream's position as a big-endian stream of its own, so a
// nested file or a pixel block is read from its block only.
int BlockStream(QVStreamRef stream, uint64_t length, QVStreamRef* outStream) {
  *outStream = nullptr;
  if (length == 0) return kLayout;
  uint64_t pos = 0;
  int err = QVStreamGetPos(stream, &pos);
  if (err == 0) err = QVStreamCreateSubStream(stream, pos, length, outStream);
  if (err) return err;
  QVStreamOpen(*outStream);
  QVStreamSetByteOrder(*outStream, kQVStreamByteOrderBigEndian);
  QVStreamSetReadOnly(*outStream, true);
  return 0;
}

struct StreamHolder {
  QVStreamRef stream = nullptr;
  ~StreamHolder() {
    if (stream) QVStreamRelease(stream);
  }
};

// Reads the nested file of a smart photo (resource 26998 or block "ooSl") into the child
// document, with the outer reader's switches and without its composite.
int ReadNestedDoc(PSDDoc* outer, QVStreamRef stream, uint64_t length) {
  StreamHolder block;
  if (int err = BlockStream(stream, length, &block.stream)) return err;
  QVRef<PSDDoc> nested(new PSDDoc());
  outer->CopyOptions(nested.get());
  nested->SetProgress(outer->GetProgress());
  nested->fAlwaysLoadComposite = false;
  // The child arrives whole: a smart photo nested inside keeps its own child.
  nested->fKeepSmartPhotoChild = true;
  CImageDoc* child = nullptr;
  if (int err = nested->CreateDoc(block.stream, false, &child)) return err;
  outer->MakeDoc()->SetChildDoc(child);
  child->Release();
  return 0;
}

}  // namespace

// ---- resources ----

int PSDDoc::ReadQVPhotoResource(uint16_t id, QVStreamRef data, uint32_t size) {
  CImageDoc* doc = MakeDoc();
  uint16_t flag = 0;
  int err = 0;
  switch (id) {
    case kRsrcIDQVPhoto:
      if ((err = QVPhotoReadResourceFlag(data, size, &flag)) == 0) fQVPhotoMarker = int16_t(flag);
      break;
    case kRsrcIDQVPhotoProxy:
      if ((err = QVPhotoReadResourceFlag(data, size, &flag)) == 0) fScaledProxyMarker = int16_t(flag);
      break;
    case kRsrcIDSmartPhoto:
      if ((err = QVPhotoReadResourceFlag(data, size, &flag)) == 0) doc->fSmartPhoto = flag != 0;
      break;
    case kRsrcIDZarvoOrigRect100: {
      _QVRect rect{};
      if ((err = QVPhotoReadResourceOrigRect(data, size, &rect)) == 0) doc->fOrigRect100 = rect;
      break;
    }
    case kRsrcIDQVCameraOrientation: {
      uint32_t orientation = 0;
      if ((err = QVPhotoReadResourceOrientation(data, size, &orientation)) == 0) {
        fCameraOrientation = int32_t(orientation);
        // A value outside the EXIF orientations is kept here but not given to the metadata.
        if (doc->GetMetaData() && orientation >= 1 && orientation <= 8)
          doc->GetMetaData()->SetCameraOrientation(QVMetaDataOrientation(orientation));
      }
      break;
    }
    case kRsrcIDSmartPhotoDoc:
      err = ReadNestedDoc(this, data, size);
      break;
    default:
      break;
  }
  LogFailure(CFSTR("ImageFormatQVPhoto"), err);
  return err;
}

int PSDDoc::WriteQVPhotoResources(QVStreamRef stream) {
  CImageDoc* doc = fDoc;
  int err = 0;
  if (fQVPhoto) {
    err = QVPhotoWriteResourceFlag(stream, kRsrcIDQVPhoto, 1);
    if (err == 0) err = QVPhotoWriteResourceFlag(stream, kRsrcIDQVPhotoProxy, fScaledProxyMarker == 1 ? 1 : 0);
  }
  if (err == 0 && doc->fSmartPhoto) {
    err = QVPhotoWriteResourceFlag(stream, kRsrcIDSmartPhoto, 1);
    if (CImageDoc* child = doc->GetChildDoc(); child && err == 0) {
      // The child as a complete file of its own, without composite, in the outer file's layout.
      QVRef<PSDDoc> nested(new PSDDoc());
      CopyOptions(nested.get());
      nested->SetThreadCount(fThreadCount);
      nested->SetProgress(fProgress);
      nested->fOmitComposite = true;
      nested->fQVPhoto = false;
      PSDResourceBlock block;
      err = block.Begin(stream, kRsrcIDSmartPhotoDoc);
      if (err == 0) err = nested->WriteDoc(child, fVersion == 2 ? kQVImageFormatPSB : kQVImageFormatPSD, stream);
      if (err == 0) err = block.End();
    }
  }
  if (err == 0 && fQVPhoto) {
    QVMetaDataOrientation orientation = 0;
    if (doc->GetMetaData() && doc->GetMetaData()->GetCameraOrientation(&orientation) && orientation != 0)
      err = QVPhotoWriteResourceOrientation(stream, uint32_t(orientation));
    if (err == 0 && !Empty(doc->fOrigRect100)) err = QVPhotoWriteResourceOrigRect(stream, doc->fOrigRect100);
  }
  LogFailure(CFSTR("ImageFormatQVPhoto"), err);
  return err;
}

// ---- blocks after the layer information ----

int PSDDoc::ReadSmartPhotoLayers(QVStreamRef stream, uint64_t length) {
  int err = ReadNestedDoc(this, stream, length);
  LogFailure(CFSTR("ImageFormatQVPhoto"), err);
  return err;
}

int PSDDoc::ReadSmartObjectPixels(QVStreamRef stream, uint64_t length) {
  StreamHolder block;
  int err = BlockStream(stream, length, &block.stream);
  CFStringRef identifier = nullptr;
  if (err == 0 && (err = ReadUnicodeStringCopy(block.stream, true, &identifier)) != 1003 && err)
    err = kQVResultInconsistent;
  if (err == 0) {
    // Pixels of a record that is not in this file are passed over.
    if (PSDLayerRec* record = GetLayerWithUniqueID(identifier))
      err = record->ReadSmartItemsPixels(block.stream, BytesLeft(block.stream), fProgress);
    CFRelease(identifier);
  }
  LogFailure(CFSTR("PSDLayerRec"), err);
  return err;
}

int PSDDoc::WriteSmartObjectPixels(QVStreamRef stream) {
  int err = 0;
  for (CFIndex i = 0, n = CFArrayGetCount(fLayerRecs); i < n && err == 0; ++i) {
    auto* record = static_cast<PSDLayerRec*>(const_cast<void*>(CFArrayGetValueAtIndex(fLayerRecs, i)));
    if (!record->GetUniqueID() || !record->GetLayer() || !record->GetLayer()->GetSmartImage()) continue;
    PSDTagBlock block(stream, kTagZarvoSmartObjectPixels);
    err = block.Begin(true);
    if (err == 0) err = WriteUnicodeString(stream, record->GetUniqueID());
    if (err == 0) err = record->WriteSmartItemsPixels(stream, fProgress);
    int endErr = block.End();
    if (err == 0) err = endErr;
  }
  LogFailure(CFSTR("PSDLayerRec"), err);
  return err;
}

// ---- composite ----

// Whether the image data section at the stream's position holds the earlier form: a length (a
// PSD value) and exactly that many bytes of a JPEG file to the stream's end, or a zero length
// alone. The planes of the layered-file form start with a compression from 0 to 3, which as the
// first bytes of such a length would make it run far past the stream or leave no JPEG marker.
bool PSDDoc::CompositeIsJPEGForm(QVStreamRef stream) {
  uint64_t start = 0;
  if (QVStreamGetPos(stream, &start) != 0) return false;
  const uint64_t left = BytesLeft(stream);
  const uint64_t lengthBytes = fVersion == 2 ? 8 : 4;
  uint64_t length = 0;
  uint8_t marker[2] = {0, 0};
  uint64_t got = 0;
  bool jpeg = false;
  if (left >= lengthBytes && ReadPSDValue(stream, fVersion, &length) == 0) {
    if (length == 0)
      jpeg = left == lengthBytes;
    else if (length == left - lengthBytes && length >= 2 && QVStreamRead(stream, marker, 2, &got) == 0 && got == 2)
      jpeg = marker[0] == 0xFF && marker[1] == 0xD8;
  }
  QVStreamSetPos(stream, start);
  return jpeg;
}

int PSDDoc::ReadCompositeImageQVPhoto(QVStreamRef stream) {
  // Files written since the composite became planes are read as any layered file's.
  if (!CompositeIsJPEGForm(stream)) return ReadCompositeImagePSD(stream);
  uint64_t length = 0;
  int err = ReadPSDValue(stream, fVersion, &length);
  if (err) return err;
  if (length > BytesLeft(stream)) return kLayout;
  if (length == 0) return 0;
  CFMutableDataRef jpeg = nullptr;
  if ((err = QVStreamReadDataCopy(stream, length, &jpeg))) return err;
  if (!fDecodeCompositeJPEG) {
    SetCompositeData(jpeg);
    CFRelease(jpeg);
    return 0;
  }
  QVImageRef image = nullptr;
  err = QVImageFormatCreateImageFromData(jpeg, kQVImageFormatJPEG, &image);
  CFRelease(jpeg);
  if (err == 0) {
    MakeDoc()->SetCompositeImage(image);
    QVImageRelease(image);
  }
  LogFailure(CFSTR("ImageFormatQVPhoto"), err);
  return err;
}

int PSDDoc::WriteCompositeImageQVPhoto(QVStreamRef stream) {
  // Without a composite the section is an empty length, as before.
  if (!fComposite || fOmitComposite) return WritePSDValue(stream, fVersion, 0);
  // The composite in the planes every reader of layered files knows, in one compressed stream.
  const int err = WriteCompositeImagePSD(stream, kPSDCompressionZipPrediction);
  LogFailure(CFSTR("ImageFormatQVPhoto"), err);
  return err;
}

int PSDDoc::CreateDecodedCompositeImage(_QVSize size, QVProgressRef progress, QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  if (!outImage) return kQVResultInvalidRequest;
  if (fCompositeData) return QVImageFormatCreateImageFromJPEGData(fCompositeData, size, progress, outImage);
  // A composite read as planes: a copy fitted into the size asked, never larger than itself.
  QVImageRef composite = fDoc ? fDoc->GetCompositeImage() : nullptr;
  if (!composite) return kQVResultInvalidRequest;
  const _QVRect bounds = QVImageGetBounds(composite);
  float scale = 1.0f;
  if (size.width || size.height) scale = std::min(1.0f, QVRectCalcScaleFactor(bounds, {0, 0, size.width, size.height}));
  return QVPhotoCreateScaledImage(composite, fThreadCount, kQVBlitModeBilinear2, outImage, scale);
}

// ---- the blocks of a layer record ----

int PSDLayerRec::ReadQVPhotoLayerBlock(QVStreamRef stream, uint32_t key, uint64_t length, bool* handled) {
  *handled = true;
  int err = 0;
  switch (key) {
    case kTagZarvoSmartObject: {
      CFStringRef identifier = nullptr;
      CFArrayRef items = nullptr;
      if ((err = QVPhotoReadSmartObject(stream, length, &identifier, &items)) == 0) {
        SetUniqueID(identifier);
        SetSmartItems(items);
        CFRelease(identifier);
        CFRelease(items);
      }
      break;
    }
    case kTagZarvoLinearImageInfo: {
      QVLinearImageInfoRef info = nullptr;
      if ((err = QVPhotoReadLinearInfo(stream, length, &info)) == 0) {
        SetLinearImageInfo(info);
        QVLinearImageInfoRelease(info);
      }
      break;
    }
    case kTagZarvoCFAImageInfo: {
      QVCFAImageInfoRef info = nullptr;
      if ((err = QVPhotoReadCFAInfo(stream, length, &info)) == 0) {
        SetCFAImageInfo(info);
        QVCFAImageInfoRelease(info);
      }
      break;
    }
    case kTagZarvoOrigRect100:
      err = QVPhotoReadRect(stream, length, &origRect100());
      break;
    case kTagZarvoOrigRect100Mask:
      err = QVPhotoReadRect(stream, length, &origRect100Mask());
      break;
    case kTagToneCurve:
      err = QVPhotoReadToneCurve(stream, length, &fToneCurve);
      break;
    case kTagZarvoColorFill:
      if ((err = QVPhotoReadFillColor(stream, length, fFillColor)) == 0) fContent = 1;
      break;
    default:
      *handled = false;
      break;
  }
  LogFailure(CFSTR("PSDLayerRec"), err);
  return err;
}

int PSDLayerRec::WriteQVPhotoLayerBlocks(QVStreamRef stream) {
  int err = 0;
  if (fSmartItems && CFArrayGetCount(fSmartItems) > 0) {
    for (CFIndex i = 0, n = CFArrayGetCount(fSmartItems); i < n; ++i)
      if (!static_cast<const CImageLayerSmartItem*>(CFArrayGetValueAtIndex(fSmartItems, i))->GetData())
        return kQVResultBadParam;  // an item without settings cannot be written
    CFStringRef identifier = QVUtilsCreateUniqueIDString();
    SetUniqueID(identifier);
    if (identifier) CFRelease(identifier);
    err = QVPhotoWriteSmartObject(stream, fUniqueID, fSmartItems);
  }
  if (err == 0 && fLinearInfo) {
    err = QVPhotoWriteLinearInfo(stream, fLinearInfo);
    if (err == 0 && fQVPhoto && fToneCurve) err = QVPhotoWriteToneCurve(stream);
  }
  if (err == 0 && fCFAInfo) err = QVPhotoWriteCFAInfo(stream, fCFAInfo);
  if (err == 0 && fQVPhoto && !Empty(fOrigRect100)) err = QVPhotoWriteRect(stream, kTagZarvoOrigRect100, fOrigRect100);
  if (err == 0 && fQVPhoto && HasUserMask() && !Empty(fOrigRect100Mask))
    err = QVPhotoWriteRect(stream, kTagZarvoOrigRect100Mask, fOrigRect100Mask);
  if (err == 0 && fContent == 1) err = QVPhotoWriteFillColor(stream, fFillColor);
  return err;
}

int PSDLayerRec::ReadSmartItemsPixels(QVStreamRef stream, uint64_t length, QVProgressRef progress) {
  QVImageRef model = fLayer ? fLayer->GetImage() : nullptr;
  if (!model) return 0;
  uint64_t start = 0;
  if (int err = QVStreamGetPos(stream, &start)) return err;
  PSDImage form;
  form.Init(stream, 0, fJpegQuality, fVersion, fLoad8As16, progress);
  QVImageRef image = nullptr;
  int err = form.Read(QVImageGetBounds(model), QVImageGetDepth(model), QVImageGetNumPlanes(model),
                      QVImageGetColorSpaceType(model), start + length, &image);
  if (err == kQVResultUnsupported) return 0;  // a form without plane lengths: passed over
  if (err) return err == kQVResultCancelled ? err : kQVResultInconsistent;
  QVRef<CImageLayerSmartInfo> info(new CImageLayerSmartInfo());
  info->fState = 1;
  info->setImage(image);
  QVImageRelease(image);
  if (fSmartItems) info->addItems(fSmartItems);
  fLayer->SetSmartInfo(info.get());
  return 0;
}

int PSDLayerRec::WriteSmartItemsPixels(QVStreamRef stream, QVProgressRef progress) {
  QVImageRef image = fLayer ? fLayer->GetSmartImage() : nullptr;
  if (!image) return 0;
  // JPEG forms store one encoded image per plane without lengths, which cannot be read back:
  // proxy layers keep their smart pixels losslessly.
  int16_t compression = fCompression;
  if (compression == kPSDCompressionJPEG || compression == kPSDCompressionJPEG2000)
    compression = QVImageGetDepth(image) == 16 ? kPSDCompressionZipPrediction : kPSDCompressionRLE;
  PSDImage form;
  form.Init(stream, compression, fJpegQuality, fVersion, fLoad8As16, progress);
  return form.Write(image);
}

// ---- fields between a record and its document layer ----

int PSDLayerRec::TakeQVPhotoFields(CImageLayer* layer) {
  SetLinearImageInfo(layer->GetLinearImageInfo());
  SetCFAImageInfo(layer->GetCFAImageInfo());
  fOrigRect100 = layer->GetOrigRect100();
  if (CImageMask* mask = layer->GetLayerMask()) fOrigRect100Mask = mask->GetOrigRect100();
  fContent = layer->fContent;
  for (int i = 0; i < 4; ++i) fFillColor[i] = int32_t(std::lround(layer->fFillColor[i]));
  SetSmartItems(layer->fSmart != 0 ? layer->GetSmartItems() : nullptr);
  return 0;
}

int PSDLayerRec::ApplyQVPhotoFields(CImageLayer* layer) {
  layer->SetLinearImageInfo(fLinearInfo);
  layer->SetCFAImageInfo(fCFAInfo);
  if (!Empty(fOrigRect100)) layer->SetOrigRect100(fOrigRect100);
  if (CImageMask* mask = layer->GetLayerMask(); mask && !Empty(fOrigRect100Mask))
    mask->SetOrigRect100(fOrigRect100Mask);
  if (fContent == 1) {
    layer->fContent = 1;
    for (int i = 0; i < 4; ++i) layer->fFillColor[i] = float(fFillColor[i]);
  }
  // The layer is smart as soon as its record names smart items; its pixels follow in "ooSp".
  if (fSmartItems && CFArrayGetCount(fSmartItems) > 0) {
    QVRef<CImageLayerSmartInfo> info(new CImageLayerSmartInfo());
    info->fState = 1;
    info->addItems(fSmartItems);
    layer->SetSmartInfo(info.get());
  }
  return 0;
}
