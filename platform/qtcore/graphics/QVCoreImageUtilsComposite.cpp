// The compositor of the stack's documents: bands of rows, each layer blended onto the band by
// the effects blend in its mode.
#include "QVCoreImageUtils.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>

#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"

namespace {

// The document is made block by block: a block is a tile of the paged result (512 x 512, the
// paged images' tile side), and a worker makes its rows 64 at a time. Each worker then keeps only
// the tiles of one block of each layer resident, whatever the document's width, so a small image
// budget pages little (full-width bands of a wide document touched every tile of a row of tiles
// for each band).
constexpr int32_t kCompositeBlockSide = 512, kCompositeBandRows = 64;
// The workers together keep at most half the image budget in tiles: each holds a block's tile
// of every visible layer and of the result (as much as a 16-bit RGBA tile at most).
constexpr int64_t kCompositeTileBytes = int64_t{kCompositeBlockSide} * kCompositeBlockSide * 8;
constexpr int64_t kCompositeBudgetShare = 2;

struct CompositeLayer {
  QVImageRef image = nullptr;
  _QVRect bounds{};  // where the layer's image lies in the document
  float opacity = 1.0f;
  uint32_t mode = kQVEffectsBlendNormal;  // a rendered mode
  QVImageRef layerMask = nullptr;         // enabled layer mask, or null
  _QVRect maskBounds{};
  int32_t maskDefault = 255;
  bool maskInverted = false;       // the mask's samples (its default too) are taken as 1 - v
  QVImageRef extraMask = nullptr;  // over the layer's bounds
};

// Reads a rectangle of an image (in the image's own coordinates) as rows of samples of
// bytesPerSample, planes planes; false on a read error.
bool CompositeRead(QVImageRef image, _QVRect rect, std::vector<uint8_t>& out) {
  const size_t size = size_t(rect.width) * size_t(rect.height) * size_t(QVImageGetNumPlanes(image)) *
                      size_t(QVImageGetDepth(image) / 8);
  out.resize(size);  // the read fills every byte
  return QVImageRead(image, rect, 0, -1, out.data(), 0) == 0;
}

uint32_t CompositeSampleMax(int32_t depth) { return depth == 16 ? 65535u : 255u; }

uint32_t CompositeLoad(const uint8_t* p, int32_t depth) {
  if (depth == 16) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  return *p;
}

// Whether every pixel of a read is opaque: its last plane at the full sample value.
bool CompositeAllOpaque(const std::vector<uint8_t>& pixels, int32_t planes, int32_t depth) {
  const size_t bytes = size_t(depth / 8), stride = size_t(planes) * bytes;
  const uint32_t full = CompositeSampleMax(depth);
  for (size_t at = stride - bytes; at < pixels.size(); at += stride)
    if (CompositeLoad(pixels.data() + at, depth) != full) return false;
  return true;
}

// The lowest layer of a band that shows: the topmost normal one that covers the whole band
// opaquely (full opacity, no masks, no transparent pixel) hides every layer beneath it, since an
// opaque pixel blended normally over anything gives exactly its own samples (in another mode it
// mixes with them). 0 when none covers it so.
size_t CompositeFirstShownLayer(const std::vector<CompositeLayer>& layers, const _QVRect& docBounds,
                                const _QVRect& block, int32_t colours, std::vector<uint8_t>& buffer) {
  const _QVRect band = QVRectMake(docBounds.x + block.x, docBounds.y + block.y, block.width, block.height);
  for (size_t i = layers.size(); i-- > 1;) {
    const CompositeLayer& layer = layers[i];
    if (layer.mode != kQVEffectsBlendNormal || layer.opacity < 1.0f || layer.layerMask || layer.extraMask) continue;
    const _QVRect area = QVRectIntersect(layer.bounds, band);
    if (area.width != band.width || area.height != band.height) continue;
    const int32_t planes = QVImageGetNumPlanes(layer.image);
    const bool alpha = QVImageGetTransparency(layer.image) != 0 && planes > colours;
    if (alpha) {
      const _QVRect imageBounds = QVImageGetBounds(layer.image);
      const _QVRect from = QVRectMake(imageBounds.x + (area.x - layer.bounds.x),
                                      imageBounds.y + (area.y - layer.bounds.y), area.width, area.height);
      if (!CompositeRead(layer.image, from, buffer) ||
          !CompositeAllOpaque(buffer, planes, QVImageGetDepth(layer.image)))
        continue;
    }
    return i;
  }
  return 0;
}

// What the masked rows are made from: the layer's read (its planes, whether the last is alpha),
// its layer mask as 16-bit samples (an 8-bit mask's v as v x 257) and extra mask (null: none)
// over the read's area.
struct CompositeRowsIn {
  const uint8_t* source;
  int32_t planes;
  bool alpha;
  const uint16_t* layerMask;
  const uint8_t* extra;
  int32_t extraDepth;
};
// Where they go: the band's RGBA (colours + 1 planes) and one-plane mask of the band's depth,
// the area's corner in the band.
struct CompositeRowsOut {
  uint8_t* pixels;
  uint8_t* mask;
  int32_t bandWidth, x0, y0, colours;
};

// The area's pixels into the band with an alpha plane (opaque where the layer has none) and
// their mask: the layer mask's sample times the extra mask's, at the band's depth. Row by row,
// each row's pixels and mask in loops of their own, the layout chosen once per row (a layer with
// the band's planes copied as it is, RGB given an opaque alpha), so they vectorise.
template <class T>
void CompositeMaskedRows(const CompositeRowsIn& in, const CompositeRowsOut& out, int32_t width, int32_t height) {
  constexpr uint32_t kFull = std::numeric_limits<T>::max();
  const int32_t colours = out.colours, planes = colours + 1;
  const T* source = reinterpret_cast<const T*>(in.source);
  T* pixels = reinterpret_cast<T*>(out.pixels);
  T* mask = reinterpret_cast<T*>(out.mask);
  const double extraFull = double(CompositeSampleMax(in.extraDepth));
  const size_t count = size_t(width);
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = size_t(y) * size_t(width);
    const size_t to = size_t(out.y0 + y) * size_t(out.bandWidth) + size_t(out.x0);
    const T* p = source + row * size_t(in.planes);
    T* o = pixels + to * size_t(planes);
    if (in.alpha && in.planes == planes) {
      std::memcpy(o, p, count * size_t(planes) * sizeof(T));
    } else if (!in.alpha && in.planes == 3 && colours == 3) {
      for (size_t x = 0; x < count; ++x) {
        o[4 * x] = p[3 * x];
        o[4 * x + 1] = p[3 * x + 1];
        o[4 * x + 2] = p[3 * x + 2];
        o[4 * x + 3] = T(kFull);
      }
    } else {
      for (size_t x = 0; x < count; ++x) {
        const T* q = p + x * size_t(in.planes);
        T* d = o + x * size_t(planes);
        for (int32_t c = 0; c < colours; ++c) d[c] = q[std::min(c, in.planes - 1)];
        d[colours] = in.alpha ? q[colours] : T(kFull);
      }
    }
    T* m = mask + to;
    if (in.layerMask && !in.extra) {
      // A layer mask alone: its sample at 16 bits, rounded to 8 bits for an 8-bit band (an 8-bit
      // mask's own v), what the product below gives for it.
      const uint16_t* v = in.layerMask + row;
      for (size_t x = 0; x < count; ++x)
        m[x] = T(kFull == 65535u ? uint32_t(v[x]) : (uint32_t(v[x]) * 255u + 32767u) / 65535u);
    } else if (!in.layerMask && !in.extra) {
      for (size_t x = 0; x < count; ++x) m[x] = T(kFull);
    } else {
      for (size_t x = 0; x < count; ++x) {
        const size_t s = row + x;
        double f = 1.0;
        if (in.layerMask) f *= in.layerMask[s] / 65535.0;
        if (in.extra) f *= double(CompositeLoad(in.extra + s * size_t(in.extraDepth / 8), in.extraDepth)) / extraFull;
        m[x] = T(uint32_t(f * kFull + 0.5));
      }
    }
  }
}

// The buffers of one worker, kept from band to band.
struct CompositeScratch {
  std::vector<uint8_t> topPixels, maskPixels, source, extraPixels, pixels;
  std::vector<uint16_t> layerMaskPixels;
};

// One band: the rectangle block of the document (from its origin).
int CompositeBand(const std::vector<CompositeLayer>& layers, const _QVRect& docBounds, const _QVRect& block,
                  int32_t depth, QVColorSpaceType space, int32_t colours, QVImageRef result,
                  CompositeScratch& scratch) {
  const int32_t width = block.width, rows = block.height;
  const int32_t planes = colours + 1;
  const int32_t bytes = depth / 8;
  const _QVRect bandRect = QVRectMake(0, 0, width, rows);
  QVImageRef acc = nullptr, top = nullptr, mask = nullptr;
  int err = QVImageCreateWithParams2(bandRect, depth, planes, space, 1, kQVImageDataSourceMemory, &acc);
  if (err == 0) err = QVImageCreateWithParams2(bandRect, depth, planes, space, 1, kQVImageDataSourceMemory, &top);
  if (err == 0)
    err = QVImageCreateWithParams2(bandRect, depth, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &mask);
  std::vector<uint8_t>& topPixels = scratch.topPixels;
  std::vector<uint8_t>& maskPixels = scratch.maskPixels;
  std::vector<uint8_t>& source = scratch.source;
  std::vector<uint16_t>& layerMaskPixels = scratch.layerMaskPixels;
  std::vector<uint8_t>& extraPixels = scratch.extraPixels;
  const size_t first = err == 0 ? CompositeFirstShownLayer(layers, docBounds, block, colours, source) : 0;
  const _QVRect band = QVRectMake(docBounds.x + block.x, docBounds.y + block.y, width, rows);
  for (size_t index = first; index < layers.size(); ++index) {
    const CompositeLayer& layer = layers[index];
    if (err != 0) break;
    const _QVRect area = QVRectIntersect(layer.bounds, band);
    if (area.width <= 0 || area.height <= 0) continue;
    // Where the layer leaves part of the band, the rest is transparent.
    if (area.width == width && area.height == rows)
      topPixels.resize(size_t(width) * rows * planes * bytes);
    else
      topPixels.assign(size_t(width) * rows * planes * bytes, 0);
    const _QVRect imageBounds = QVImageGetBounds(layer.image);
    const _QVRect from = QVRectMake(imageBounds.x + (area.x - layer.bounds.x),
                                    imageBounds.y + (area.y - layer.bounds.y), area.width, area.height);
    if (!CompositeRead(layer.image, from, source)) {
      err = 1002;
      break;
    }
    const int32_t srcPlanes = QVImageGetNumPlanes(layer.image);
    const bool srcAlpha = QVImageGetTransparency(layer.image) != 0 && srcPlanes > colours;
    bool haveLayerMask = false, haveExtra = false;
    if (layer.layerMask) {
      const _QVRect maskArea = QVRectIntersect(layer.maskBounds, area);
      const uint16_t outside = uint16_t(std::clamp(layer.maskDefault, 0, 255) * 257);
      layerMaskPixels.assign(size_t(area.width) * area.height,
                             layer.maskInverted ? uint16_t(65535 - outside) : outside);
      if (maskArea.width > 0 && maskArea.height > 0) {
        const _QVRect maskImageBounds = QVImageGetBounds(layer.layerMask);
        const _QVRect maskFrom =
            QVRectMake(maskImageBounds.x + (maskArea.x - layer.maskBounds.x),
                       maskImageBounds.y + (maskArea.y - layer.maskBounds.y), maskArea.width, maskArea.height);
        std::vector<uint8_t> raw;
        if (CompositeRead(layer.layerMask, maskFrom, raw)) {
          const int32_t md = QVImageGetDepth(layer.layerMask);
          for (int32_t y = 0; y < maskArea.height; ++y)
            for (int32_t x = 0; x < maskArea.width; ++x) {
              const uint32_t v = CompositeLoad(raw.data() + (size_t(y) * maskArea.width + x) * (md / 8), md);
              const uint32_t v16 = md == 16 ? v : v * 257u;
              layerMaskPixels[size_t(maskArea.y - area.y + y) * area.width + (maskArea.x - area.x + x)] =
                  uint16_t(layer.maskInverted ? 65535u - v16 : v16);
            }
        }
      }
      haveLayerMask = true;
    }
    if (layer.extraMask) {
      const _QVRect extraBounds = QVImageGetBounds(layer.extraMask);
      const _QVRect extraFrom = QVRectMake(extraBounds.x + (area.x - layer.bounds.x),
                                           extraBounds.y + (area.y - layer.bounds.y), area.width, area.height);
      haveExtra = CompositeRead(layer.extraMask, extraFrom, extraPixels);
    }
    const int32_t extraDepth = layer.extraMask ? QVImageGetDepth(layer.extraMask) : 8;
    const bool masked = haveLayerMask || haveExtra;
    if (!masked && srcAlpha && srcPlanes == planes) {
      // The common layer: its rows as they are, and no mask for the blend (all of it counts).
      const size_t rowBytes = size_t(area.width) * planes * bytes;
      for (int32_t y = 0; y < area.height; ++y) {
        const int32_t bx = area.x - band.x, by = area.y - band.y + y;
        std::memcpy(topPixels.data() + (size_t(by) * width + bx) * planes * bytes, source.data() + size_t(y) * rowBytes,
                    rowBytes);
      }
      err = QVImageWrite(top, bandRect, 0, -1, topPixels.data(), 0);
      if (err == 0)
        err =
            QVEffectsBlendImagesWithOpacitiesAndMasks(top, acc, acc, layer.mode, layer.opacity, 1.0f, nullptr, nullptr);
      continue;
    }
    maskPixels.assign(size_t(width) * rows * bytes, 0);
    const CompositeRowsIn in{source.data(),
                             srcPlanes,
                             srcAlpha,
                             haveLayerMask ? layerMaskPixels.data() : nullptr,
                             haveExtra ? extraPixels.data() : nullptr,
                             extraDepth};
    const CompositeRowsOut out{topPixels.data(), maskPixels.data(), width, area.x - band.x, area.y - band.y, colours};
    if (depth == 16)
      CompositeMaskedRows<uint16_t>(in, out, area.width, area.height);
    else
      CompositeMaskedRows<uint8_t>(in, out, area.width, area.height);
    err = QVImageWrite(top, bandRect, 0, -1, topPixels.data(), 0);
    if (err == 0) err = QVImageWrite(mask, bandRect, 0, -1, maskPixels.data(), 0);
    if (err == 0)
      err = QVEffectsBlendImagesWithOpacitiesAndMasks(top, acc, acc, layer.mode, layer.opacity, 1.0f, mask, nullptr);
  }
  if (err == 0) {
    std::vector<uint8_t>& pixels = scratch.pixels;
    if (!CompositeRead(acc, bandRect, pixels))
      err = 1002;
    else
      err = QVImageWrite(result, block, 0, -1, pixels.data(), 0);
  }
  for (QVImageRef image : {acc, top, mask})
    if (image) QVImageRelease(image);
  return err;
}

}  // namespace

int QVCoreImageUtils::createCompositePixels(QVDocRef doc, int32_t threads, QVProgressRef progress, QVImageRef* outImage,
                                            const std::vector<QVImageRef>* extraMasks) {
  if (!outImage || !doc) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  *outImage = nullptr;
  const _QVRect bounds = QVDocGetBounds(doc);
  const int32_t depth = QVDocGetDepth(doc) == 16 ? 16 : 8;
  const QVColorSpaceType space = QVColorSpaceType(QVDocGetColorSpaceType(doc));
  const int32_t colours = space == kQVColorSpaceGray ? 1 : 3;
  if (bounds.width <= 0 || bounds.height <= 0) return 1005;

  std::vector<CompositeLayer> layers;
  bool otherModeLogged = false;
  const int32_t count = QVDocGetLayerCount(doc);
  // The document's index 0 is the top of its stack; the list here runs from the bottom up.
  for (int32_t i = count - 1; i >= 0; --i) {
    QVLayerRef core = QVDocGetLayerAtIndex(doc, i);
    if (!core || !QVLayerGetVisible(core) || QVLayerGetOpacity(core) <= 0) continue;
    QVImageRef image = QVLayerGetImage(core);
    if (!image) continue;
    CompositeLayer layer;
    const uint32_t mode = QVLayerGetBlend(core);
    if (QVEffectsBlendModeIsRendered(mode)) {
      layer.mode = mode;
    } else if (!otherModeLogged) {
      otherModeLogged = true;
      QVLogWithParams(1, CFSTR("QVCoreImageUtils"), 1025, CFSTR("blend mode composited as normal"));
    }
    layer.image = image;
    layer.bounds = QVLayerGetBounds(core);
    if (layer.bounds.width <= 0 || layer.bounds.height <= 0) {
      const _QVRect ib = QVImageGetBounds(image);
      layer.bounds = QVRectMake(bounds.x, bounds.y, ib.width, ib.height);
    }
    layer.opacity = std::clamp(QVLayerGetOpacity(core), 0, 255) / 255.0f;
    QVMaskRef mask = QVLayerGetLayerMask(core);
    if (mask && QVMaskGetEnabled(mask) && QVMaskGetImage(mask)) {
      layer.layerMask = QVMaskGetImage(mask);
      layer.maskBounds = QVMaskGetBounds(mask);
      if (layer.maskBounds.width <= 0 || layer.maskBounds.height <= 0) layer.maskBounds = layer.bounds;
      layer.maskDefault = QVMaskGetDefaultColor(mask);
      layer.maskInverted = QVMaskGetInverted(mask);
    }
    if (extraMasks && size_t(i) < extraMasks->size()) layer.extraMask = (*extraMasks)[size_t(i)];
    layers.push_back(layer);
  }

  QVImageRef result = nullptr;
  int err = QVImageCreateWithParams2(QVRectMake(0, 0, bounds.width, bounds.height), depth, colours + 1, space, 1,
                                     kQVImageDataSourceTiled, &result);
  if (err != 0) return err;
  const int32_t columns = (bounds.width + kCompositeBlockSide - 1) / kCompositeBlockSide;
  const int32_t blockRows = (bounds.height + kCompositeBlockSide - 1) / kCompositeBlockSide;
  const int32_t blocks = columns * blockRows;
  // As many workers as the budget keeps the tiles of: the compositor's blocks never page.
  constexpr int32_t kBandsPerBlock = kCompositeBlockSide / kCompositeBandRows;
  const int64_t perWorker = kCompositeTileBytes * int64_t(layers.size() + 1);
  const int64_t room = QVImageGetCacheMem() / kCompositeBudgetShare;
  const int32_t workers =
      std::clamp(threads, 1, int32_t(std::clamp<int64_t>(room / perWorker, 1, std::max(1, blocks * kBandsPerBlock))));
  // A worker takes a block at a time while there are blocks enough for every worker twice over, so
  // each keeps only its own block's tiles resident and no two write one tile. A document of fewer
  // blocks (a dozen at screen size) is handed out in parts of a block, its bands in order, so every
  // worker stays busy to the end instead of all waiting on the last whole block.
  const int32_t parts = std::clamp((2 * workers + blocks - 1) / blocks, 1, kBandsPerBlock);
  const int32_t bandsPerPart = (kBandsPerBlock + parts - 1) / parts;
  const int32_t items = blocks * parts;
  std::atomic<int32_t> next{0};
  std::atomic<int> failure{0};
  auto worker = [&]() {
    CompositeScratch scratch;
    for (int32_t item = next++; item < items && failure.load() == 0; item = next++) {
      const int32_t blockIndex = item / parts, part = item % parts;
      const int32_t x0 = (blockIndex % columns) * kCompositeBlockSide;
      const int32_t top = (blockIndex / columns) * kCompositeBlockSide;
      const int32_t width = std::min(kCompositeBlockSide, bounds.width - x0);
      const int32_t bottom = std::min(top + std::min(kBandsPerBlock, (part + 1) * bandsPerPart) * kCompositeBandRows,
                                      std::min(top + kCompositeBlockSide, bounds.height));
      for (int32_t y0 = top + part * bandsPerPart * kCompositeBandRows; y0 < bottom && failure.load() == 0;
           y0 += kCompositeBandRows) {
        if (QVProgressGetCancel(progress)) {
          failure.store(1007);
          break;
        }
        const _QVRect block = QVRectMake(x0, y0, width, std::min(kCompositeBandRows, bottom - y0));
        const int code = CompositeBand(layers, bounds, block, depth, space, colours, result, scratch);
        if (code != 0) failure.store(code);
      }
    }
  };
  std::vector<std::thread> pool;
  for (int32_t t = 1; t < workers; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  err = failure.load();
  if (err != 0) {
    QVImageRelease(result);
    return err;
  }
  *outImage = result;
  return 0;
}
