// Layered files through the format framework: reading with the options' switches, the sidecar
// after a read, and saving with the metadata brought in line first.
#include "CImageFormatPSD.h"

#include "CImageDoc.h"
#include "ImageFormatFactory.h"
#include "PSDDoc.h"
#include "QVLog.h"

// Connects the format framework to PSDDoc, which does the actual reading and writing on the held
// stream. A read sets the switches on a new PSDDoc before it parses, then adds the sidecar when
// there is a file path. A save updates the metadata first and then writes, so a stream must be
// open before either.
QV_REGISTER_IMAGE_FORMAT(Photoshop, CImageFormatPSD);

CImageFormatPSD::CImageFormatPSD() { fType = kQVImageFormatPSD; }

CImageFormatPSD::~CImageFormatPSD() = default;

int CImageFormatPSD::Open(QVStreamRef stream) { return HoldStream(stream); }

int CImageFormatPSD::Open(CFURLRef url, CFStringRef mode) { return OpenFileStream(url, mode); }

int CImageFormatPSD::Close() { return CloseOwnedStream(); }

void CImageFormatPSD::ApplyReadOptions(PSDDoc* reader, CImageFormatOptions* options, QVProgressRef progress) {
  reader->SetProgress(progress);
  reader->SetOptions(options);
  reader->SetThreadCount(options ? options->fThreadCount : 1);
  // Without options the reader keeps its own defaults, apart from a single thread.
  if (!options) return;
  reader->fKeepSmartPhotoChild = options->fLoadCompleteSmartPhoto;
  if (options->fCompositeOnly) {
    reader->fAlwaysLoadComposite = true;
    reader->fLoadLayers = false;
  }
  // The preview bits come after fCompositeOnly and override its switches. Bit 0x100 wins over 0x8:
  // a value of 0x108 loads layers without pixels and reads no thumbnail.
  if (options->fPreviewTypes & 0x100) {
    reader->fLoadLayers = true;
    reader->fAlwaysLoadComposite = false;
    reader->fReadThumbnail = false;
    reader->fReadMetaData = true;
    reader->fSkipAllPixels = true;
  } else if (options->fPreviewTypes & 0x8) {
    reader->fLoadLayers = false;
    reader->fAlwaysLoadComposite = false;
    reader->fReadThumbnail = true;
    reader->fReadMetaData = true;
    reader->fSkipAllPixels = true;
  }
}

int CImageFormatPSD::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return kQVResultBadParam;
  *outDoc = nullptr;
  if (!fStream) return kQVResultInvalidRequest;
  QVRef<PSDDoc> reader(new PSDDoc());
  ApplyReadOptions(reader.get(), fOptions, fProgress);
  CImageDoc* doc = nullptr;
  int err = reader->CreateDoc(fStream, true, &doc);
  if (err) return err;
  if (fFilePath) {
    // Both results are ignored, so a sidecar that cannot be read does not cost the caller the
    // document.
    ReadSidecarFile(fFilePath, doc);
    ReconcileMetaData(doc);
  }
  *outDoc = doc;
  return 0;
}

int CImageFormatPSD::SaveDoc(CImageDoc* doc) {
  if (!doc) return kQVResultBadParam;
  if (!fStream) return kQVResultInvalidRequest;
  QVRef<PSDDoc> writer(new PSDDoc());
  writer->SetProgress(fProgress);
  if (fOptions) writer->SetThreadCount(fOptions->fThreadCount);
  // Must precede WriteDoc so that the file gets the updated values; the orientation is reset to 1
  // in the caller's document too.
  int err = SyncMetaDataForWrite(doc, true);
  if (err) return err;
  // Any type other than PSB is written as PSD.
  err = writer->WriteDoc(doc, fType == kQVImageFormatPSB ? kQVImageFormatPSB : kQVImageFormatPSD, fStream);
  if (err == 0) fWroteMetaData = doc->GetMetaData() != nullptr;
  return err;
}
