// The wing bridge's pixel access: source channels into tiles, tile planes into target channels.
#include "YBImageAccess.h"

#include <algorithm>

#include "QVLog.h"
#include "YBUtils.h"

// Holds a source and a target image and copies pixels between them and tiles. init takes its own
// references and builds one spec per channel, and the index-based reads and writes look a spec up
// and end in a single image call at the tile's rectangle. The specs borrow the image pointers, so
// they are usable only while this object holds its references. Until init has succeeded, the
// index-based calls return 1005.
YBImageAccess::~YBImageAccess() {
  dealloc();
  if (fSource) QVImageRelease(fSource);
  if (fTarget) QVImageRelease(fTarget);
}

void YBImageAccess::dealloc() {
  fTargetList.clear();
  fMergedList.clear();
  fAlphaList.clear();
}

int YBImageAccess::init(QVImageRef source, QVImageRef target) {
  dealloc();
  // The new images are retained before the old ones are released, so passing the image already
  // held cannot drop its last reference in between.
  if (source) QVImageRetain(source);
  if (target) QVImageRetain(target);
  if (fSource) QVImageRelease(fSource);
  if (fTarget) QVImageRelease(fTarget);
  fSource = source;
  fTarget = target;
  if (!source || !target) {
    fMergedCount = fTargetCount = 0;
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const YBRect64 sourceBounds = YBUtils::QVRect2VRect(QVImageGetBounds(source));
  const YBRect64 targetBounds = YBUtils::QVRect2VRect(QVImageGetBounds(target));
  for (int i = 0; i < std::min(3, QVImageGetNumPlanes(source)); ++i)
    fMergedList.push_back(ChannelSpec{0, i, sourceBounds, source});
  for (int i = 0; i < QVImageGetNumPlanes(target); ++i) fTargetList.push_back(ChannelSpec{1, i, targetBounds, target});
  fMergedCount = int32_t(fMergedList.size());
  fTargetCount = int32_t(fTargetList.size());
  fAlphaCount = 0;
  return 0;
}

int32_t YBImageAccess::mergedChannelCount() const {
  if (!fSource) return 0;
  return QVImageGetNumPlanes(fSource) - (QVImageGetTransparency(fSource) != 0 ? 1 : 0);
}

namespace {
// The tile's rectangle as whole pixels.
_QVRect TileRect(YBImageTile& tile) { return tile.pixelRect(); }
}  // namespace

int YBImageAccess::readMergedCompositeChannel(YBImageTile& tile) const {
  if (!fSource || !tile.bits()) return 1005;
  // Planes are given as an inclusive range, so a three-plane tile asks for 0 to 2.
  const int err = QVImageRead2(fSource, TileRect(tile), 0, tile.planes() - 1, tile.bits(), tile.rowBytes(), 0);
  // Code 1007 goes back to the caller like other errors but is not logged.
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int YBImageAccess::readChannel(const ChannelSpec& spec, YBImageTile& tile) const {
  if (!spec.image || !tile.bits() || tile.planes() != 1) return 1005;
  const int err = QVImageRead2(spec.image, TileRect(tile), spec.index, spec.index, tile.bits(), tile.rowBytes(), 0);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int YBImageAccess::readMergedChannel(int index, YBImageTile& tile) const {
  if (index < 0 || index >= int(fMergedList.size())) return 1005;
  return readChannel(fMergedList[size_t(index)], tile);
}

int YBImageAccess::readTargetChannel(int index, YBImageTile& tile) const {
  if (index < 0 || index >= int(fTargetList.size())) return 1005;
  return readChannel(fTargetList[size_t(index)], tile);
}

int YBImageAccess::writeTargetChannel(int index, YBImageTile& tile) const {
  if (index < 0 || index >= fTargetCount || index >= int(fTargetList.size())) return 1005;
  return writeChannel(&fTargetList[size_t(index)], tile);
}

int YBImageAccess::writeChannel(const ChannelSpec* spec, YBImageTile& tile) const {
  if (!spec) return 1005;
  return writeQVImageChannel(spec->image, spec->index, tile);
}

int YBImageAccess::writeQVImageChannel(QVImageRef image, int channel, YBImageTile& tile) {
  if (!image || !tile.bits() || tile.planes() != 1 || channel < 0 || channel >= QVImageGetNumPlanes(image)) return 1005;
  const _QVRect at = TileRect(tile);
  const _QVRect bounds = QVImageGetBounds(image);
  // Cut at the image's right and bottom edges; the tile's rows keep their own stride.
  _QVRect cut = at;
  // A tile at x 96 and 16 wide on a 100 wide image keeps 100 - 96 = 4 columns. For a tile wholly
  // past the edge the difference is negative and the clamp makes it 0.
  cut.width = std::clamp(std::min(at.width, bounds.x + bounds.width - at.x), 0, bounds.width);
  cut.height = std::clamp(std::min(at.height, bounds.y + bounds.height - at.y), 0, bounds.height);
  // Nothing to write counts as success. A tile that starts left of or above the image is skipped
  // whole, because the cut moves only the right and bottom edges and never the start of the tile's
  // bits.
  if (cut.width <= 0 || cut.height <= 0 || at.x < bounds.x || at.y < bounds.y) return 0;
  const int err = QVImageWrite2(image, cut, channel, channel, tile.bits(), tile.rowBytes(), 0);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}
