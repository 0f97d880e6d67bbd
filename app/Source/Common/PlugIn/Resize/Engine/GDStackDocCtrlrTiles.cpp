// The resize document cut into tile documents: the picture composed once without the gallery
// wrap, each tile cut to it, wrapped on its own and made into a document of its own.
#include <cmath>
#include <thread>

#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"

namespace {
// The wrap's switch set back on every exit.
class WrapOff {
 public:
  // The old state is read in the initializer, before the body switches the wrap off. The wrap must
  // not be null.
  explicit WrapOff(GDStackBundleGalleryWrap* wrap) : fWrap(wrap), fWas(wrap->enabled()) { wrap->setEnabled(false); }
  ~WrapOff() { restore(); }
  // Clearing the pointer makes a second call do nothing, so an early restore is not repeated by
  // the destructor.
  void restore() {
    if (fWrap) fWrap->setEnabled(fWas);
    fWrap = nullptr;
  }
  bool was() const { return fWas; }

 private:
  GDStackBundleGalleryWrap* fWrap;
  bool fWas;
};

// A tile's rectangle in whole pixels cut to the picture; empty when it lies wholly outside.
_QVRect TilePixels(_QVRectF tile, _QVRect picture) {
  // Edges are rounded rather than widths, so tiles that share an edge neither overlap nor leave a
  // gap. Tiles 33.4 wide at x 0 and 33.4 have edges 0, 33 and 67, and become 33 and 34 pixels
  // wide.
  const int64_t left = std::max<int64_t>(picture.x, std::llround(tile.x));
  const int64_t top = std::max<int64_t>(picture.y, std::llround(tile.y));
  // The sum is made in 64 bits, so a large offset plus width cannot overflow.
  const int64_t right = std::min<int64_t>(int64_t(picture.x) + picture.width, std::llround(tile.x + tile.width));
  const int64_t bottom = std::min<int64_t>(int64_t(picture.y) + picture.height, std::llround(tile.y + tile.height));
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
}

// The pixels of cut (inside the picture, not empty) in an image of their own (one reference).
int CutTilePixels(QVImageRef picture, _QVRect cut, QVImageRef* outTile) {
  *outTile = nullptr;
  QVImageRef tile = nullptr;
  // The tile starts at the origin and takes its format from the picture. Its size equals the cut,
  // so the copy is made without scaling.
  int err = QVImageCreateWithParams2({0, 0, cut.width, cut.height}, QVImageGetDepth(picture),
                                     QVImageGetNumPlanes(picture), QVImageGetColorSpaceType(picture),
                                     QVImageGetTransparency(picture), kQVImageDataSourceMemory, &tile);
  if (err == 0) err = QVImageBlit(picture, cut, tile, {0, 0, cut.width, cut.height}, QVBlitMode(0));
  // A failed copy frees the new image, so the caller has something to release only on success.
  if (err && tile) {
    QVImageRelease(tile);
    tile = nullptr;
  }
  *outTile = tile;
  return err;
}

// A tile's pixels cut on a thread of their own, while the tile before is written.
class TileCutAhead {
 public:
  // A std::thread destroyed while joinable ends the program, so the cut is waited for and any
  // untaken image released.
  ~TileCutAhead() { drop(); }
  void start(QVImageRef picture, _QVRect cut) {
    // Assigning to a running thread would end the program too, and an image nobody took would be
    // lost, so the earlier cut is finished and dropped first.
    drop();
    // The thread holds the picture's bare pointer. The caller must keep the picture alive and
    // unchanged until take or drop has returned.
    fThread = std::thread([this, picture, cut] { fErr = CutTilePixels(picture, cut, &fTile); });
  }
  // The cut's code, its image handed over (one reference).
  int take(QVImageRef* outTile) {
    // The join comes before the image and the code are read, because the thread writes both.
    if (fThread.joinable()) fThread.join();
    *outTile = fTile;
    // Ownership has moved to the caller, so a later drop finds nothing to release.
    fTile = nullptr;
    return fErr;
  }
  void drop() {
    QVImageRef tile = nullptr;
    take(&tile);
    if (tile) QVImageRelease(tile);
  }

 private:
  std::thread fThread;
  QVImageRef fTile = nullptr;
  int fErr = 0;
};
}  // namespace

// Loads the archive into a temporary stack and asks its tiling bundle. The kinds are registered
// before the model is built, and a failure at any step answers false.
bool GDStackDocCtrlr::archiveCutsTiles(CFDataRef data) {
  if (!data || GDStackCtrlr::registerKinds() != 0) return false;
  QVRef<GDStackCtrlr> stack(new GDStackCtrlr());
  if (stack->configureModel() != 0 || stack->loadArchive(data) != 0) return false;
  const GDStackBundleTiling* tiling = stack->tilingBundle();
  return tiling && tiling->enabled();
}

// Entries without a document are passed over, and the emptied list makes a second call harmless.
void GDStackDocCtrlr::releaseTileDocs(std::vector<TileDocInfo>& list) {
  for (TileDocInfo& info : list)
    if (info.document) QVDocRelease(info.document);
  list.clear();
}

// Collects what cutTiles delivers into a list, all or nothing: documents from an earlier call are
// released first, and an error part way releases those already made.
int GDStackDocCtrlr::createTileDocs(QVColorProfileRef profile, std::vector<TileDocInfo>& list, QVProgressRef progress,
                                    QVMetaDataRef metaData) {
  releaseTileDocs(list);
  const int err = cutTiles(profile, metaData, progress, [&list](int32_t row, int32_t column, QVDocRef doc) {
    // cutTiles releases its own reference once the sink returns, so the list needs one of its own.
    list.push_back(TileDocInfo{row, column, QVDocRetain(doc)});
    return 0;
  });
  if (err) releaseTileDocs(list);
  return err;
}

// Checks shared by the tile methods: exactly one layer, both bundles present and a grid within the
// limit. Callers may use layer 0 and both pointers without further tests once this returns 0.
int GDStackDocCtrlr::tileBundles(GDStackBundleTiling*& outTiling, GDStackBundleGalleryWrap*& outWrap) const {
  outTiling = nullptr;
  outWrap = nullptr;
  if (numLayers() != 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  GDStackCtrlr* stack = localImageStackCtrlr(0);
  outTiling = stack ? stack->tilingBundle() : nullptr;
  outWrap = stack ? stack->galleryWrapBundle() : nullptr;
  if (!outTiling || !outWrap) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const int rows = outTiling->tileRows(), columns = outTiling->tileCols();
  // The product is taken in 64 bits: 50000 x 50000 is 2,500,000,000, which does not fit in a
  // 32-bit int and could otherwise slip under the limit.
  if (int64_t(rows) * columns > GDStackBundleTiling::kMaxTiles) {
    QVLogUTF8("Resize: a grid of %d x %d tiles is more than the %d tiles a picture may be cut into", columns, rows,
              GDStackBundleTiling::kMaxTiles);
    return 1005;
  }
  return 0;
}

// Renders layer 0 with the gallery wrap switched off and passes the picture to the caller with one
// reference. The cells are optional and list, row by row, the tiles that have pixels.
int GDStackDocCtrlr::composeTilePicture(QVProgressRef progress, QVImageRef* outPicture,
                                        std::vector<std::pair<int32_t, int32_t>>* outCells) {
  if (!outPicture) return 1005;
  *outPicture = nullptr;
  if (outCells) outCells->clear();
  GDStackBundleTiling* tiling = nullptr;
  GDStackBundleGalleryWrap* wrap = nullptr;
  if (int err = tileBundles(tiling, wrap)) return err;
  // The whole picture without wrap borders, rendered once.
  WrapOff off(wrap);
  QVImageRef picture = nullptr;
  const int err = localImageStackCtrlr(0)->renderImage(&picture, progress);
  // The switch goes back as soon as the render ends, since createTileAt and cutTiles read it to
  // decide on wrapping and conversion.
  off.restore();
  if (err) return err;
  if (outCells) {
    const _QVRect bounds = QVImageGetBounds(picture);
    for (int row = 0; row < tiling->tileRows(); ++row)
      for (int column = 0; column < tiling->tileCols(); ++column) {
        // A cell that falls wholly outside the picture is left out, so the list can be shorter
        // than rows times columns.
        const _QVRect cut = TilePixels(tiling->rectForTile(row, column), bounds);
        if (cut.width > 0 && cut.height > 0) outCells->emplace_back(row, column);
      }
  }
  *outPicture = picture;
  return 0;
}

// Makes one tile's document from a picture composed earlier. A caller that has already cut the
// pixels passes them as cutTile; one that has already converted the picture passes convert as
// false.
int GDStackDocCtrlr::createTileAt(QVImageRef picture, int32_t row, int32_t column, QVColorProfileRef profile,
                                  QVMetaDataRef metaData, QVProgressRef progress, QVDocRef& outDoc, bool convert,
                                  QVImageRef cutTile) {
  outDoc = nullptr;
  GDStackBundleTiling* tiling = nullptr;
  GDStackBundleGalleryWrap* wrap = nullptr;
  if (int err = tileBundles(tiling, wrap)) return err;
  if (!picture) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect cut = TilePixels(tiling->rectForTile(row, column), QVImageGetBounds(picture));
  // A tile outside the picture is no error: the result is 0 with a null document, so callers must
  // test both.
  if (cut.width <= 0 || cut.height <= 0) return 0;
  QVImageRef tile = nullptr;
  int err = cutTile ? 0 : CutTilePixels(picture, cut, &tile);
  // Retained so that the releases below are the same for a tile passed in and one cut here; the
  // caller keeps its own reference.
  if (cutTile) tile = QVImageRetain(cutTile);
  // Each tile wrapped on its own.
  if (err == 0 && wrap->enabled()) {
    QVImageRef around = nullptr;
    err = wrap->wrapImage(tile, &around);
    // The unwrapped tile is released whether or not the wrap succeeded; on failure the tile may be
    // null from here on, hence the test before the last release.
    QVImageRelease(tile);
    tile = around;
  }
  if (err == 0)
    err = createTileDoc(tile, metaData, profile, progress, outDoc, docResolutionX(), docDensityUnits(), convert);
  if (tile) QVImageRelease(tile);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

// Composes the picture once, then hands each tile's document to the sink in row order. The
// document is released after the sink returns, so a sink that keeps it must retain it. An error
// from the sink stops the loop and is returned.
int GDStackDocCtrlr::cutTiles(QVColorProfileRef profile, QVMetaDataRef metaData, QVProgressRef progress,
                              const TileSink& sink) {
  GDStackBundleTiling* tiling = nullptr;
  GDStackBundleGalleryWrap* wrap = nullptr;
  if (int err = tileBundles(tiling, wrap)) return err;
  const int rows = tiling->tileRows(), columns = tiling->tileCols();
  QVImageRef picture = nullptr;
  std::vector<std::pair<int32_t, int32_t>> cells;
  int err = composeTilePicture(progress, &picture, &cells);
  if (err) return err;
  // Without wrap the whole picture is converted at once, as a render of it whole is: a conversion
  // of each tile on its own could come out a level apart. Wrapped tiles are tinted in the working
  // space, as a wrapped picture is, and converted each on its own.
  QVColorProfileRef working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  const bool converts = !wrap->enabled() && profile && working &&
                        QVColorProfileGetStandard(profile) != QVColorProfileGetStandard(working);
  // Source and target are the same picture, so the conversion is done in place. It must finish
  // before the first cut is started.
  if (converts)
    err = GDStackDocBuilder::convertProfile(working, profile, picture, picture, QVProcessGetNumProcessors());
  if (working) QVColorProfileRelease(working);
  if (err) {
    QVImageRelease(picture);
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  // The tiles get the stage after the one the render left current.
  const int32_t stage = progress ? QVProgressGetStage(progress) + 1 : 0;
  QVQtCF::Ref<CFStringRef> stageName(QVQtCF::createString(QStringLiteral("Tile")));
  if (progress) QVProgressDoProgressBeginStage(progress, stage, stageName.get(), rows * columns);
  // One tile's document at a time; the next tile's pixels are cut from the picture (which nothing
  // changes any more) while the sink takes the one before.
  const _QVRect bounds = QVImageGetBounds(picture);
  TileCutAhead ahead;
  if (!cells.empty())
    ahead.start(picture, TilePixels(tiling->rectForTile(cells[0].first, cells[0].second), bounds));
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto [row, column] = cells[i];
    QVImageRef tile = nullptr;
    err = ahead.take(&tile);
    // Cancelling is checked once per tile and becomes code 1007, which is returned without a log
    // event. The tile just taken is still released below.
    if (err == 0 && progress && QVProgressGetCancel(progress)) err = 1007;
    // The next cut starts before this tile's document is built, so the two run side by side. After
    // an error or a cancel no new one is started.
    if (err == 0 && i + 1 < cells.size())
      ahead.start(picture, TilePixels(tiling->rectForTile(cells[i + 1].first, cells[i + 1].second), bounds));
    QVDocRef doc = nullptr;
    // A picture converted as a whole must not be converted again, so the tile converts only when
    // that step was skipped.
    if (err == 0) err = createTileAt(picture, row, column, profile, metaData, progress, doc, !converts, tile);
    if (tile) QVImageRelease(tile);
    if (err == 0 && doc) err = sink(row, column, doc);
    if (doc) QVDocRelease(doc);
    if (err) break;
    // Progress counts places in the full grid, including cells left out: with 4 columns, row 1
    // column 2 reports 1 * 4 + 2 + 1 = 7.
    if (progress) QVProgressDoProgressUpdateStage(progress, row * columns + column + 1);
  }
  // After a break a cut may still be reading the picture, so it is waited for before the picture
  // is released.
  ahead.drop();
  if (progress) QVProgressDoProgressEndStage(progress);
  QVImageRelease(picture);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int GDStackDocCtrlr::createTileDoc(QVImageRef image, QVMetaDataRef metaData, QVColorProfileRef profile,
                                   QVProgressRef progress, QVDocRef& outDoc, double resolution, QVDensityUnits units,
                                   bool convert) {
  (void)progress;
  outDoc = nullptr;
  if (!image) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVColorProfileRef working = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  QVImageRef pixels = image;
  // An extra reference lets the cleanup release pixels in the same way whether they are the
  // caller's image or a converted one.
  QVImageRetain(pixels);
  int err = 0;
  // The conversion goes into a new image, leaving the caller's pixels unchanged. It is skipped
  // when both profiles have the same standard.
  if (convert && profile && working && QVColorProfileGetStandard(profile) != QVColorProfileGetStandard(working)) {
    QVImageRef converted = nullptr;
    const _QVRect b = QVImageGetBounds(image);
    err = QVImageCreateWithParams2({0, 0, b.width, b.height}, QVImageGetDepth(image), QVImageGetNumPlanes(image),
                                   QVImageGetColorSpaceType(image), QVImageGetTransparency(image),
                                   kQVImageDataSourceMemory, &converted);
    if (err == 0)
      err = GDStackDocBuilder::convertProfile(working, profile, image, converted, QVProcessGetNumProcessors());
    QVImageRelease(pixels);
    pixels = converted;
  }
  // The document is tagged with the requested profile even when convert is false, so the pixels
  // must then already be in it.
  QVColorProfileRef tag = profile ? profile : working;
  const _QVRect bounds{0, 0, pixels ? QVImageGetWidth(pixels) : 0, pixels ? QVImageGetHeight(pixels) : 0};
  // Other units, or a resolution of zero or less, give 300 in unit 1.
  const bool resolved = (units == 1 || units == 2) && resolution > 0;
  QVDocRef doc = err == 0 ? QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(pixels),
                                                  QVImageGetNumPlanes(pixels), resolved ? units : 1,
                                                  resolved ? resolution : 300.0, resolved ? resolution : 300.0)
                          : nullptr;
  QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  // Covers a failed document as well as a failed layer, since the layer is null in both cases.
  if (err == 0 && !layer) err = 1002;
  if (err == 0) {
    QVLayerSetImage(layer, pixels);
    QVDocSetColorProfile(doc, tag);
    if (metaData) QVDocSetMetaData(doc, metaData);
    outDoc = doc;
    // Cleared so that the cleanup below releases the document only when it was not handed out.
    doc = nullptr;
  }
  if (doc) QVDocRelease(doc);
  if (pixels) QVImageRelease(pixels);
  if (working) QVColorProfileRelease(working);
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}
