// Scaled proxy documents, the full-size document made back from one, and the sharpening of
// reduced linear layers.
#include <cmath>

#include "DocOps.h"
#include "MetaData.h"
#include "QVLog.h"

namespace {

// What a proxy and its full-size document take from their source, over the given canvas.
void CopyProxyFields(const CImageDoc* from, CImageDoc* to, _QVRect canvas) {
  to->SetImageMode(from->GetImageMode());
  to->SetImageBounds(canvas);
  to->fColBytes = from->fColBytes;
  // Computed from the new canvas, as the source's row length belongs to another width.
  to->fRowBytes = canvas.width * from->fColBytes;
  DocCopyLayoutFields(from, to);
  to->fScaledProxy = true;
}

// A copy of the metadata (with new pixel dimensions when given) and of the profile.
int CopyMetaAndProfile(const CImageDoc* from, CImageDoc* to, const _QVSize* dimensions) {
  MetaData* meta = nullptr;
  int err = from->GetMetaData() ? MetaData::CreateCopy(from->GetMetaData(), &meta) : 0;
  if (err) return err;
  // Set on the copy, so the source's metadata keeps its own dimensions.
  if (meta && dimensions) meta->SetDimensions(*dimensions);
  to->SetMetaData(meta);
  if (meta) meta->Release();
  QVColorProfileRef profile = nullptr;
  if (from->GetColorProfile() && (err = QVColorProfileCreateCopy(from->GetColorProfile(), &profile)) != 0) return err;
  to->SetColorProfile(profile);
  if (profile) QVColorProfileRelease(profile);
  return 0;
}

// The one layer of a source without layers, made from its composite.
int AddCompositeProxyLayer(const CImageDoc* doc, CImageDoc* proxy, float scale, QVImageRef scaled) {
  // Depth and transparency of the temporary layer come from the composite. That layer exists just
  // to run CreateProxyLayer on the already scaled image and is dropped on return.
  _QVImageCreateParams params{};
  QVImageGetCreateParams(doc->GetCompositeImage(), &params);
  CFStringRef name = doc->GetPath() ? CFURLCopyLastPathComponent(doc->GetPath()) : nullptr;
  QVRef<CImageLayer> layer(CImageLayer::CreateWithParams(name ? name : CFSTR("Composite"), 2, params.depth,
                                                         doc->fBounds, params.transparency ? 1 : 0, 0));
  if (name) CFRelease(name);
  CImageLayer* reduced = nullptr;
  // A layer that could not be made is turned into an error here, before anything is called on it.
  int err = layer ? layer->CreateProxyLayer(scale, scaled, &reduced) : kQVResultNotCreated;
  if (err == 0 && !reduced) err = kQVResultNotCreated;
  if (err) return err;
  proxy->AddLayer(reduced, -1, false);
  reduced->Release();
  return 0;
}

int AddProxyLayers(const CImageDoc* doc, CImageDoc* proxy, float scale, QVImageRef scaled) {
  // Without layers and without a composite there is nothing to show: no layer.
  if (CFArrayGetCount(doc->GetLayers()) == 0) return scaled ? AddCompositeProxyLayer(doc, proxy, scale, scaled) : 0;
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* reduced = nullptr;
    // No ready-made image is passed, unlike the composite case, because the scaled composite shows
    // the whole document and not this one layer.
    int err = doc->GetLayerAtIndex(i)->CreateProxyLayer(scale, nullptr, &reduced);
    // Success without a layer is treated as a failure, so AddLayer and Release below never see
    // null.
    if (err == 0 && !reduced) err = kQVResultNotCreated;
    if (err) return err;
    proxy->AddLayer(reduced, -1, false);
    reduced->Release();
  }
  return 0;
}

// Returns the error it logs, so callers can log and leave in one statement.
int LogProxyFailure(int err) {
  QV_LOG_EVENT(err);
  return err;
}

}  // namespace

// Scales the composite once and uses the result both as the proxy's composite and, for a source
// without layers, as the image of its single layer.
int DocCreateProxyDoc(CImageDoc* doc, float scale, CImageDoc** outDoc) {
  *outDoc = nullptr;
  const _QVRect& r = doc->fBounds;
  double s = scale;
  int32_t x = int32_t(std::floor(s * r.x)), y = int32_t(std::floor(s * r.y));
  // Both edges are rounded down and the width is their difference. With scale 0.5, x 11 and width
  // 25, the edges 5.5 and 18 become 5 and 18, so the width is 13; rounding the width alone would
  // give 12.
  _QVRect canvas{x, y, int32_t(std::floor(s * r.x + s * r.width)) - x, int32_t(std::floor(s * r.y + s * r.height)) - y};
  QVRef<CImageDoc> proxy(new CImageDoc);
  QVImageRef scaled = nullptr;
  if (QVImageRef composite = doc->GetCompositeImage()) {
    int err = QVImageCreateScaledImage2(composite, 0, kQVBlitModeAffine, &scaled, scale);
    if (err) return LogProxyFailure(err);
  }
  CopyProxyFields(doc, proxy.get(), canvas);
  // Remembers the unscaled canvas, which DocCreateFullSizeProxyDoc later reads to get back to full
  // size.
  proxy->fOrigRect100 = doc->fBounds;
  proxy->SetCompositeImage(scaled);
  int err = CopyMetaAndProfile(doc, proxy.get(), nullptr);
  if (err == 0) err = AddProxyLayers(doc, proxy.get(), scale, scaled);
  // Done before the error check, so the scaled image is let go on both paths.
  if (scaled) QVImageRelease(scaled);
  if (err) return LogProxyFailure(err);
  *outDoc = proxy.Detach();
  return 0;
}

int DocCreateFullSizeProxyDoc(CImageDoc* doc, CImageDoc** outDoc) {
  *outDoc = nullptr;
  _QVRect orig = doc->fOrigRect100;
  const _QVRect& canvas = doc->fBounds;
  bool same = orig.x == canvas.x && orig.y == canvas.y && orig.width == canvas.width && orig.height == canvas.height;
  // With no usable original rectangle, or one equal to the canvas, there is nothing to enlarge.
  // The source comes back with an added reference, so the caller releases the result the same way
  // in both cases.
  if (orig.width <= 0 || orig.height <= 0 || same) {
    doc->AddRef();
    *outDoc = doc;
    return 0;
  }
  QVRef<CImageDoc> full(new CImageDoc);
  CopyProxyFields(doc, full.get(), orig);
  full->fOrigRect100 = orig;
  // The metadata copy must state the full size, not the proxy's.
  _QVSize dimensions{orig.width, orig.height};
  int err = CopyMetaAndProfile(doc, full.get(), &dimensions);
  for (CFIndex i = 0; err == 0 && i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = nullptr;
    err = doc->GetLayerAtIndex(i)->CreateFullSizeProxyLayer(&layer);
    if (err == 0 && !layer) err = kQVResultNotCreated;
    if (err == 0) {
      full->AddLayer(layer, -1, false);
      layer->Release();
    }
  }
  if (err == 0 && doc->GetCompositeImage()) {
    QVImageRef drawn = nullptr;
    // The composite is drawn up to the original rectangle; layers are enlarged separately by their
    // own method above.
    err = DocCreateDrawnUp(doc->GetCompositeImage(), orig, &drawn);
    full->SetCompositeImage(drawn);
    if (drawn) QVImageRelease(drawn);
  }
  if (err) return LogProxyFailure(err);
  *outDoc = full.Detach();
  return 0;
}

bool DocGetScaledProxyNonRaw(const CImageDoc* doc) {
  CImageLayer* first = doc->GetLayerAtIndex(0);
  // A document without layers answers false, as does one whose first layer carries linear image
  // info.
  return doc->fScaledProxy && first && !first->GetLinearImageInfo();
}

int DocSharpenResizedLinearProxyLayers(CImageDoc* doc, int32_t amount, bool flag) {
  for (CFIndex i = 0; i < CFArrayGetCount(doc->GetLayers()); ++i) {
    CImageLayer* layer = doc->GetLayerAtIndex(i);
    // Touches a layer only if it is a scaled proxy, has linear image info and holds an image;
    // others are passed over.
    if (!layer->fScaledProxy || !layer->GetLinearImageInfo() || !layer->GetImage()) continue;
    QVImageRef sharpened = nullptr;
    int err = QVImageCreateSharpendImage(layer->GetImage(), amount, flag, &sharpened);
    if (err) return LogProxyFailure(err);
    // The sharpened image replaces the old one in the layer, and the local reference is then
    // dropped.
    layer->SetImage(sharpened);
    QVImageRelease(sharpened);
  }
  return 0;
}
