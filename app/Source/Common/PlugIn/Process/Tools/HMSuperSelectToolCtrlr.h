// The super select tool: the part of like colour under the pointer is highlighted, a click adds it
// to the parts picked or takes it off (each click a step of the tool's own undo, Ctrl+Z while it is
// current), and Add (or Return) makes them the mask of what its filter menu chose (a new local
// adjustment, or an effect filter bare or with a style) as one step and starts afresh; Done (or
// Escape) leaves without adding. While nothing is picked, the feather of the target's mask (the
// filter last added) can be changed, a drag one step. While it is current it takes the preset
// browser over: a preset under the pointer shows its effects on the parts picked, a click adds them.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HMToolCtrlr2.h"
#include "IQVModulePresetBrowserListener.h"
#include "QVCoreStackBundleInfo.h"
#include "QVCoreStatics.h"

class HMSuperSelectFilterMenu;
class QAction;
class QMenu;
struct HMSuperSelectItemData;

class IQVModuleCtrlr;
class KTZUndoStack;
class IPCMaskEditing;
class QVAIQuickMask;
class QVCoreViewController;

class HMSuperSelectToolCtrlr : public HMToolCtrlr2, public IQVModulePresetBrowserListener {
  Q_OBJECT

 public:
  // What Add adds, where the filter menus chose it.
  struct ApplyInfo {
    QString presetID;                              // a style of the filter; empty: the bare filter
    QString classID = PCModel::kBundleAdjustmentNew;  // the filter's bundle class
    int group = PCModel::kGroupAdjustment;         // a local adjustment or an effect
    // 0 nothing chosen, 1 in the photo's context menu, 2 in the bar's menu, 3 a preset of the
    // preset browser (its effects, the class empty)
    int applyMode = 0;
    void reset() { *this = ApplyInfo(); }
  };

  HMSuperSelectToolCtrlr();
  ~HMSuperSelectToolCtrlr() override;
  bool HasModalState() const override { return false; }
  bool IsInModalState() const override { return false; }
  // The arrow over the photo while the tool is current.
  void UpdateCursor() override;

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

  bool canAdd() const {
    return fRunning && !fPicked.empty() && (!fApply.classID.isEmpty() || (fApply.applyMode == 3 && !fApply.presetID.isEmpty()));
  }

  // --- What Add adds (HMSuperSelectToolCtrlrMenus.cpp) ---
  const ApplyInfo& applyInfo() const { return fApply; }
  // The choice of a menu entry: the group, the filter's class, the style (empty: none).
  void applyPreset(int group, const QString& classID, const QString& presetID, int applyMode);
  // The chosen filter's name as the model describes its class (the bar's filter button); empty
  // for a class the model does not know.
  QString applyText() const;
  // The bar's filter menu, made anew (the one before freed): the local adjustment, a separator,
  // then the edition's effect filters by name, each with a submenu of its styles filled when it
  // first opens. Owned by the tool.
  HMSuperSelectFilterMenu* makeFilterMenu();
  HMSuperSelectFilterMenu* filterMenu() const { return fFilterMenu.get(); }
  // The entries put into a menu (the context menu's when contextMenu). 0.
  int fillFilterMenu(QMenu* menu, bool contextMenu);
  // One filter's styles into its submenu: the program's, a separator, the user's; one "None"
  // entry that does nothing when it has none. 0 or the preset service's code (the menu empty).
  int fillStyleMenu(const HMSuperSelectItemData& item, QMenu* menu);
  // The edition's effect filters that have styles and a mask, by display name (letter case
  // aside, numbers by value); made once.
  const std::vector<QVCoreStackBundleInfo>& sortedBundleInfos();
  // The photo's context menu at a point of the screen over the view (only while parts are
  // picked): the same entries; one chosen is added at once when the menu closes.
  void showContextMenu(QWidget* view, QPoint global);

  // --- The developer's diagnostics, while the segment-info switch is on ---
  // The segment map and the mask Add would give, each written into the "+raw" folder under the
  // document's name; what became of it said by diagnosticsNote. 0 or the code.
  int dumpSegmentInfo();
  int dumpRefineMask();
  // The target layer's segments built anew from its photo (the module's rebuildTargetQuickMask,
  // under its "Analyzing Image" progress): the selection ends, and begins again over the new
  // segments with none picked. 0 or the code (the selection begun again over the old ones).
  int rebuildAIQuickMask();
  // The segment under the pointer as the bar names it, the last dump's outcome and its file.
  QString segmentInfo() const;
  QString diagnosticsNote() const { return fDiagnosticsNote; }
  QString diagnosticsPath() const { return fDiagnosticsPath; }

  // --- The preview while a filter menu is open ---
  // A menu opened: the picked parts' tint goes; the entry the pointer rests on (50 ms) is shown
  // on them as it would be added, never as a step. Closed: the photo as it was, the tint back.
  void startPreview();
  void stopPreview();
  bool previewing() const { return fPreviewing; }
  // The entry previewed next (its group, class and style).
  const ApplyInfo& hoverInfo() const { return fHover; }

  // --- The preset browser while the tool is current (the edit controller hands its events on) ---
  // The pointer on a preset: with parts picked, its effects shown on them at once (the tint
  // hidden), nothing else; none picked: nothing. 0.
  int presetBrowserPreviewPreset(const QString& presetID, bool preview, bool insert) override;
  // The pointer out of the browser: the photo as it was, the tint back. 0.
  int presetBrowserLeave() override;
  // A preset clicked: with parts picked, its effects, each masked to them, added as one step and
  // a fresh selection begun; none picked: the bar says to pick some first. 0.
  int presetBrowserApplyPreset(const QString& presetID, bool insert) override;
  int presetBrowserEnter() override { return 0; }
  // The preset the browser's preview shows (empty: none).
  const QString& browserPreset() const { return fBrowserPreset; }

 public slots:
  // An entry of a filter menu under the pointer; the preview waits for the pointer to rest.
  void onFilterMenuHover(QAction* action);
  // The pointer rested: the entry under it shown.
  void onShowPreviewTimeOut();

 public:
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
  void addEntries(QMenu* menu, int group, const std::vector<QVCoreStackBundleInfo>& infos, const QString& pluginID,
                  bool contextMenu);
  void chooseEntry(QAction* action);
  // The mask Add and the preview give the filter: the parts picked (all but them painted out) at
  // the picture's size.
  QImage addedMask() const;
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
  QString fLaterNote;  // said by the next selection begun
  ApplyInfo fApply;
  std::unique_ptr<HMSuperSelectFilterMenu> fFilterMenu;
  std::vector<QVCoreStackBundleInfo> fSortedInfos;
  bool fSortedMade = false;
  bool fPreviewing = false;
  ApplyInfo fHover;  // applyMode 0: no entry waiting
  QTimer fPreviewTimer;
  QString fDiagnosticsNote;
  QString fDiagnosticsPath;
  QString fBrowserPreset;  // the preset browser's preview shown
  bool fBrowserFlags[2] = {false, false};
};
