// Layered photo documents: the reader's switches chosen by the wanted kinds (thumbnail resource,
// undecoded composite for a custom size, whole composite for full size), then the document
// turned upright once and its orientation and size recorded.
#include "CImagePreviewExtractorQVPhoto.h"

#include "CImageDoc.h"
#include "CImageLayer.h"
#include "DocHandles.h"
#include "MakerExtractorSupport.h"
#include "MetaData.h"
#include "PSDDoc.h"
#include "QVDoc.h"
#include "QVLog.h"

namespace {

// Settles the reader's flags, has it build one document, takes a preview out of that document,
// then fixes its metadata and rotation. The flags must be final before CreateDoc runs, and the
// same request tests are asked again afterwards to pick the preview. fIntermediateStored and
// fFullSizeStored record which preview the document received. A failure before the document exists
// leaves outDoc null, while a later one goes through finish.
const PreviewExtractorRegistration kQVPhotoRegistered("qvphoto", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorQVPhoto();
});

}  // namespace

CImagePreviewExtractorQVPhoto::CImagePreviewExtractorQVPhoto() { setLogPrefix("Layered photo extractor: "); }

int CImagePreviewExtractorQVPhoto::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<PSDDoc> reader(new PSDDoc());
  reader->fQVPhoto = true;
  reader->fAddTransparency = true;
  reader->fAlwaysLoadComposite = false;
  reader->fLoadLayers = true;
  reader->fReadThumbnail = false;
  reader->SetThreadCount(1);
  reader->fSkipLayerPixels = true;
  reader->SetProgress(fProgress);
  int32_t optionsOrientation = 0;
  bool metaDataOnly = false;
  if (fOptions) {
    optionsOrientation = fOptions->fOrientation;
    metaDataOnly = fOptions->fMetaDataOnly != 0 || extractMetaDataOnly();
  }
  _QVSize requested{0, 0};
  const bool sized = getCustomSize() && getRequestedSize(&requested);
  const bool thumbnails = fOptions && (fOptions->fPreviewTypes & (kQVPreviewAny | kQVPreviewThumbnail));
  // Branch order is precedence: metadata only, then thumbnail, then custom size, then full size. A
  // request for both a thumbnail and full size therefore takes the thumbnail branch, and the
  // composite step after the read is skipped for it.
  if (metaDataOnly) {
    reader->fAlwaysLoadComposite = false;
    reader->fLoadLayers = false;
    reader->fReadThumbnail = true;
  } else if (thumbnails) {
    reader->fReadThumbnail = true;
  } else if (sized) {
    // The composite's JPEG is kept undecoded and decoded once at the requested size.
    reader->fAlwaysLoadComposite = true;
    reader->fDecodeCompositeJPEG = false;
  } else if (getFullSize()) {
    reader->fAlwaysLoadComposite = true;
  }
  CImageDoc* read = nullptr;
  if (int err = reader->CreateDoc(fStream, false, &read)) return makernote::LoggedFailure(err);
  QVRef<CImageDoc> doc(read);
  // The caller of the extraction owns the document from here on, also on failure.
  auto finish = [&](int code) {
    *outDoc = doc.Detach();
    return code;
  };
  if (!thumbnails && !metaDataOnly) {
    if (sized) {
      QVImageRef composite = nullptr;
      if (int err = reader->CreateDecodedCompositeImage(requested, fProgress, &composite))
        return finish(makernote::LoggedFailure(err));
      doc->SetIntermediatePreview(composite);
      fIntermediateStored = composite != nullptr;
      // The document has been given the image by now, so the reference received from the reader is
      // given up here.
      if (composite) QVImageRelease(composite);
    } else if (getFullSize()) {
      QVImageRef full = doc->GetCompositeImage();
      // Falls back to the image of layer 0 when there is no composite; neither image is released
      // here, unlike the decoded composite above.
      if (!full && doc->GetLayerCount() > 0 && doc->GetLayerAtIndex(0)) full = doc->GetLayerAtIndex(0)->GetImage();
      if (full) {
        doc->SetFullSizePreview(full);
        fFullSizeStored = true;
      }
    }
  }
  MetaData* metaData = doc->GetMetaData();
  if (!metaData) return finish(0);
  if (int err = metaData->Reconcile()) return finish(err);
  const int32_t camera = reader->GetCameraOrientation();
  metaData->SetCameraOrientation(camera);
  QVMetaDataOrientation stored = 0;
  int32_t orientation = optionsOrientation;
  if (orientation == 0 && metaData->GetOrientation(&stored)) orientation = stored;
  // The requested orientation wins, then the stored one, then the camera's, then 1. With 0
  // requested, 0 stored and 6 from the camera, 6 is applied.
  const int32_t applied = orientation != 0 ? orientation : camera != 0 ? camera : 1;
  if (int err = QVDocRotate2(Ref(doc.get()), applied)) return finish(makernote::LoggedFailure(err));
  metaData->SetOrientation(applied);
  // Width and height are read after the rotation, so they are those of the turned document.
  metaData->SetDimensions(_QVSize{doc->GetWidth(), doc->GetHeight()});
  return finish(0);
}
