// The edit controller as the masking, quick mask, super select, liquify and retouch tools drive
// it: strokes and shapes on the target's mask, the quick mask's picture, the retouch strokes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

#include "CBaseCore.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackMaskStroke.h"
#include "QVLineMaskShape.h"
#include "QVPreviewBugModel.h"

class QUndoCommand;
class QVAIQuickMask;
class QVCoreStackLayer;
class QVCoreStackMaskBundleColor;

class IPCMaskEditing {
 public:
  // A retouch stroke's brush: the radius in canvas pixels at 100 %, feather and opacity 0..1.
  struct RetouchBrush {
    float radius = 20.0f;
    float feather = 0.5f;
    float opacity = 1.0f;
    // A heal's (0 heal, 1 stamp, 2 copy, 3 move). A copy or a move takes the painted area as its
    // source and puts the heal beside it, where the source would have been (or at the Alt-click).
    int healMode = 0;
    // An erase's fill: 0 the older inpainting (Navier-Stokes), 1 Telea's.
    int inpaintType = 1;
    // A pen's stroke: at each point of the path, the radius its pressure gave (canvas pixels, at
    // most radius) and that pressure (0..1); empty (or of another length than the path): the
    // radius all along.
    QVector<QPointF> penRadii{};
  };

  // A heal stroke of the target layer's retouch group where the canvas shows it: where its path's
  // first point and its source lie (canvas pixels at 100 %), and its radius there.
  struct HealOnCanvas {
    QVRef<QVCoreStackBundle> bundle;
    QPointF destination, source;
    double radius = 0.0;
    // The area its source is read from, before its scale and turn: the middle and the size of the
    // stroke's box as it lies at the source (canvas pixels); the scale of each side and the turn
    // (degrees, clockwise) it is read through about that middle.
    QPointF frameCentre;
    QSizeF frameSize;
    double scaleX = 1.0, scaleY = 1.0, angle = 0.0;
    // Its opacity and feather, 0..1.
    double opacity = 1.0, feather = 0.0;
    // The stroke's points after its first, less its first (canvas pixels; empty for a dab): its
    // whole length at the destination, and beside its source.
    QVector<QPointF> along;
  };

  virtual QVCoreStackLayer* targetLayer() const = 0;

  // A brush stroke in the target layer's or bundle's mask, at points of the canvas at 100 %.
  virtual int beginMaskStroke(QPointF canvas, const QVCoreStackMaskStroke::Brush& brush) = 0;
  virtual void continueMaskStroke(QPointF canvas, float sizeScale = 1.0f, float opacityScale = 1.0f) = 0;
  virtual void endMaskStroke() = 0;
  // The adjustment brush's target: 0 when the target is a local adjustment of the target layer,
  // else a new one is made the target (one "Add Adjustment" step, the Local tab shown), with
  // nothing to answer first; a code when none can be made.
  virtual int makeBrushAdjustment() = 0;
  // The target bundle's painted mask chiselled or blurred as a whole, as one step of the text.
  virtual int setTargetBundleMaskEdge(const QVCoreStackMaskStroke::Brush& brush, const QString& text) = 0;

  // The target bundle's mask bugs and line shapes, placed on the photo maskBugPhoto gives.
  virtual std::vector<QVPreviewBugModelHolder> targetMaskBugs() const = 0;
  virtual QSize maskBugPhoto() const = 0;
  virtual bool maskBugPlaceOfCanvas(QPointF canvas, QPointF& place) const = 0;
  virtual bool canvasOfMaskBugPlace(QPointF place, QPointF& canvas) const = 0;
  virtual int beginMaskBugEdit() = 0;
  virtual int showMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs) = 0;
  virtual void endMaskBugEdit(const QString& text) = 0;
  virtual void cancelMaskBugEdit() = 0;
  virtual bool maskBugEditRunning() const = 0;
  virtual int setTargetMaskBugs(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text) = 0;
  virtual std::vector<QVLineMaskShape> targetMaskLines() const = 0;
  // wrap, when given, is handed the mask's change (made already) and returns the step pushed, which owns it.
  using StepWrap = std::function<QUndoCommand*(QUndoCommand* change)>;
  virtual int setTargetMaskLines(const std::vector<QVLineMaskShape>& shapes, const QString& text,
                                 const StepWrap& wrap = {}) = 0;
  // The colour range of the bugs' mask.
  virtual bool maskBugColorRangeOffered() const = 0;
  virtual bool targetMaskColorRange(QColor& colour, bool& inForce, int& tolerance) const = 0;
  virtual int showMaskColorRange(bool inForce, const QColor* colour, int tolerance) = 0;

  // The quick mask from strokes over a picture of the target, and super select over the same.
  virtual int beginQuickMaskStrokes() = 0;
  virtual QSize quickMaskPictureSize() const = 0;
  virtual QPointF quickMaskPictureOfCanvas(QPointF canvas, double& outScale) const = 0;
  virtual void showQuickMaskStrokes(const QImage& marks, const QImage& mask) = 0;
  virtual void setQuickMaskStrokesOpacity(float opacity) = 0;
  virtual int refineQuickMaskStrokes(const QImage& marks, QImage& outMask) = 0;
  virtual int installQuickMaskStrokes(const QImage& mask, bool refineEdge) = 0;
  // The mask as the target's colour mask: its pixels (the edge refined when the colour mask says
  // so) with what the colour mask holds of how it was made; one step with the text.
  virtual int installQuickMaskStrokes(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                                      const QString& text) = 0;
  virtual void endQuickMaskStrokes() = 0;
  virtual std::shared_ptr<const QVAIQuickMask> targetSegmentsHeld(int& outErr) = 0;
  virtual int beginSuperSelectPicture() = 0;
  // The additions take the mask as a colour mask with what the colour mask says of how it was
  // made (the segments picked, painted out); its pixels are the mask's.
  virtual int addSuperSelectAdjustment(const QImage& mask, const QVCoreStackMaskBundleColor& color) = 0;
  // The mask as the mask of a new filter of the class (a style's settings in it when its id is
  // given): an effect at the place in the effects group, else a local adjustment; one step.
  virtual int addSuperSelectFilter(const QImage& mask, const QVCoreStackMaskBundleColor& color, bool effect,
                                   const QString& classID, const QString& styleID, int insertIndex) = 0;
  // That filter shown on the photo without a step until the preview ends.
  virtual int previewSuperSelectFilter(const QImage& mask, bool effect, const QString& classID,
                                       const QString& styleID, int insertIndex) = 0;
  // A preset's effects that take a mask, each masked by the mask: shown on the photo without a
  // step until the preview ends, or inserted at the place in the effects group as one step.
  virtual int previewSuperSelectPreset(const QImage& mask, const QString& presetID, int insertIndex) = 0;
  virtual int addSuperSelectPreset(const QImage& mask, const QVCoreStackMaskBundleColor& color,
                                   const QString& presetID, int insertIndex) = 0;
  virtual void endSuperSelectPreview() = 0;
  virtual bool superSelectPreviewShown() const = 0;
  // The file name of the document being edited (the diagnostics name their files by it).
  virtual QString superSelectDocumentName() const = 0;
  // The feather of the target bundle's mask (-1 without one), and the mask feathered while a
  // control moves (final false) and as it settles (final true, one step a gesture).
  virtual int targetMaskFeather() const = 0;
  virtual int featherTargetMask(int value, bool final) = 0;

  // The liquify tools' mesh over the preview.
  virtual void setShowLiquifyMesh(bool on) = 0;
  virtual bool showLiquifyMesh() const = 0;

  // Retouch strokes of the target layer, and its heals read and moved.
  virtual int applyRetouchStroke(const QString& kind, const QVector<QPointF>& path, const RetouchBrush& brush,
                                 const QPointF* source) = 0;
  virtual QVector<HealOnCanvas> heals(int* last = nullptr) const = 0;
  virtual int moveHeal(QVCoreStackBundle* heal, QPointF destination, QPointF source) = 0;
  virtual int deleteHeal(QVCoreStackBundle* heal) = 0;
  // A heal's source mirrored left to right (horizontal) or top to bottom about the stroke, or its
  // source picked afresh about the stroke as a new heal's is (the mirroring undone), one step each.
  virtual int flipHeal(QVCoreStackBundle* heal, bool horizontal) = 0;
  virtual int restartHeal(QVCoreStackBundle* heal) = 0;
  // A heal's source read through a scale of each side and a turn (degrees, clockwise) about the
  // middle of its area, that middle put at a canvas point; one "… Change" step (none when nothing
  // changes: 0).
  virtual int transformHeal(QVCoreStackBundle* heal, QPointF frameCentre, double scaleX, double scaleY,
                            double angle) = 0;
  // A heal's opacity (opacity true) or feather set, 0..1: shown while a control moves (final
  // false, no step) and, as it settles (final true), one "… Change" step for the whole gesture
  // (none when it ends where it began).
  virtual int setHealBrush(QVCoreStackBundle* heal, bool opacity, double value, bool final) = 0;
  // A liquify stroke shown as it is drawn (no step), and the target layer's liquify strokes:
  // where each was begun on the canvas, taken out or moved as one step.
  virtual int showLiquifyStrokeUnderWay(const QString& kind, const QVector<QPointF>& path,
                                        const RetouchBrush& brush) = 0;
  virtual QVector<QPointF> liquifyStrokeStarts() const = 0;
  // The index-th stroke's path on the canvas and its radius in canvas pixels (false without such a
  // stroke, or where the canvas does not show its path).
  virtual bool liquifyStrokeOnCanvas(int index, QVector<QPointF>& path, double& radius) const = 0;
  virtual int deleteLiquifyStroke(int index) = 0;
  virtual int moveLiquifyStroke(int index, QPointF by) = 0;
  // The index-th liquify stroke's size (size true) or pressure set as one step.
  virtual int setLiquifyStrokeBrush(int index, bool size, int value) = 0;

 protected:
  ~IPCMaskEditing() = default;
};
