// The AI quick mask tool: a click on the photo picks the part of like colour under the pointer
// (the segmentation's connected segments), Alt or Remove mode takes it off again; the parts
// picked are shown over the preview and made the target adjustment's mask as one "AI Quick Mask"
// step on Done (or when another tool is picked); Cancel or Escape leaves none. While it runs each
// pick, drop and reset is a step of its own history, which the Edit menu's Undo and Redo work on.
#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "HMToolCtrlr2.h"

class IQVModuleCtrlr;
class IPCMaskEditing;
class KTZUndoStack;
class QVAIQuickMask;
class QVCoreViewController;

class HMAIQuickMaskToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  HMAIQuickMaskToolCtrlr();
  ~HMAIQuickMaskToolCtrlr() override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override {}

  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  void attachToView(QVCoreViewController* view);

  // Made current: the photo segmented (once per photo, behind "Analyzing Image") and the picked
  // parts' overlay begun; 0, or 1026 without a target whose mask keeps pixels (the bar says so).
  int start();
  // Left: the parts picked installed as one step when install is true and any are picked.
  void finish(bool install);
  bool running() const { return fRunning; }

  // A press on the photo picks (or with Alt, or in Remove mode, drops) the segment under it.
  bool mousePress(QPointF view, Qt::KeyboardModifiers modifiers);
  // Picks or drops the segment under a point of the segmentation's picture; false outside it.
  bool pickAt(QPoint picture, bool add);

  void done();
  void reset();
  bool adding() const { return fAdding; }
  void setAdding(bool adding);
  // The mode, the application's "AIQuickMaskBrushMode": painted out, the mask installed is all
  // but the parts picked; painted in, the parts themselves.
  bool paintOut() const;
  void setPaintOut(bool paintOut);
  bool canComplete() const { return fRunning && !fPicked.empty(); }
  const std::vector<uint16_t>& picked() const { return fPicked; }
  // The picked parts at the segmentation's size (Grayscale8, 255 on them); null when none.
  QImage mask() const;
  // The mask Done installs: the picked parts, or all but them when painted out.
  QImage installedMask() const;
  QString note() const { return fNote; }
  // The tool's own history while it runs (null otherwise); a step gives back the parts picked
  // through setSelection, which takes them only while the tool runs.
  KTZUndoStack* undoStack() const { return fUndo.get(); }
  void setSelection(const std::vector<uint16_t>& picked);

  std::function<void()> changed;
  std::function<void()> finished;

 private:
  IPCMaskEditing* editController() const;
  void show();
  void notify();
  void pushStep(const QString& text, const std::vector<uint16_t>& before);
  void endHistory();

  IQVModuleCtrlr* fController = nullptr;
  QPointer<QVCoreViewController> fView;
  std::shared_ptr<const QVAIQuickMask> fSegments;
  std::vector<uint16_t> fPicked;
  bool fRunning = false, fAdding = true;
  QString fNote;
  std::unique_ptr<KTZUndoStack> fUndo;
};
