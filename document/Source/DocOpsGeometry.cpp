// Crop, resize, enlargement by whole factors, turns and mirrors of a whole document.
#include <utility>

#include "DocOps.h"
#include "QVLog.h"

namespace {

// The layer's rectangle (and its channels') without touching its masks.
int SetGroupRect(CChannelGroup* group, _QVRect rect) { return group->CChannelGroup::AdjustBounds(rect); }

// Each picture of the document replaced by a transformed copy; a failure other than 1007
// is logged.
template <class Transform>
int TransformPictures(CImageDoc* doc, Transform&& transform) {
  // Pairs a getter with its setter, so one loop can serve composite, full-size preview,
  // intermediate preview and thumbnail.
  struct Slot {
    QVImageRef (CImageDoc::*get)() const;
    void (CImageDoc::*set)(QVImageRef);
  } slots[] = {{&CImageDoc::GetCompositeImage, &CImageDoc::SetCompositeImage},
               {&CImageDoc::GetFullSizePreview, &CImageDoc::SetFullSizePreview},
               {&CImageDoc::GetIntermediatePreview, &CImageDoc::SetIntermediatePreview},
               {&CImageDoc::GetThumbnail, &CImageDoc::SetThumbnail}};
  for (const Slot& slot : slots) {
    QVImageRef image = (doc->*slot.get)();
    // A picture the document lacks is skipped and does not count as an error.
    if (!image) continue;
    QVImageRef changed = nullptr;
    int err = transform(image, &changed);
    if (err) {
      QV_LOG_EVENT(err);
      return err;
    }
    (doc->*slot.set)(changed);
    QVImageRelease(changed);
  }
  return 0;
}

// A layer mirrored left to right within a canvas of the given width.
int FlipLayer(CImageLayer* layer, int32_t canvasWidth) {
  int err = layer->MakeMutable();
  if (err) return err;
  // Fetched after MakeMutable, so the pointer is the one the layer holds from then on.
  if (QVImageRef image = layer->GetImage()) {
    QVImageRef flipped = nullptr;
    if ((err = QVImageFlipHorizontal(image, kQVImageDataSourceUnset, &flipped)) != 0) return err;
    layer->SetImage(flipped);
    QVImageRelease(flipped);
  }
  _QVRect r = layer->GetBounds();
  // The gap on the right becomes the gap on the left: on a canvas 1000 wide, a layer at x 100 with
  // width 300 moves to 1000 - 100 - 300 = 600.
  r.x = canvasWidth - r.x - r.width;
  if ((err = SetGroupRect(layer, r)) != 0) return err;
  layer->SetOrigRect100(r);
  return 0;
}

// Mirrors the layers first, then the document's pictures. After a quarter turn it must run once
// DocRotate has stored the new canvas, because the layers are mirrored within the document's
// current width.
int FlipDoc(CImageDoc* doc) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i)
    if (int err = FlipLayer(doc->GetLayerAtIndex(i), doc->GetWidth()); err) return err;
  return TransformPictures(doc, [](QVImageRef image, QVImageRef* out) {
    return QVImageFlipHorizontal(image, kQVImageDataSourceUnset, out);
  });
}

}  // namespace

int DocCrop(CImageDoc* doc, _QVRect rect) {
  // Takes the size of the rectangle alone; the canvas keeps its x and y.
  doc->fBounds.width = rect.width;
  doc->fBounds.height = rect.height;
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    int err = layer->MakeMutable();
    QVImageRef cropped = nullptr;
    if (err == 0 && layer->GetImage()) err = QVImageCreateCrop(layer->GetImage(), rect, &cropped);
    if (err) return err;
    // A layer without an image keeps its rectangle.
    if (!cropped) continue;
    layer->SetImage(cropped);
    QVImageRelease(cropped);
    if ((err = SetGroupRect(layer, QVImageGetBounds(cropped))) != 0) return err;
  }
  return 0;
}

int DocResize(CImageDoc* doc, _QVRect rect, int32_t mode) {
  doc->fBounds.width = rect.width;
  doc->fBounds.height = rect.height;
  // Row bytes follow the new width: 800 pixels at 4 bytes give 3200.
  doc->fRowBytes = rect.width * doc->fColBytes;
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    int err = layer->MakeMutable();
    QVImageRef image = layer->GetImage();
    // Each image is fitted to the whole canvas, not scaled in proportion to its old place, and the
    // layer's rectangle is then read back from the image.
    if (err == 0 && image) err = QVImageResize(image, doc->fBounds, mode);
    CImageMask* mask = layer->GetLayerMask();
    if (err == 0 && mask && mask->GetImage()) err = QVImageResize(mask->GetImage(), doc->fBounds, mode);
    if (err == 0 && image) err = SetGroupRect(layer, QVImageGetBounds(image));
    if (err) return err;
  }
  return 0;
}

int DocResizeImage(CImageDoc* doc, _QVSize size, double density) {
  _QVRect old = doc->fBounds;
  doc->fDensityX = doc->fDensityY = density;
  doc->fBounds = {0, 0, size.width, size.height};
  // Integer division gives whole factors: 400 to 1200 is 3, so a layer at x 10 with width 50 goes
  // to x 30 and width 150. An empty old canvas gives 0 instead of dividing by zero.
  int32_t fx = old.width > 0 ? size.width / old.width : 0;
  int32_t fy = old.height > 0 ? size.height / old.height : 0;
  auto scaled = [&](_QVRect r) { return _QVRect{r.x * fx, r.y * fy, r.width * fx, r.height * fy}; };
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    int err = layer->MakeMutable();
    if (err) return err;
    CImageMask* mask = layer->GetLayerMask();
    QVImageRef imageCopy = nullptr, maskCopy = nullptr;
    // The old pixels are saved before AdjustBounds changes the layer, and are drawn from these
    // copies into the new rectangle afterwards.
    if (layer->GetImage()) err = QVImageCreateCopy(layer->GetImage(), &imageCopy);
    if (err == 0 && mask && mask->GetImage()) err = QVImageCreateCopy(mask->GetImage(), &maskCopy);
    // Read before the layer is adjusted, since that call may move the mask too and the factors
    // would then apply twice.
    _QVRect maskRect = mask ? mask->GetBounds() : _QVRect{};
    if (err == 0) err = layer->AdjustBounds(scaled(layer->GetBounds()));
    if (err == 0 && mask) err = mask->AdjustBounds(scaled(maskRect));
    if (err == 0 && imageCopy)
      err = QVImageBlit(imageCopy, QVImageGetBounds(imageCopy), layer->GetImage(), QVImageGetBounds(layer->GetImage()),
                        kQVBlitModeBilinear2);
    if (err == 0 && maskCopy)
      err = QVImageBlit(maskCopy, QVImageGetBounds(maskCopy), mask->GetImage(), QVImageGetBounds(mask->GetImage()),
                        kQVBlitModeBilinear2);
    // Released before the error is looked at, so a failed step does not leak the copies.
    if (imageCopy) QVImageRelease(imageCopy);
    if (maskCopy) QVImageRelease(maskCopy);
    if (err) return err;
  }
  return 0;
}

int DocRotate(CImageDoc* doc, int32_t direction) {
  // Any other direction is a successful no-op, which DocRotateOrientation relies on when it passes
  // 1.
  if (direction != 2 && direction != 3 && direction != 4) return 0;
  _QVRect canvas = doc->fBounds;
  _QVRect turned = canvas;
  // Quarter turns swap the sides, 600 by 400 becoming 400 by 600; a half turn keeps them.
  if (direction != 4) std::swap(turned.width, turned.height);
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i)
    if (int err = doc->GetLayerAtIndex(i)->Rotate(canvas, direction); err) return err;
  int err = TransformPictures(
      doc, [&](QVImageRef image, QVImageRef* out) { return QVImageCreateRotatedImage(image, direction, out); });
  if (err) return err;
  // Stored last, because the layers are turned relative to the old canvas.
  doc->fBounds = turned;
  doc->fOrigRect100 = turned;
  return 0;
}

int DocRotateOrientation(CImageDoc* doc, int32_t orientation) {
  struct Turn {
    int32_t direction;
    bool flip;
  };
  // Indexed by orientation. For 7 the entry is direction 3 with a flip, so the document turns
  // first and is mirrored afterwards; 0 and 1 change nothing.
  static constexpr Turn kTurns[9] = {{1, false}, {1, false}, {1, true}, {4, false}, {4, true},
                                     {2, true},  {2, false}, {3, true}, {3, false}};
  Turn turn = orientation >= 0 && orientation <= 8 ? kTurns[orientation] : Turn{1, false};
  int err = DocRotate(doc, turn.direction);
  if (err == 0 && turn.flip) err = FlipDoc(doc);
  return err;
}
