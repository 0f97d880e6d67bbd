// The mask bug tool: radial and linear gradient masks of the target bundle placed, moved, sized
// and turned by dragging on the preview, each finished drag one "Mask Bug" step.
#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <vector>

#include "HMToolCtrlr2.h"
#include "IPCMaskBug.h"
#include "KTZMaskBugPreset.h"
#include "QVCoreViewOverlayMaskBug.h"
#include "QVPreviewBugModel.h"
#include "CBaseCore.h"

class IQVModuleCtrlr;
class IPCMaskEditing;
class QVCoreViewController;
class PCMaskBugOptionsBar;
class ZarvoToolOptionsBar;

class HMMaskBugToolCtrlr2 : public HMToolCtrlr2, public IPCMaskBug {
  Q_OBJECT

 public:
  // The overlay's name on the view.
  static constexpr const char* kLayerName = "Mask Bug Tool";
  // The preset bugs' names ("Vignette", "StrongVignette", "LinearTop", ...); empty for none.
  static const char* presetName(KTZMaskBugPreset preset);
  // A preset's settings copied into a bug (its centre kept): the user's stamped copy, else the
  // shipped one; false for none.
  static bool LoadMaskBugPreset(KTZMaskBugPreset preset, QVPreviewBugModelRef bug);
  // The preset whose settings a bug has (its centre aside), none for none.
  static KTZMaskBugPreset MaskBugPresetFromBugModel(QVPreviewBugModelRef bug);

  // Where a press lands (the overlay's hit areas).
  using Hit = QVCoreViewOverlayMaskBug::Hit;

  HMMaskBugToolCtrlr2();
  ~HMMaskBugToolCtrlr2() override;
  bool HasModalState() const override { return true; }
  bool IsInModalState() const override { return false; }
  // The view's cursor is the tool controller's.
  void UpdateCursor() override {}

  // The bar shown with the tool (not owned); a mask bug bar is linked back to the tool and
  // shows its state.
  void setTOB(ZarvoToolOptionsBar* bar);
  PCMaskBugOptionsBar* tob() const;
  // The bar shows the bugs: Add, Delete and Reset, the current bug's preset, opacity, feather
  // and shape, and the colour range where the bundle offers it.
  void RefreshTOB();

  // The bar's edits (see the interface); a preset, shape or button one step, a slider's drag
  // shown step by step and one step where it settles.
  void TOBBugPresetChanged(KTZMaskBugPreset preset) override { SetCurrentPreset(preset); }
  void TOBOpacitySliderChanging(int value) override { setMaskOpacity(value, false); }
  void TOBOpacitySliderChanged(int value) override { setMaskOpacity(value); }
  void TOBFeatherSliderChanging(int value) override { setFeatherSize(value, false); }
  void TOBFeatherSliderChanged(int value) override { setFeatherSize(value); }
  void TOBBugShapePopupChanged(QVPreviewBugShape shape) override { setShape(shape); }
  void TOBStampBugPresetClicked() override { StampCurrentPreset(); }
  void TOBResetMaskButtonClicked() override { resetBugs(); }
  void TOBAddBugButtonClicked() override { addBugAtCentre(); }
  void TOBDeleteBugButtonClicked() override { deleteSelectedBug(); }
  void TOBInvertMaskButtonClicked() override { invertBug(); }
  void TOBColorRangeMaskEnabledChanged(int state) override { setColorRangeEnabled(state == Qt::Checked); }
  void TOBColorRangeMaskValueChanging(int value) override { colorRangeValueChanging(value); }
  void TOBColorRangeMaskValueChanged(int value) override { colorRangeValueChanged(value); }
  int CurrentBugModelSelectorSize() const override { return bugCount(); }
  bool hasSelectedBug() const override { return fSelected >= 0; }

  // The edit controller the bugs are read and changed through (not owned).
  void setEditController(IQVModuleCtrlr* controller) { fController = controller; }
  // The overlay put on a view (none takes it off); shown while the tool is current.
  void attachToView(QVCoreViewController* view);
  void setShown(bool shown);

  // Mouse and keys at view points; true when the tool took the event. A press on a bug selects
  // it and drags the part hit; a press beside every bug adds one there (the template's settings)
  // and drags it, or with six already warns and adds none. Delete or Backspace removes the
  // selected bug; Shift while dragging the centre keeps it on its row or column.
  bool mousePress(QPointF view, Qt::KeyboardModifiers modifiers);
  bool mouseMove(QPointF view, Qt::KeyboardModifiers modifiers);
  bool mouseRelease(QPointF view);
  bool keyPress(int key);
  bool dragging() const { return fDrag != Hit::kNone; }
  // A drag left open (another tool was picked) ends as its step.
  void endDrag();
  // Another target bundle or stack: a drag ends, nothing is selected, the bar is told.
  void targetChanged();

  // The bugs as the bar shows them.
  int bugCount() const;
  int selectedBug() const { return fSelected; }
  // The selected bug's settings, or the template's when none is selected (copies).
  QVPreviewBugModelHolder currentBug() const;
  KTZMaskBugPreset CurrentPreset() const;
  int maskOpacity() const;  // 0..100
  int featherSize() const;  // 0..100
  QVPreviewBugShape shape() const;
  // The bar's edits, on the selected bug (one step each) or the template.
  void SetCurrentPreset(KTZMaskBugPreset preset);
  // The opacity and feather: a slider's steps (settled false) shown as they come, its settled
  // value one step.
  void setMaskOpacity(int value, bool settled = true);
  void setFeatherSize(int value, bool settled = true);
  void setShape(QVPreviewBugShape shape);
  // The selected bug (or the template) turned inside out.
  void invertBug();
  // A bug added at the photo's centre, the selected one removed, every bug removed.
  void addBugAtCentre();
  void deleteSelectedBug();
  void resetBugs();
  // The current bug (the selected one, else the next one's settings) stamped as the user's copy
  // of the preset last picked (see HMMaskBugPreset::stamp for the codes; 1005 before any pick).
  int StampCurrentPreset();
  KTZMaskBugPreset stampTarget() const { return fStampPreset; }
  // The colour range of the bugs' mask: shown on the bar for a bundle that offers it; in force,
  // its colour is the photo's under the bug last pressed or dragged (sampled on the release,
  // part of the drag's step), so the mask keeps to colours like it.
  bool colorRangeShown() const;
  bool colorRangeEnabled() const;
  int colorRangeValue() const;  // -1 without a bundle
  void setColorRangeEnabled(bool on);
  // A slider drag: every step shown, the settled value one step.
  void colorRangeValueChanging(int value);
  void colorRangeValueChanged(int value);
  // The colour the preview shows under a place of the photo (3 x 3 pixels, the marks hidden).
  bool sampleColourAt(QPointF place, QColor& colour) const;
  // Tells the bar after every change of the bugs or the selection.
  std::function<void()> changed;
  // Where the hit would land at a view point (for the cursor and the tests).
  Hit hitTest(QPointF view, int* bug = nullptr) const;
  // The overlay on the view.
  QVCoreViewOverlayMaskBug* overlay() const { return fLayer.get(); }

 private:
  IPCMaskEditing* editController() const;
  bool viewToPlace(QPointF view, QPointF& place) const;
  bool placeToView(QPointF place, QPointF& view) const;
  // The bugs with one of them changed, shown live or as one step.
  void commit(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text);
  void barEdit(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text, bool settled);
  void notify();
  void repaint() const;

  IQVModuleCtrlr* fController = nullptr;
  QPointer<QVCoreViewController> fView;
  QVRef<QVCoreViewOverlayMaskBug> fLayer;
  QVPreviewBugModelHolder fTemplate;
  int fSelected = -1;
  // The drag under way: the part, the bugs as they are during it, where it began.
  Hit fDrag = Hit::kNone;
  std::vector<QVPreviewBugModelHolder> fDragBugs;
  QPointF fDragStart, fDragCentre;
  bool fDragMoved = false;
  KTZMaskBugPreset fStampPreset = kKTZMaskBugPresetNone;  // the preset last picked on the bar, the one a stamp writes
  bool fRangeEditOpen = false;  // a tolerance drag's edit, begun on its first step
  bool fBarEditOpen = false;    // an opacity or feather drag's edit, begun on its first step
};
