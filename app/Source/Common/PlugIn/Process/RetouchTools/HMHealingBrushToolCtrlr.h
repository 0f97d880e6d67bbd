// The healing brush: its strokes' path and source, the mode of the strokes it paints, and the editing
// of a heal already painted (its outlines and handles on the photo, the hit test, a drag of either
// that ends in one place, the frame that scales and turns its source).
#pragma once

#include <QPointF>
#include <QSizeF>

#include <array>
#include <functional>
#include <vector>

#include "HMRetouchToolCtrlrBase2.h"
#include "QVCropOverlayGripper.h"
#include "QVHealOverlayShape.h"

class KTZSettings;
class QPainter;

class HMHealingBrushToolCtrlr : public HMRetouchToolCtrlrBase2 {
  Q_OBJECT

 public:
  // The part of a heal under the pointer.
  enum class Part { kNone = 0, kSource = 1, kDestination = 2 };
  // A heal on the canvas (pixels at 100 %): where it paints, where it takes its pixels from, and
  // the brush's radius.
  struct Heal {
    QPointF destination;
    QPointF source;
    double radius = 0.0;
    const void* id = nullptr;  // what the heal is kept in (compared, never followed)
    // The area its source is read from (its frame): the middle and the size before the scale,
    // the scale of each side and the turn (degrees, clockwise) about that middle.
    QPointF frameCentre;
    QSizeF frameSize;
    double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
    // How much of its pixels it paints and how soft its edge is, 0..1.
    double opacity = 1.0, feather = 0.0;
    // The stroke's points after its first, less its first (empty for a dab): the destination and
    // the source reach the brush's radius about the whole line, each at its own place.
    std::vector<QPointF> along;
  };

  // How a new stroke takes its source (the bar's order): blended into the tone about the stroke,
  // copied as it is, the painted area copied beside itself, or moved there (its place filled).
  enum class Mode { kHeal = 0, kStamp = 1, kCopy = 2, kMove = 3 };
  static constexpr int kModeCount = 4;
  // The module's store that keeps the mode (not owned; none: every stroke heals).
  void setSettings(KTZSettings* settings) { fSettings = settings; }
  // The mode of the strokes still to be painted; strokes painted keep their own. A stored value
  // out of range reads as a heal; setHealMode ignores one.
  Mode healMode() const;
  void setHealMode(int mode);

  // The heals on the photo and the one selected (target: an index of heals, or -1 for none).
  void setHeals(const std::vector<Heal>& heals, int target);
  // The heals on the photo read again (after a stroke, an undo, a drag), in the order they were
  // painted, and the one painted last (an index, or -1): the heal selected stays so while it is
  // there, found by its id; else (its stroke undone, or none selected yet) the newest, unless none
  // was asked for since. takeLast: the one painted last, always (the newest when it is gone).
  void update(const std::vector<Heal>& heals, int last, bool takeLast);
  // None selected until a press or a stroke selects one (Escape).
  void selectNone();
  // The selected heal's id (none without).
  const void* targetId() const { return shown() ? fHeals[size_t(fTarget)].id : nullptr; }
  // One heal, selected (shown false: none, e.g. after its stroke was undone).
  void setHeal(const Heal& heal, bool shown) { shown ? setHeals({heal}, 0) : setHeals({}, -1); }
  bool shown() const { return fTarget >= 0; }
  int target() const { return fTarget; }
  const std::vector<Heal>& heals() const { return fHeals; }
  // The selected heal (an empty one without).
  Heal heal() const { return shown() ? fHeals[size_t(fTarget)] : Heal(); }

  // The selected heal's part under a canvas point, anywhere along its stroke; slop widens the hit
  // in canvas pixels (the handles' size on the screen). The source wins where the two overlap, as
  // it is the one that moves.
  Part hitTest(QPointF canvas, double slop) const;
  // Of every heal, the one under a canvas point, the selected one first (-1 for none), and its
  // part.
  int heldAt(QPointF canvas, double slop, Part& part) const;

  // The heal under the pointer while nothing is pressed (-1 for none) and its part, as a press
  // there would take it: drawn with its source and destination as the selected one is, the brush
  // hidden over it. None during a drag, a stroke or in transform mode. True when it changed.
  bool setHover(QPointF canvas, double slop);
  int hover() const;
  Part hoverPart() const { return hover() >= 0 ? fHoverPart : Part::kNone; }

  // A press on a heal's source or destination selects that heal and starts dragging the part
  // (true); any other press is the brush's.
  bool press(QPointF canvas, double slop);
  void move(QPointF canvas);
  // The drag's end: true with the heal's new places when the part moved; a drag that ends where
  // it began (or none under way) gives false.
  bool release(QPointF canvas, Heal& moved);
  // A drag of a part, or of the frame in transform mode, under way.
  bool dragging() const { return fDragging != Part::kNone || fGripper != Gripper::kNone; }
  Part draggedPart() const { return fDragging; }

  // Transform mode: the selected heal's source frame on the photo, its grippers resizing (a
  // side, or two with the proportions kept), turning and moving it, its buttons mirroring its
  // source or picking it afresh. On only with a heal selected; asked off during a drag it goes
  // off at the drag's end.
  using Gripper = QVCropOverlayGripper;
  void setTransformMode(bool on);
  // The grippers' half side on the screen (pixels).
  static constexpr double kGripperReach = QVHealOverlayShape::kGripperHalf;
  bool transformMode() const { return fTransform; }
  // A heal's source frame through a map of canvas points (none: the canvas itself), its
  // grippers and buttons sized by handleScale (1 where the map gives screen pixels), the buttons
  // on the side away from the heal's destination.
  static QVHealOverlayShape frameShape(const Heal& heal, const QVHealOverlayShape::PointMap& toView,
                                       double handleScale, float devicePixelRatio = 1.0f);
  // The selected heal's frame (an empty one without).
  QVHealOverlayShape createOverlayShape(const QVHealOverlayShape::PointMap& toView, double handleScale) const;
  // The frame's corners on the canvas (top left, top right, bottom right, bottom left, before the
  // turn), and the turning handle's place (reach: the grippers' half side in canvas pixels).
  static std::array<QPointF, 4> frameCorners(const Heal& heal);
  static QPointF rotateHandle(const Heal& heal, double reach);
  // The selected heal's gripper or button under a canvas point in transform mode (none outside
  // them).
  Gripper gripperAt(QPointF canvas, double reach) const;
  // A press on a gripper or button starts its drag (true); moves resize, turn or move the frame
  // (keep: the proportions kept on a side or corner), a button's none; the release gives the
  // heal's frame as it ends, its scale made whole pixels of its size, and true when it changed.
  // A step that would shrink a side to nothing is left out. A press inside the frame let go where
  // it was made (the pointer never further than half a gripper from it) moves nothing: it is the
  // click that sets the next stroke's source there, as it does outside the frame (clicked: true
  // then). A button pressed gives false and the button (pushed) for its caller to act on.
  bool pressTransform(QPointF canvas, double reach);
  void moveTransform(QPointF canvas, bool keep);
  bool releaseTransform(QPointF canvas, bool keep, Heal& changed, bool* clicked = nullptr, Gripper* pushed = nullptr);
  Gripper activeGripper() const { return fGripper; }

  // Whether the heals not selected show their destinations (the bar's overlay "Auto"), or the
  // selected heal alone is drawn ("Selected"); hidden, they can still be pressed on and picked.
  void setOthersShown(bool shown) { fOthersShown = shown; }
  bool othersShown() const { return fOthersShown; }
  // The outlines, through the map from canvas points to the screen's and the view's scale
  // (screen pixels per canvas pixel): every heal's destination, thin (unless the others are
  // hidden), and the selected and the hovered heal's source and destination with their handles.
  void draw(QPainter& painter, const std::function<QPointF(QPointF)>& toView, double scale) const;

 private:
  Part partOf(const Heal& heal, QPointF canvas, double slop) const;

  KTZSettings* fSettings = nullptr;
  std::vector<Heal> fHeals;
  int fTarget = -1;
  bool fNoneSelected = false;  // Escape took the selection away
  bool fOthersShown = true;
  int fHover = -1;                 // the heal under the pointer, while it is the one kept in
  const void* fHoverId = nullptr;  // this (compared, never followed)
  Part fHoverPart = Part::kNone;
  Part fDragging = Part::kNone;
  bool fTransform = false;
  bool fTransformOffAtRelease = false;
  Gripper fGripper = Gripper::kNone;
  Heal fTransformStart;  // the frame at the press
  QPointF fTransformAt;  // the pointer at the last step
  QPointF fTransformPress;  // and at the press
  double fClickSlop = 0.0;  // how far from the press a click may end (canvas pixels)
  bool fTransformStrayed = false;  // the pointer went further than that
  QPointF fGrab;       // the press's point less the dragged part's centre
  QPointF fDragStart;  // that centre at the press
};
