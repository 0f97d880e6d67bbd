// The crop tool's layer on a preview: the part cut away dimmed, the composition guides, the outline
// and its eight grips of a crop rectangle (turned or upright) and a straightening line being drawn.
#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include "QVCoreTypes.h"
#include "QVCoreViewOverlayTool.h"

class QVCoreViewCropLayer : public QVCoreViewOverlayTool {
 public:
  // Half the side of a grip, view points.
  static constexpr double kHandleHalf = 4.0;
  // The guides by code: thirds, grid, diagonal, triangle, golden ratio, golden spiral, none.
  enum Guides { kThirds, kGrid, kDiagonal, kTriangle, kGoldenRatio, kGoldenSpiral, kNoGuides };

  QVCoreViewCropLayer() = default;

  // The crop: a rectangle of photo pixels at 100 % turned by an angle (degrees) about its centre.
  void setCropRect(const _QVRectF& rect) { fRect = rect; }
  _QVRectF cropRect() const { return fRect; }
  void setAngle(float angle) { fAngle = angle; }
  float angle() const { return fAngle; }
  // The guides' code (one out of range draws none), and the fine grid shown while the crop turns.
  void setOverlayType(int type) { fOverlayType = type; }
  int overlayType() const { return fOverlayType; }
  void setDetailedGrid(bool shown) { fDetailedGrid = shown; }
  bool detailedGrid() const { return fDetailedGrid; }
  // The guides mirrored left to right and top to bottom; with auto-hide they show only while the
  // crop is being adjusted (a grip or the crop dragged, the crop turned).
  void setOverlayFlip(bool horizontal, bool vertical) { fFlipHorizontal = horizontal, fFlipVertical = vertical; }
  bool overlayFlipHorizontal() const { return fFlipHorizontal; }
  bool overlayFlipVertical() const { return fFlipVertical; }
  void setOverlayAutoHide(bool on) { fAutoHide = on; }
  bool overlayAutoHide() const { return fAutoHide; }
  void setAdjusting(bool on) { fAdjusting = on; }
  bool adjusting() const { return fAdjusting; }
  // The straightening line being drawn (view points), shown or not.
  void setStraightenLine(bool shown, QPointF from, QPointF to);
  bool straightenLineShown() const { return fLineShown; }

  // A point of a rectangle turned by an angle (degrees) about its centre: sx, sy from -1 to 1
  // across its sides.
  static QPointF corner(const _QVRectF& rect, float angle, double sx, double sy);
  // The guides of a code over a w x h rectangle in its own frame (x across, y down), with the fine
  // grid when asked.
  static QPainterPath guidesPath(int type, double w, double h, bool detailed);
  // The guides this layer shows over its crop in the crop's frame: the code's, mirrored as asked,
  // none while auto-hidden; the fine grid whenever it is asked for.
  QPainterPath shownGuides() const;

  // Asks the view to paint what changed since the last draw: for an upright crop drawn upright on a
  // view of this size, the bands about its old and new strokes and the band between its old and new
  // edges; otherwise the view whole.
  void redrawChanged();

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its marks itself.
  bool drawsNothing() const override { return false; }

 protected:
  ~QVCoreViewCropLayer() override;

 private:
  // What the layer draws on the view besides the shade (the outline, grips and guides), and the
  // crop's rectangle there; false when the crop is turned or not shown.
  bool strokesOnView(QRegion* strokes, QRect* crop) const;

  _QVRectF fRect{0, 0, 0, 0};
  float fAngle = 0.0f;
  int fOverlayType = kThirds;
  bool fDetailedGrid = false;
  bool fFlipHorizontal = false;
  bool fFlipVertical = false;
  bool fAutoHide = false;
  bool fAdjusting = false;
  bool fLineShown = false;
  QPointF fLineFrom;
  QPointF fLineTo;
  // What the last draw covered.
  bool fDrawnAligned = false;
  QRegion fDrawnStrokes;
  QRect fDrawnCrop;
  QSize fDrawnViewSize;
};
