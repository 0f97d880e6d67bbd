// The layered photo document's part of the layered-file reader and writer: its own
// resources, layer blocks, smart-object pixels and JPEG composite. Until that document's
// code takes this file over, plain layered files pass through here untouched: its
// resources and blocks are skipped when read and not written.
#include "PSDDoc.h"
#include "PSDLayerRec.h"
#include "QVCoreTypes.h"

int PSDDoc::ReadQVPhotoResource(uint16_t, QVStreamRef, uint32_t) { return 0; }

int PSDDoc::WriteQVPhotoResources(QVStreamRef) { return 0; }

int PSDDoc::ReadSmartPhotoLayers(QVStreamRef, uint64_t) { return 0; }

int PSDDoc::ReadSmartObjectPixels(QVStreamRef, uint64_t) { return 0; }

int PSDDoc::WriteSmartObjectPixels(QVStreamRef) { return 0; }

int PSDDoc::ReadCompositeImageQVPhoto(QVStreamRef) { return 0; }

int PSDDoc::WriteCompositeImageQVPhoto(QVStreamRef) { return 0; }

int PSDDoc::CreateDecodedCompositeImage(_QVSize, QVProgressRef, QVImageRef* outImage) {
  if (outImage) *outImage = nullptr;
  return kQVResultInvalidRequest;
}

int PSDLayerRec::ReadQVPhotoLayerBlock(QVStreamRef, uint32_t, uint64_t, bool* handled) {
  *handled = false;
  return 0;
}

int PSDLayerRec::WriteQVPhotoLayerBlocks(QVStreamRef) { return 0; }

int PSDLayerRec::ReadSmartItemsPixels(QVStreamRef, uint64_t, QVProgressRef) { return 0; }

int PSDLayerRec::WriteSmartItemsPixels(QVStreamRef, QVProgressRef) { return 0; }

int PSDLayerRec::TakeQVPhotoFields(CImageLayer*) { return 0; }

int PSDLayerRec::ApplyQVPhotoFields(CImageLayer*) { return 0; }
