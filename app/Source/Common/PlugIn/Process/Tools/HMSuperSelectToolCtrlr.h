// The super select tool: the part of like colour under the pointer is highlighted, a click adds it
// to the parts picked or takes it off (each click a step of the tool's own undo, Ctrl+Z while it is
// current), and Add (or Return) makes them the mask of a new local adjustment as one step and
// starts afresh; Done (or Escape) leaves without adding. While nothing is picked, the feather of the
// target's mask (the adjustment last added) can be changed, a drag one step.
#pragma once

#include <QImage>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HMToolCtrlr2.h"

class IQVModuleCtrlr;
class KTZUndoStack;
class IPCMaskEditing;
class QVAIQuickMask;
class QVCoreViewController;

class HMSuperSelectToolCtrlr : public HMToolCtrlr2 {
  Q_OBJECT

 public:
  HMSuperSelectToolCtrlr();
  ~HMSuperSelectToolCtrlr() override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  void UpdateCursor() override {}

  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  void attachToView(QVCoreViewController* view) { fView = view; }

  // A selection begun: the photo segmented (once per photo, behind "Analyzing Image") and its
  // overlay shown; the first click puts the tool's own undo in front of the document's. 0; 1026
  // without a layer with pixels (the bar says so).
  int start();
  // Ended: the parts picked added as a new masked local adjustment when add is true and any are
  // picked; the overlay and the tool's undo taken away.
  void finish(bool add);
  bool running() const { return fRunning; }

  // The pointer over the view: the segment under it highlighted (nothing repainted while it stays
  // on one segment, nor over one already picked). True when the highlight changed.
  bool hover(QPointF view);
  // A click on the view: the segment under it added or, when picked already, taken off, as one
  // step of the tool's undo. False where there is no segment.
  bool click(QPointF view);
  // The same for a point of the tool's picture.
  bool hoverAt(QPointF picture);
  bool clickAt(QPointF picture);

  // Add: what is picked added as one step, then a fresh selection. Done: left without adding.
  void add();
  void done();

  // The mode, the application's "SuperSelectBrushMode": painted out, Add masks all but the parts
  // picked. Every selection starts painted in.
  bool paintOut() const;
  void setPaintOut(bool paintOut);

  bool canAdd() const { return fRunning && !fPicked.empty(); }
  // The feather of the target bundle's mask: editable while a selection runs with nothing picked
  // and the target holds a mask; its value then (0 otherwise).
  bool canEditFeather() const;
  int featherValue() const;
  // The feather control moving (each value shown on the photo) and settled: one step per drag.
  void startFeatherChange(int value);
  void endFeatherChange(int value);
  const std::vector<uint16_t>& picked() const { return fPicked; }
  uint16_t hovered() const { return fHovered; }
  KTZUndoStack* undoStack() const { return fUndo.get(); }
  QString note() const { return fNote; }
  // The picked parts at the segmentation's size (Grayscale8, 255 on them); null when none.
  QImage mask() const;
  // The tool's undo steps: the picked parts put back.
  void setPicked(const std::vector<uint16_t>& picked);

  std::function<void()> changed;
  std::function<void()> finished;

 private:
  IPCMaskEditing* editController() const;
  QPointF pictureOf(QPointF view) const;
  uint16_t segmentUnder(QPointF picture) const;
  void show();
  void notify();

  IQVModuleCtrlr* fController = nullptr;
  QVCoreViewController* fView = nullptr;
  std::shared_ptr<const QVAIQuickMask> fSegments;
  std::unique_ptr<KTZUndoStack> fUndo;
  std::vector<uint16_t> fPicked;
  uint16_t fHovered = 0;
  bool fRunning = false;
  QString fNote;
};
