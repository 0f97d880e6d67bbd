// The tiling bundle of a resize group: the finished output cut into tiles for printing in parts,
// by a count of rows and columns or by a tile size, with an overlap between neighbours; the
// sizes in any unit, the counts and each tile's rectangle in output pixels.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <vector>

#include "GDUnitUtils.h"
#include "QVCoreStackBundle.h"
#include "QVGeometry.h"
#include "QVImage.h"

class GDStackCtrlr;

class GDStackBundleTiling : public QVCoreStackBundle {
 public:
  // The picture being tiled: its resolution and the size of its output at 100 % (the cropped,
  // resized output); all 0 without a stack controller.
  struct DocInfo {
    double resolution = 0.0;
    QVDensityUnits densityUnits = kQVDensityNone;
    double width = 0.0, height = 0.0;
  };
  // The most tiles a grid may have: a larger grid is refused.
  static constexpr int kMaxTiles = 4096;

  static QVCoreStackNode* create(const QString& classID);
  QVCoreStackBundle* createCopy() const override;

  void setUseTileCount(bool use);
  bool useTileCount() const { return fUseTileCount; }
  // Stored counts; 0 or below is ignored.
  void setTileRows(int rows);
  void setTileCols(int cols);
  // The counts in effect (at least 1): the stored ones when counting, else as many tiles as the
  // output needs at the tile size less the overlap.
  int tileRows() const;
  int tileCols() const;
  // The size given in units, kept in the tile units (converted with the output's shorter side as
  // the reference); nothing changes when the conversion fails.
  void setTileWidth(double value, TileUnits units);
  void setTileHeight(double value, TileUnits units);
  // The tile size in effect, overlap included and limited (at least two inches, at most the
  // output), in units; 0 without a stack controller or when a conversion fails.
  double tileWidth(TileUnits units) const;
  double tileHeight(TileUnits units) const;
  void setTileUnits(TileUnits units);
  TileUnits tileUnits() const { return fTileUnits; }
  double storedTileWidth() const { return fTileWidth; }
  double storedTileHeight() const { return fTileHeight; }
  void setTileOverlap(double value, TileUnits units);
  // The overlap in effect (at most half the tile), in units; 0 when a conversion fails.
  double tileOverlap(TileUnits units) const;
  void setTileOverlapUnits(TileUnits units);
  TileUnits tileOverlapUnits() const { return fOverlapUnits; }
  void setShowOverlay(bool show) { fShowOverlay = show; }
  bool showOverlay() const { return fShowOverlay; }
  // The pixel rectangle of tile (row, column), overlap included: (c (tw - ov), r (th - ov), tw,
  // th); the last row and column may reach past the output, which the callers cut.
  _QVRectF rectForTile(int row, int column) const;
  // The screen render's grid: input is the picture at scale times the output's size; with the
  // overlay shown and a tile size that stays above 0 at that scale, the input
  // with every tile's outline drawn in lines of 2 and 3 times the screen's device pixel ratio
  // (one reference in outImage), else the input with one more reference. 0; the overlay's codes.
  int createPreviewImage(QVImageRef input, double scale, double devicePixelRatio, QVImageRef* outImage) const;
  // The outlines that grid draws over a picture of those bounds at scale: the tiles, each cut to
  // the picture; none while the overlay is hidden or the tile size is empty at that scale.
  std::vector<_QVRectF> screenOutlines(_QVRect bounds, double scale) const;
  // A quarter turn of the picture: the tile's width and height, and the counts of rows and
  // columns, change places.
  void turnQuarter();

  // The limits of a size and of an overlap against a reference length in pixels (the value in
  // its units, the result in the same units): false when a conversion fails.
  static bool constrainTileSize(double resolution, QVDensityUnits density, double reference, double value,
                                TileUnits units, double& out);
  static bool constrainTileOverlap(double resolution, QVDensityUnits density, double reference, double value,
                                   TileUnits units, double& out);
  void docInfo(DocInfo& info) const;
  // The picture the bundle measures, when it lies in no stack (tests, the settings' own readers).
  void setDocInfoForTesting(const DocInfo& info) {
    fTestInfo = info;
    fHasTestInfo = true;
  }

 protected:
  explicit GDStackBundleTiling(const QString& classID);
  GDStackBundleTiling(const GDStackBundleTiling& other) = default;
  ~GDStackBundleTiling() override;
  // "TilingUseCount", "TilingColumns", "TilingRows", "TilingWidth", "TilingHeight",
  // "TilingSizeUnits", "TilingOverlap", "TilingOverlapUnits"; a missing key or one of another
  // type reads as 0.
  CFDictionaryRef createOwnInfo() const override;
  int readOwnInfo(CFDictionaryRef own, bool apply) override;
  void resetOwn() override;
  bool ownIsDefault() const override;

 private:
  bool hasStack() const;
  // A length in the tile units converted with a reference, false when it cannot be.
  bool convert(double reference, double value, TileUnits from, double& out, TileUnits to) const;

  bool fShowOverlay = true;
  bool fUseTileCount = false;
  double fTileWidth = 8.0;
  double fTileHeight = 10.0;
  TileUnits fTileUnits = kTileInches;
  int32_t fTileRows = 3;
  int32_t fTileCols = 3;
  double fOverlap = 0.0;
  TileUnits fOverlapUnits = kTileInches;
  DocInfo fTestInfo;
  bool fHasTestInfo = false;
};
