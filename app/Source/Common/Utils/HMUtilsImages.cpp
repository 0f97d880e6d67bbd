// Application utilities: the thumbnail on a checkerboard and the tiles of an area.
#include "HMUtils.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"

namespace {

// Releases the image it holds at the end of a scope.
struct ImageHolder {
  ImageHolder() = default;
  ~ImageHolder() {
    if (image) QVImageRelease(image);
  }
  // Copying is off because two holders of one image would both release it.
  ImageHolder(const ImageHolder&) = delete;
  ImageHolder& operator=(const ImageHolder&) = delete;
  QVImageRef image = nullptr;
};

// Takes depth, planes, colour space and transparency from the model and just the bounds from the
// caller, so the images that are blended and blitted together below share one format.
int CreateLike(QVImageRef model, _QVRect bounds, QVImageRef* outImage) {
  return QVImageCreateWithParams2(bounds, QVImageGetDepth(model), QVImageGetNumPlanes(model),
                                  QVImageGetColorSpaceType(model), QVImageGetTransparency(model), 1, outImage);
}

}  // namespace

// Lays the source over a checkerboard or a transparent ground, then centres that in an image of
// the requested size. On success the caller owns the image; on failure the output stays null and
// the holders release what was made so far.
int HMUtils::CreateThumbnailImage(_QVSize size, QVImageRef source, QVImageRef* outThumbnail, bool transparent) {
  if (!outThumbnail) return kQVResultBadParam;
  *outThumbnail = nullptr;
  if (!source) return kQVResultBadParam;
  // A side of zero or less counts as 1, so the requested rectangle is not empty.
  const int32_t width = size.width > 0 ? size.width : 1;
  const int32_t height = size.height > 0 ? size.height : 1;
  const _QVRect bounds = QVImageGetBounds(source);
  const _QVRect content = QVRectIntersect(bounds, QVRectMake(0, 0, width, height));
  if (QVRectEmpty(content)) return kQVResultBadParam;

  ImageHolder background, copy, result;
  if (int err = CreateLike(source, content, &background.image)) return err;
  int err = transparent ? QVImageFillTransparent(background.image)
                        : QVImageFillCheckerboard(background.image, 5, 0.8f, 0.8f, 0.8f);
  if (err) return err;
  if ((err = CreateLike(source, content, &copy.image))) return err;
  if ((err = QVImageBlit(source, bounds, copy.image, content, 2))) return err;
  if ((err = CreateLike(source, QVRectMake(0, 0, width, height), &result.image))) return err;
  if ((err = QVImageFill(result.image, 0))) return err;
  // The copy is both an input and the destination, so it then holds the source already merged with
  // its ground.
  if ((err = QVEffectsBlendImagesWithOpacitiesAndMasks(copy.image, background.image, copy.image, kQVEffectsBlendNormal,
                                                       1.0f, 1.0f, nullptr, nullptr)))
    return err;
  // Splits the spare room in two, the odd pixel going right or below: width 100 and content 61
  // give (39 + 0.5) * 0.5 = 19.75, so x is 19 and 20 columns stay free on the right.
  const int32_t x = int32_t(((width - content.width) + 0.5) * 0.5);
  const int32_t y = int32_t(((height - content.height) + 0.5) * 0.5);
  if ((err = QVImageBlit(copy.image, content, result.image, QVRectMake(x, y, content.width, content.height), 2)))
    return err;
  *outThumbnail = result.image;
  // Ownership has passed to the caller; without this the holder would release the returned image.
  result.image = nullptr;
  return 0;
}

QList<_QVRect> HMUtils::getIntersectedTiles(const _QVRect& area, const _QVRect& clip, int tileSize) {
  QList<_QVRect> tiles;
  if (tileSize <= 0) return tiles;
  auto ceilDiv = [tileSize](int32_t v) { return v / tileSize + (v % tileSize != 0 ? 1 : 0); };
  // The last column and row are exclusive: with tiles of 256, x 300 and width 300, columns run
  // from 300 / 256 = 1 up to ceil(600 / 256) = 3, so 1 and 2 are visited.
  const int32_t firstColumn = area.x / tileSize, lastColumn = ceilDiv(area.x + area.width);
  const int32_t firstRow = area.y / tileSize, lastRow = ceilDiv(area.y + area.height);
  for (int32_t row = firstRow; row < lastRow; ++row) {
    for (int32_t column = firstColumn; column < lastColumn; ++column) {
      // Tiles are cut to the clip, not to the area, so they may reach beyond the area; those with
      // nothing inside the clip are dropped.
      _QVRect tile = QVRectIntersect(QVRectMake(column * tileSize, row * tileSize, tileSize, tileSize), clip);
      if (!QVRectEmpty(tile)) tiles.append(tile);
    }
  }
  return tiles;
}
