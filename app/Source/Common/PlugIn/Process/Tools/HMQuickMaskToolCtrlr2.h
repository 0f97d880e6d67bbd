// The quick mask tool: rough keep and drop strokes on the preview refined to the photo's edges
// (Apply, on a worker), the result installed in the target adjustment's mask as one step on Done
// or when another tool is picked; Escape gives it up.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

#include "CBaseCore.h"
#include "HMToolCtrlr2.h"
#include "IPCQuickMask.h"
#include "PCUndoCmdQuickMask.h"
#include "ZarvoQuickMaskHUD.h"

class IQVModuleCtrlr;
class KTZUndoStack;
class IPCMaskEditing;
class QPainter;
class QVCoreViewController;
class QVCoreViewLayerQuickMask;

class HMQuickMaskToolCtrlr2 : public HMToolCtrlr2, public IPCQuickMask {
  Q_OBJECT

 public:
  // The overlay's name on the view (the brush's outline).
  static constexpr const char* kLayerName = "Quick Mask Tool";

  HMQuickMaskToolCtrlr2();
  ~HMQuickMaskToolCtrlr2() override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override {}

  // The edit controller the mask is made through (not owned).
  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  // The view drawn on, held weakly: a view controller that goes first leaves the tool without one.
  void attachToView(QVCoreViewController* view);

  // Made current: the strokes' picture made and the overlay shown (0; 1026 without a target
  // whose mask keeps pixels: the bar says so). Left: the mask made so far installed as one
  // "Quick Mask" step when install is true and there is one; nothing changes otherwise.
  int start();
  void finish(bool install);
  bool running() const { return fRunning; }

  // Strokes at view points: a left drag paints keep (or drop, or the other with Alt); false when
  // the tool is not running or is refining. widths: each point's share of the brush size (a pen's
  // pressure, 0..1; the stroke is never under a pixel across), 1 for the mouse.
  bool mousePress(QPointF view, Qt::KeyboardModifiers modifiers, double width = 1.0);
  bool mouseMove(QPointF view, double width = 1.0);
  bool mouseRelease(QPointF view, double width = 1.0);
  bool stroking() const { return fStroking; }

  // The bar's and the panel's commands.
  void apply() override;
  // Done: the mask installed; then finished is called so another tool is picked.
  void done() override;
  void reset() override;
  bool canApply() const override;
  bool canComplete() const override;
  bool canReset() const override;
  bool keep() const override { return fKeep; }
  void setKeep(bool keep);
  // Screen pixels across, kept within kSizeMin ... kSizeMax; the tool controller hands over the
  // quick mask's brush values (its size and mode, which the bar and the brush keys change).
  static constexpr int kSizeMin = 1, kSizeMax = 500;
  int brushSize() const { return fSize; }
  void setBrushSize(int size);
  // The panel shown while the tool runs ("QuickMaskShowHUD", on by default).
  void setShowHUD(bool show) override;
  bool showHUD() const override;
  // The strokes' tint over the preview, 0..1 ("QuickMaskOverlayOpacity", half by default): stored
  // and shown at once.
  void setOverlayOpacity(float opacity) override;
  float overlayOpacity() const override;
  // Whether the installed mask's edge is refined ("QuickMaskRefineEdge", on by default).
  void setRefineEdge(bool refine) override;
  bool refineEdge() const override;
  // What the bar shows beside its controls (empty while the tool can work).
  QString note() const override { return fNote; }

  // The marks (255 keep, 0 drop, 128 none) and the mask of the last Apply (null before one).
  const QImage& marks() const { return fMarks; }
  const QImage& mask() const { return fMask; }
  ZarvoQuickMaskHUD* hud() const { return fHUD; }
  // The layer on the view (the brush's outline).
  QVCoreViewLayerQuickMask* overlay() const { return fLayer.get(); }
  // While the tool runs, its strokes, passes and resets are steps of its own history, which the
  // module's undo and redo work on; left, the module's history is its own again.
  KTZUndoStack* undoStack() const { return fUndo.get(); }
  // What a step gives back.
  using State = PCUndoCmdQuickMask::State;
  void restore(const State& state);
  // Tells the bar after every change; finished after Done.
  std::function<void()> changed;
  std::function<void()> finished;

 private:
  IPCMaskEditing* editController() const;
  bool pictureOfView(QPointF view, QPointF& picture, double& scale) const;
  void paintTo(QPointF view, double width);
  void updateHUD();
  void show();
  void notify();
  // The layer's outline as the brush is now: radius half the size, coloured by the mode.
  void updateBrushSize();
  State state() const { return {fMarks, fMask, fStrokesSinceApply}; }
  // The change from before to now as one step of the tool's history.
  void pushStep(PCUndoCmdQuickMask::Kind kind, const State& before);

  IQVModuleCtrlr* fController = nullptr;
  QPointer<QVCoreViewController> fView;
  QVRef<QVCoreViewLayerQuickMask> fLayer;
  QPointer<ZarvoQuickMaskHUD> fHUD;
  QImage fMarks, fMask;
  bool fRunning = false, fStroking = false, fBusy = false;
  bool fKeep = true, fStrokeKeep = true;
  bool fStrokesSinceApply = false;
  int fSize = 40;
  QPointF fLast;
  double fLastWidth = 1.0;
  QString fNote;
  std::unique_ptr<KTZUndoStack> fUndo;
  State fStrokeBefore;
};
