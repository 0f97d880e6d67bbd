// The tile route of the proxy document transfer: a host document's layers, masks, alpha channels
// and selection read in tiles into a document the description made, and the edited ones written
// back, with the sample conversions the document's option asks for.
#include "CProxyPluginAPI.h"

#include <CoreFoundation/CFArray.h>

#include <algorithm>

#include "QVImage.h"
#include "QVLayer.h"
#include "QVProgress.h"
#include "QVProxyProtocol.h"

using namespace QVProxyProtocol;

namespace {

// The wire form of a part's channels: each channel's dictionary, in order (a new array).
CFArrayRef ChannelInfos(CFArrayRef channels) {
  CFMutableArrayRef infos = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  const CFIndex count = channels ? CFArrayGetCount(channels) : 0;
  for (CFIndex i = 0; i < count; ++i) {
    auto channel = static_cast<QVChannelRef>(const_cast<void*>(CFArrayGetValueAtIndex(channels, i)));
    if (CFDictionaryRef info = channel ? QVChannelGetInfoCopy(channel) : nullptr) {
      CFArrayAppendValue(infos, info);
      CFRelease(info);
    }
  }
  return infos;
}

int32_t TileCount(QVImageRef image, int32_t tileWidth, int32_t tileHeight) {
  if (!image || tileWidth <= 0 || tileHeight <= 0) return 0;
  const int32_t columns = (QVImageGetWidth(image) + tileWidth - 1) / tileWidth;
  const int32_t rows = (QVImageGetHeight(image) + tileHeight - 1) / tileHeight;
  return columns * rows;
}

// The depth samples cross at: 8 where the flags store 8-bit host samples into a 16-bit image
// (32) or send a 16-bit image's high bytes (16), else the image's own.
int32_t WireDepth(QVImageRef image, uint32_t flags) { return (flags & (16u | 32u)) ? 8 : QVImageGetDepth(image); }

// Whether a received tile's bytes hold the image's planes at the depth they cross at.
bool TileFits(QVTileRef tile, QVImageRef image, int32_t depth) {
  const int32_t sample = depth / 8;
  const int32_t planes = QVImageGetNumPlanes(image);
  const int64_t colBytes = QVTileGetColBytes(tile);
  return QVTileGetDepth(tile) == depth && sample > 0 && planes > 0 && colBytes >= int64_t(planes) * sample &&
         int64_t(QVTileGetRowBytes(tile)) >= colBytes * QVTileGetWidth(tile);
}

}  // namespace

uint32_t CProxyPluginAPI::GetConversionFlagsForDoc(QVDocRef doc, bool save) {
  switch (doc ? QVDocGetOptions(doc) : 0) {
    case 1: return save ? 2u : 1u;    // 16-bit host data in 0..32768
    case 2: return save ? 16u : 32u;  // 8-bit host data in a 16-bit document
    default: return 0;
  }
}

int CProxyPluginAPI::LoadColorProfile(QVDocRef doc) {
  QVColorProfileRef profile = nullptr;
  const int rc = GetColorProfileCopy(&profile);
  if (profile) {
    QVDocSetColorProfile(doc, profile);
    QVColorProfileRelease(profile);
  }
  return rc;
}

int32_t CProxyPluginAPI::DocTileCount(QVDocRef doc) {
  if (!doc) return 0;
  const int32_t w = QVDocGetInTileWidth(doc), h = QVDocGetInTileHeight(doc);
  int32_t count = 0;
  for (int32_t i = 0; i < QVDocGetLayerCount(doc); ++i)
    if (QVLayerRef layer = QVDocGetLayerAtIndex(doc, i)) count += TileCount(QVLayerGetImage(layer), w, h);
  if (QVAlphaRef alpha = QVDocGetAlphaGroup(doc)) count += TileCount(QVAlphaGetImage(alpha), w, h);
  if (QVSelectionRef selection = QVDocGetSelection(doc)) count += TileCount(QVSelectionGetImage(selection), w, h);
  return count;
}

int CProxyPluginAPI::LoadImage(QVProgressRef progress, QVDocRef doc, int32_t kind, QVImageRef image, CFArrayRef channels,
                               int32_t layerID, uint32_t flags, int32_t& tileCount) {
  if (!image) return 0;
  const int32_t width = QVImageGetWidth(image), height = QVImageGetHeight(image);
  const int32_t tileWidth = std::max(1, QVDocGetInTileWidth(doc)), tileHeight = std::max(1, QVDocGetInTileHeight(doc));
  const int32_t planes = QVImageGetNumPlanes(image), depth = WireDepth(image, flags);
  CFArrayRef infos = ChannelInfos(channels);
  const int begun = BeginImageTransaction(kTransactionRead, kind, infos, layerID);
  CFRelease(infos);
  const _QVRect bounds = QVImageGetBounds(image);
  bool cancelled = false;
  for (int32_t y = 0; begun == 0 && !cancelled && y < height; y += tileHeight) {
    for (int32_t x = 0; x < width; x += tileWidth) {
      // The tile's rectangle in the image's own coordinates.
      QVTileRef request = QVTileCreateWithParams(bounds.x + x, bounds.y + y, std::min(tileWidth, width - x),
                                                 std::min(tileHeight, height - y), planes, depth, false);
      QVTileRef tile = nullptr;
      const int got = GetImageTileCopy(request, &tile);
      QVTileRelease(request);
      // A tile that does not come leaves the rest of its band as it was.
      if (got != 0 || !tile) break;
      QVTileSetNumPlanes(tile, planes);
      if (TileFits(tile, image, depth)) QVImageSetImageTile2(image, tile, 0, planes - 1, flags);
      QVTileRelease(tile);
      if (progress && QVProgressDoProgressUpdateStage(progress, tileCount) != 0) {
        cancelled = true;
        break;
      }
      ++tileCount;
    }
  }
  EndImageTransaction();
  return 0;
}

int CProxyPluginAPI::SaveImage(QVDocRef doc, int32_t kind, QVImageRef image, CFArrayRef channels, int32_t layerID,
                               uint32_t flags) {
  if (!image) return 0;
  const int32_t width = QVImageGetWidth(image), height = QVImageGetHeight(image);
  const int32_t tileWidth = std::max(1, QVDocGetOutTileWidth(doc)), tileHeight = std::max(1, QVDocGetOutTileHeight(doc));
  const int32_t planes = QVImageGetNumPlanes(image), depth = WireDepth(image, flags);
  const _QVRect bounds = QVImageGetBounds(image);
  CFArrayRef infos = ChannelInfos(channels);
  int rc = BeginImageTransaction(kTransactionWrite, kind, infos, layerID);
  CFRelease(infos);
  for (int32_t y = 0; rc == 0 && y < height; y += tileHeight) {
    for (int32_t x = 0; rc == 0 && x < width; x += tileWidth) {
      QVTileRef tile = QVTileCreateWithParams(bounds.x + x, bounds.y + y, std::min(tileWidth, width - x),
                                              std::min(tileHeight, height - y), planes, depth, true);
      if (!tile || !QVTileGetData(tile)) rc = -108;
      if (rc == 0) rc = QVImageGetImageTile2(image, tile, 0, planes - 1, flags);
      if (rc == 0) rc = SetImageTile(tile);
      if (tile) QVTileRelease(tile);
    }
  }
  EndImageTransaction();
  return rc;
}

int CProxyPluginAPI::LoadDoc(QVDocRef doc, QVDocRef previous, bool fixTransparency, QVProgressRef progress) {
  if (!doc) return kQVResultBadParam;
  const uint32_t flags = GetConversionFlagsForDoc(doc, false);
  if (progress) {
    CFStringRef empty = CFSTR("");
    QVProgressDoProgressBeginStage(progress, 0, empty, DocTileCount(doc));
  }
  int32_t tiles = 0;
  int rc = 0;
  for (int32_t i = 0; rc == 0 && i < QVDocGetLayerCount(doc); ++i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, i);
    if (!layer) continue;
    // The transactions name a layer by its id in the description; the previous document is
    // matched by the host's own layer id.
    const int32_t id = QVLayerGetID(layer);
    if ((rc = QVLayerCreateImage(layer)) != 0) break;
    // A layer the previous document already holds is taken from it.
    if (QVLayerRef kept = previous ? QVDocGetLayerWithPSID(previous, QVLayerGetPSLayerID(layer)) : nullptr;
        kept && QVLayerGetImage(kept)) {
      QVLayerSetImage(layer, QVLayerGetImage(kept));
      continue;
    }
    if (QVLayerGetCreateEmpty(layer)) {
      QVImageFillTransparent(QVLayerGetImage(layer));
      QVLayerSetCreateEmpty(layer, 0);
      continue;
    }
    LoadImage(progress, doc, kImageLayer, QVLayerGetImage(layer), QVLayerGetChannels(layer), id, flags, tiles);
    CFArrayRef transparency = QVLayerGetTransparencies(layer);
    if (fixTransparency && (!transparency || CFArrayGetCount(transparency) == 0)) {
      QVLayerAddChannelParams(layer, 4, 16);  // a transparency channel of the host's type 16
      if ((rc = QVLayerUpdateImage(layer)) != 0) break;
    }
    if (QVMaskRef mask = QVLayerGetLayerMask(layer)) {
      if (!QVMaskGetImage(mask) && (rc = QVMaskCreateImage(mask)) != 0) break;
      LoadImage(progress, doc, kImageMask, QVMaskGetImage(mask), QVMaskGetChannels(mask), id, flags, tiles);
    }
  }
  if (QVAlphaRef alpha = QVDocGetAlphaGroup(doc); rc == 0 && alpha) {
    if ((rc = QVAlphaCreateImage(alpha)) == 0) {
      LoadImage(progress, doc, kImageAlpha, QVAlphaGetImage(alpha), QVAlphaGetChannels(alpha), 0, flags, tiles);
      rc = QVAlphaCreateDstImage(alpha);
    }
  }
  if (QVSelectionRef selection = QVDocGetSelection(doc); rc == 0 && selection) {
    if ((rc = QVSelectionCreateImage(selection)) == 0)
      LoadImage(progress, doc, kImageSelection, QVSelectionGetImage(selection), QVSelectionGetChannels(selection), 0, flags,
                tiles);
  }
  if (QVSelectionRef fresh = QVDocGetNewSelection(doc); rc == 0 && fresh) rc = QVSelectionCreateImage(fresh);
  if (rc == 0) rc = LoadColorProfile(doc);
  if (progress) QVProgressDoProgressEndStage(progress);
  return rc;
}

int CProxyPluginAPI::SaveLayer(QVDocRef doc, QVLayerRef layer, int32_t layerID, uint32_t flags) {
  int rc = SaveImage(doc, kImageLayer, QVLayerGetImage(layer), QVLayerGetChannels(layer), layerID, flags);
  if (rc != 0) return rc;
  if (QVMaskRef mask = QVLayerGetLayerMask(layer))
    rc = SaveImage(doc, kImageMask, QVMaskGetImage(mask), QVMaskGetChannels(mask), layerID, flags);
  return rc;
}

int CProxyPluginAPI::SaveDoc(QVDocRef doc, int32_t hostLayerID, int32_t targetLayerID, int32_t skipLayerID, bool newLayers) {
  if (!doc) return kQVResultBadParam;
  const uint32_t flags = GetConversionFlagsForDoc(doc, true);
  QVLayerRef target = QVDocGetLayerWithID(doc, targetLayerID);
  const int32_t targetIndex = target ? QVDocGetIndexOfLayer(doc, target) : -1;
  int rc = 0;
  if (target && QVLayerGetDirty(target) && (rc = SaveLayer(doc, target, hostLayerID, flags)) != 0) return rc;
  // The changed layers before the target, the nearest first: into new host layers, or each in
  // turn into the host's layer.
  for (int32_t i = targetIndex - 1; i >= 0; --i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(doc, i);
    if (!layer || !QVLayerGetDirty(layer) || QVLayerGetID(layer) == skipLayerID) continue;
    int32_t into = hostLayerID;
    if (newLayers && (rc = CreateLayer(QVLayerGetName(layer), into)) != 0) return rc;
    QVLayerSetDirty(layer, true);
    if ((rc = SaveLayer(doc, layer, into, flags)) != 0) return rc;
  }
  if (QVAlphaRef alpha = QVDocGetAlphaGroup(doc); alpha && QVAlphaGetDirty(alpha) &&
                                                  (rc = SaveImage(doc, kImageAlpha, QVAlphaGetDstImage(alpha),
                                                                  QVAlphaGetChannels(alpha), 0, flags)) != 0)
    return rc;
  if (QVSelectionRef fresh = QVDocGetNewSelection(doc); fresh && QVSelectionGetDirty(fresh) &&
                                                        (rc = SaveImage(doc, kImageNewSelection, QVSelectionGetImage(fresh),
                                                                        QVSelectionGetChannels(fresh), 0, flags)) != 0)
    return rc;
  if (CFDataRef path = QVDocGetSelectionPath(doc)) rc = SetSelectionPath(path, QVDocGetSelectionPathTreatment(doc));
  return rc;
}
