// The mask bug tool: presses and drags of the target bundle's bugs on its overlay, the bar's edits.
#include "HMMaskBugToolCtrlr2.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "HMEmitter.h"
#include "HMMaskBugPreset.h"
#include "HMMaskPlaceMap.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "IPCMaskEditing.h"
#include "PCMaskBugOptionsBar.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {
// Turns presses, drags and bar edits on the target bundle's mask bugs into edits made through the
// IPCMaskEditing controller. A drag works on private copies in fDragBugs: mousePress begins the
// edit, mouseMove shows the copies, and endDrag lands them as one step, while targetChanged
// cancels instead. Bar edits go through EditCurrent, which changes either copies of the target's
// bugs or the template that seeds the next new bug, and then through commit or barEdit. Selection
// is an index into the target's list, so it is reset when that list shifts or the target changes.
// Changes end in notify, which refreshes the bar and then calls the changed callback.
QString BugTr(const char* text) { return QCoreApplication::translate("HMMaskBugToolCtrlr2", text); }

// Copies the settings into a newly created model, so editing the result leaves the source bug
// alone. Copying the holder itself would not state that.
QVPreviewBugModelHolder CopyOf(QVPreviewBugModelRef bug) {
  QVPreviewBugModelHolder copy(QVPreviewBugModelCreate());
  QVPreviewBugModelCopy(bug, copy.get());
  return copy;
}
}  // namespace

const char* HMMaskBugToolCtrlr2::presetName(KTZMaskBugPreset preset) { return HMMaskBugPreset::name(preset); }

bool HMMaskBugToolCtrlr2::LoadMaskBugPreset(KTZMaskBugPreset preset, QVPreviewBugModelRef bug) {
  return HMMaskBugPreset::load(preset, bug);
}

// Finds the preset by trial: each one is loaded into a scratch bug, given this bug's centre, and
// compared whole. A bug with preset 3's settings moved to (0.2, 0.7) still reads as 3, while any
// other differing setting that the comparison covers gives none. The lowest matching number wins.
KTZMaskBugPreset HMMaskBugToolCtrlr2::MaskBugPresetFromBugModel(QVPreviewBugModelRef bug) {
  if (!bug) return kKTZMaskBugPresetNone;
  for (int preset = 1; preset <= kKTZMaskBugPresetCount; ++preset) {
    QVPreviewBugModelHolder made(QVPreviewBugModelCreate());
    LoadMaskBugPreset(KTZMaskBugPreset(preset), made.get());
    QVPreviewBugModelSetBugCenterRI(made.get(), QVPreviewBugModelGetBugCenterRI(bug));
    if (QVPreviewBugModelEqual(made.get(), bug)) return KTZMaskBugPreset(preset);
  }
  return kKTZMaskBugPresetNone;
}

HMMaskBugToolCtrlr2::HMMaskBugToolCtrlr2() : fTemplate(QVPreviewBugModelCreate()) {
  fLayer = QVRef<QVCoreViewOverlayMaskBug>(new QVCoreViewOverlayMaskBug());
  fLayer->setEnabled(false);  // the tool controller hands it the mouse, not the view
  // Stays hidden until setShown; colorRangeShown reads this same visibility.
  fLayer->setVisible(false);
  fLayer->setMaximumMaskBugsAllowed(kMaximumMaskBugsAllowed);
  // The bugs as a drag shows them, else the target bundle's.
  fLayer->setBugsCB([this] {
    // The controller is looked up on every call, so setEditController can swap it without wiring
    // the layer again.
    IPCMaskEditing* controller = editController();
    if (fDrag != Hit::kNone) return fDragBugs;
    return controller ? controller->targetMaskBugs() : std::vector<QVPreviewBugModelHolder>();
  });
  fLayer->setPhotoCB([this] {
    IPCMaskEditing* controller = editController();
    return controller ? controller->maskBugPhoto() : QSize();
  });
  fLayer->setMapCBs([this](QPointF place, QPointF& view) { return placeToView(place, view); },
                    [this](QPointF view, QPointF& place) { return viewToPlace(view, place); });
  fLayer->setSelectedCB([this] { return fSelected; });
}

// The bar and the view are not owned and may outlive the tool, so both links are cut here. fView
// is a QPointer and reads null if the view went first.
HMMaskBugToolCtrlr2::~HMMaskBugToolCtrlr2() {
  if (PCMaskBugOptionsBar* bar = tob()) bar->setMaskBugToolCtrlr(nullptr);
  if (fView && fLayer) fView->removeToolLayer(fLayer.get());
}

void HMMaskBugToolCtrlr2::setTOB(ZarvoToolOptionsBar* bar) {
  // The old bar is unlinked before it is replaced, since tob() finds only the bar currently set.
  // Setting the same bar again skips this.
  if (PCMaskBugOptionsBar* old = tob(); old && old != bar) old->setMaskBugToolCtrlr(nullptr);
  setOptionsBar(bar);
  if (PCMaskBugOptionsBar* linked = tob()) linked->setMaskBugToolCtrlr(this);
  RefreshTOB();
}

// Null both without a bar and when the bar shown belongs to another kind of tool, so callers test
// the result.
PCMaskBugOptionsBar* HMMaskBugToolCtrlr2::tob() const { return qobject_cast<PCMaskBugOptionsBar*>(optionsBar()); }

void HMMaskBugToolCtrlr2::RefreshTOB() {
  PCMaskBugOptionsBar* bar = tob();
  if (!bar) return;
  bar->updateButtonStates();
  bar->updateBugPresetPopup(CurrentPreset());
  bar->updateBugOpacitySlider(maskOpacity());
  bar->updateBugFeatherSlider(featherSize());
  bar->updateBugShapePopup(shape());
  // Read once, so the widget's visibility and the values filled in below agree.
  const bool range = colorRangeShown();
  bar->setIsColorRangeWidgetVisible(range);
  if (range) {
    bar->updateColorRangeMaskChecked(colorRangeEnabled());
    // A negative tolerance means that there is no colour range to read, and the bar then keeps the
    // value it has.
    if (const int tolerance = colorRangeValue(); tolerance >= 0) bar->updateColorRangeMaskValue(tolerance);
  }
  bar->setStampPresetButtonVisible(HMSettings::sharedInstance()->isMaskingBugStampPresetButtonVisible());
}

// A cross-cast from the module controller to its mask editing interface. It gives null for no
// controller or for one without that interface, and callers treat both alike.
IPCMaskEditing* HMMaskBugToolCtrlr2::editController() const { return dynamic_cast<IPCMaskEditing*>(fController); }

void HMMaskBugToolCtrlr2::attachToView(QVCoreViewController* view) {
  // Attaching the same view again must not add the layer twice.
  if (view == fView) return;
  if (fView) fView->removeToolLayer(fLayer.get());
  fView = view;
  if (fView) fView->addToolLayer(fLayer.get(), kLayerName);
}

void HMMaskBugToolCtrlr2::setShown(bool shown) {
  // A drag is landed first, while the selected bug is still known: endDrag needs fSelected to
  // sample the colour, and it is cleared below.
  if (!shown) endDrag();
  fLayer->setVisible(shown);
  if (!shown) fSelected = -1;
  // Comes after the visibility change, because the bar's colour range widget depends on the layer
  // being visible.
  repaint();
  notify();
}

bool HMMaskBugToolCtrlr2::viewToPlace(QPointF view, QPointF& place) const {
  return HMMaskPlaceMap::viewToPlace(fView, editController(), view, place);
}

bool HMMaskBugToolCtrlr2::placeToView(QPointF place, QPointF& view) const {
  return HMMaskPlaceMap::placeToView(fView, editController(), place, view);
}


HMMaskBugToolCtrlr2::Hit HMMaskBugToolCtrlr2::hitTest(QPointF view, int* which) const {
  return editController() ? fLayer->hitTest(view, which) : Hit::kNone;
}

// Reads the target's bugs, finds or adds the one pressed, begins the edit, and only then stores
// the drag's state. A press refused before that point leaves the selection as it was.
bool HMMaskBugToolCtrlr2::mousePress(QPointF view, Qt::KeyboardModifiers) {
  IPCMaskEditing* controller = editController();
  if (!controller || !fView) return false;
  if (controller->maskBugPhoto().isEmpty()) return false;
  int which = -1;
  Hit hit = hitTest(view, &which);
  std::vector<QVPreviewBugModelHolder> bugs = controller->targetMaskBugs();
  QPointF place;
  if (hit == Hit::kNone) {
    // New bugs start on the photo; one may be dragged off it later.
    if (!viewToPlace(view, place) || place.x() < 0 || place.x() > 1 || place.y() < 0 || place.y() > 1) return false;
    if (int(bugs.size()) >= kMaximumMaskBugsAllowed) {
      // The press counts as taken although nothing is added, so the caller does not pass it on as
      // unhandled.
      if (HMEmitter* hub = HMEmitter::getSharedInstance()) hub->emitWarnOfMaxMaskBugs();
      return true;
    }
    // The new bug takes the template's settings, and only its centre comes from the press. It goes
    // last in the list, and the press carries on as a drag of its body.
    QVPreviewBugModelHolder added = CopyOf(fTemplate.get());
    QVPreviewBugModelSetBugCenterRI(added.get(), _QVPointF{float(place.x()), float(place.y())});
    bugs.push_back(std::move(added));
    which = int(bugs.size()) - 1;
    hit = Hit::kBody;
  }
  // A nonzero code means that no edit was begun. Once it returns 0, endDrag must end the edit or
  // targetChanged must cancel it.
  if (controller->beginMaskBugEdit() != 0) return false;
  // Each bug its own copy, so the drag changes only what it shows.
  fDragBugs.clear();
  for (const QVPreviewBugModelHolder& bug : bugs) fDragBugs.push_back(CopyOf(bug.get()));
  fSelected = which;
  fDrag = hit;
  // The press point and the centre at the press stay fixed for the whole drag, and mouseMove hands
  // both to the layer with each new point.
  fDragStart = view;
  const _QVPointF c = QVPreviewBugModelGetBugCenterRI(fDragBugs[size_t(which)].get());
  fDragCentre = QPointF(c.x, c.y);
  // True only when this press added a bug: with 2 bugs in the target and 3 in the list, the new
  // one must land even if the mouse never moves. A plain click on a bug starts as false.
  fDragMoved = bugs.size() != controller->targetMaskBugs().size();
  if (fDragMoved) controller->showMaskBugs(fDragBugs);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: mask bug press %1 of %2").arg(which).arg(bugs.size()));
  repaint();
  notify();
  return true;
}

bool HMMaskBugToolCtrlr2::mouseMove(QPointF view, Qt::KeyboardModifiers modifiers) {
  IPCMaskEditing* controller = editController();
  if (fDrag == Hit::kNone || !controller || fSelected < 0 || fSelected >= int(fDragBugs.size())) return false;
  // Points into fDragBugs, so the layer edits the copy in place and the whole list can then be
  // shown.
  QVPreviewBugModelRef bug = fDragBugs[size_t(fSelected)].get();
  // False from the layer means that there is nothing new to show; the event still belongs to the
  // drag.
  if (!fLayer->drag(bug, fDrag, view, fDragStart, fDragCentre, modifiers & Qt::ShiftModifier)) return true;
  fDragMoved = true;
  controller->showMaskBugs(fDragBugs);
  repaint();
  return true;
}

// The release point is not used: what the last move showed is what lands.
bool HMMaskBugToolCtrlr2::mouseRelease(QPointF) {
  if (fDrag == Hit::kNone) return false;
  endDrag();
  return true;
}

// Closes the drag from a release or from the tool being hidden. It does nothing when no drag is
// open, so calling it twice is harmless.
void HMMaskBugToolCtrlr2::endDrag() {
  if (fDrag == Hit::kNone) return;
  // Cleared before anything else, so the overlay's callback goes back to the target's bugs and a
  // nested call returns at once.
  fDrag = Hit::kNone;
  IPCMaskEditing* controller = editController();
  // Constraints belong to the drag only. They are cleared before the last show, so a moved bug
  // lands without them.
  for (const QVPreviewBugModelHolder& bug : fDragBugs) QVPreviewBugModelSetConstraintBitfield(bug.get(), 0);
  // If the edit is no longer running there is nothing to land into, and the copies are just
  // dropped.
  if (controller && controller->maskBugEditRunning()) {
    if (fDragMoved) controller->showMaskBugs(fDragBugs);
    // The colour range keeps to the colour under the bug where it now stands.
    QColor colour;
    if (colorRangeEnabled() && fSelected >= 0 && fSelected < int(fDragBugs.size())) {
      const _QVPointF c = QVPreviewBugModelGetBugCenterRI(fDragBugs[size_t(fSelected)].get());
      // Shown inside the still open edit, so the new colour and the move form one step. If
      // sampling fails, the colour range is left untouched.
      if (sampleColourAt(QPointF(c.x, c.y), colour)) controller->showMaskColorRange(true, &colour, colorRangeValue());
    }
    controller->endMaskBugEdit(BugTr("Mask Bug"));
  }
  fDragBugs.clear();
  repaint();
  notify();
}

void HMMaskBugToolCtrlr2::targetChanged() {
  // The drag's bundle may be the one that went: its edit is given up, not landed elsewhere.
  if (fDrag != Hit::kNone) {
    fDrag = Hit::kNone;
    fDragBugs.clear();
    if (IPCMaskEditing* controller = editController()) controller->cancelMaskBugEdit();
  }
  if (fRangeEditOpen || fBarEditOpen) {
    // The flags are cleared along with the cancelled edit; if one stayed set, the next slider step
    // would show its values without beginning an edit.
    fRangeEditOpen = fBarEditOpen = false;
    if (IPCMaskEditing* controller = editController()) controller->cancelMaskBugEdit();
  }
  // The index referred to the old target's list and could name an unrelated bug in the new one.
  fSelected = -1;
  repaint();
  notify();
}

bool HMMaskBugToolCtrlr2::keyPress(int key) {
  if (key != Qt::Key_Delete && key != Qt::Key_Backspace) return false;
  if (fSelected < 0) return false;
  deleteSelectedBug();
  return true;
}

// Hands over the whole list as one named step, for edits that have no live stage.
void HMMaskBugToolCtrlr2::commit(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text) {
  if (IPCMaskEditing* controller = editController()) controller->setTargetMaskBugs(bugs, text);
  repaint();
  notify();
}

int HMMaskBugToolCtrlr2::bugCount() const {
  IPCMaskEditing* controller = editController();
  return controller ? int(controller->targetMaskBugs().size()) : 0;
}

QVPreviewBugModelHolder HMMaskBugToolCtrlr2::currentBug() const {
  IPCMaskEditing* controller = editController();
  const std::vector<QVPreviewBugModelHolder> bugs =
      controller ? controller->targetMaskBugs() : std::vector<QVPreviewBugModelHolder>();
  // The index is checked against the list as it is now, so a selection that no longer fits falls
  // back to the template: index 2 with two bugs left gives the template's settings.
  if (fSelected >= 0 && fSelected < int(bugs.size())) return bugs[size_t(fSelected)];
  return CopyOf(fTemplate.get());
}

KTZMaskBugPreset HMMaskBugToolCtrlr2::CurrentPreset() const { return MaskBugPresetFromBugModel(currentBug().get()); }
int HMMaskBugToolCtrlr2::maskOpacity() const {
  // The model holds a fraction, so 0.35 reads as 35. Rounding rather than truncating keeps a
  // percentage set through setMaskOpacity from reading back one lower.
  return int(std::lround(QVPreviewBugModelGetMaskOpacityPercent(currentBug().get()) * 100.0f));
}
int HMMaskBugToolCtrlr2::featherSize() const {
  return int(std::lround(QVPreviewBugModelGetFeatherAmountPercent(currentBug().get()) * 100.0f));
}
QVPreviewBugShape HMMaskBugToolCtrlr2::shape() const { return QVPreviewBugModelGetBugShape(currentBug().get()); }

namespace {
// The bugs with the selected one edited by change; the template when none is selected.
template <class Change>
bool EditCurrent(IPCMaskEditing* controller, int selected, QVPreviewBugModelHolder& templ,
                 std::vector<QVPreviewBugModelHolder>& out, Change change) {
  const std::vector<QVPreviewBugModelHolder> bugs =
      controller ? controller->targetMaskBugs() : std::vector<QVPreviewBugModelHolder>();
  // Without a valid selection the template is edited in place and out stays empty. The false
  // result tells the caller that there is nothing to commit.
  if (selected < 0 || selected >= int(bugs.size())) {
    change(templ.get());
    return false;
  }
  // All bugs are copied, not just the selected one, because the controller takes the full list.
  for (const QVPreviewBugModelHolder& bug : bugs) out.push_back(CopyOf(bug.get()));
  change(out[size_t(selected)].get());
  return true;
}
}  // namespace

int HMMaskBugToolCtrlr2::StampCurrentPreset() {
  const KTZMaskBugPreset preset = fStampPreset;
  // The result code is returned unchanged. Before any preset has been picked, fStampPreset is
  // still none and the stamp is asked for with that.
  const int err = HMMaskBugPreset::stamp(preset, currentBug().get());
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: mask bug stamped %1 code %2").arg(preset).arg(err));
  // A stamp can change what a preset loads, and so which preset the current bug matches on the
  // bar.
  notify();
  return err;
}

void HMMaskBugToolCtrlr2::SetCurrentPreset(KTZMaskBugPreset preset) {
  if (preset < 1 || preset > kKTZMaskBugPresetCount) return;
  // Remembered even when only the template changes, so a later stamp writes to the preset last
  // picked.
  fStampPreset = preset;
  std::vector<QVPreviewBugModelHolder> bugs;
  if (EditCurrent(editController(), fSelected, fTemplate, bugs, [&](QVPreviewBugModelRef bug) { LoadMaskBugPreset(preset, bug); }))
    commit(bugs, BugTr("Mask Bug"));
  else
    notify();
}

// Steps of 40, 45 and 50 followed by a settled 50 give one begin, four shows and one end, hence a
// single step. A settled value with no steps before it goes straight to commit.
void HMMaskBugToolCtrlr2::barEdit(const std::vector<QVPreviewBugModelHolder>& bugs, const QString& text,
                                  bool settled) {
  IPCMaskEditing* controller = editController();
  if (!controller) return;
  // A slider's drag: begun at its first step, shown as it goes, one step when it settles.
  if (!settled) {
    if (!fBarEditOpen) {
      // If the edit cannot begin, the flag stays false and the next slider step tries again.
      if (controller->beginMaskBugEdit() != 0) return;
      fBarEditOpen = true;
    }
    controller->showMaskBugs(bugs);
    repaint();
    return;
  }
  if (fBarEditOpen) {
    fBarEditOpen = false;
    // The settled value is shown before the edit ends, since it may differ from the last step
    // shown.
    controller->showMaskBugs(bugs);
    controller->endMaskBugEdit(text);
    repaint();
    notify();
    return;
  }
  commit(bugs, text);
}

void HMMaskBugToolCtrlr2::setMaskOpacity(int value, bool settled) {
  std::vector<QVPreviewBugModelHolder> bugs;
  // Out of range values are clamped, so 130 is stored as 1.0 and -5 as 0.
  const float opacity = float(std::clamp(value, 0, 100)) / 100.0f;
  // With no bug selected the template follows each step, but the bar is told only once the value
  // settles.
  if (EditCurrent(editController(), fSelected, fTemplate, bugs,
                  [&](QVPreviewBugModelRef bug) { QVPreviewBugModelSetMaskOpacityPercent(bug, opacity); }))
    barEdit(bugs, BugTr("Mask Bug Opacity"), settled);
  else if (settled)
    notify();
}

void HMMaskBugToolCtrlr2::setFeatherSize(int value, bool settled) {
  std::vector<QVPreviewBugModelHolder> bugs;
  const float feather = float(std::clamp(value, 0, 100)) / 100.0f;
  if (EditCurrent(editController(), fSelected, fTemplate, bugs,
                  [&](QVPreviewBugModelRef bug) { QVPreviewBugModelSetFeatherAmountPercent(bug, feather); }))
    barEdit(bugs, BugTr("Mask Bug Feather"), settled);
  else if (settled)
    notify();
}

void HMMaskBugToolCtrlr2::setShape(QVPreviewBugShape shape) {
  std::vector<QVPreviewBugModelHolder> bugs;
  if (EditCurrent(editController(), fSelected, fTemplate, bugs,
                  [&](QVPreviewBugModelRef bug) { QVPreviewBugModelSetBugShape(bug, shape); }))
    commit(bugs, BugTr("Mask Bug Shape"));
  else
    notify();
}

void HMMaskBugToolCtrlr2::invertBug() {
  std::vector<QVPreviewBugModelHolder> bugs;
  if (EditCurrent(editController(), fSelected, fTemplate, bugs, [](QVPreviewBugModelRef bug) {
        QVPreviewBugModelSetInverted(bug, !QVPreviewBugModelGetInverted(bug));
      }))
    commit(bugs, BugTr("Invert Mask Bug"));
  else
    notify();
}

void HMMaskBugToolCtrlr2::addBugAtCentre() {
  IPCMaskEditing* controller = editController();
  if (!controller || controller->maskBugPhoto().isEmpty()) return;
  std::vector<QVPreviewBugModelHolder> bugs = controller->targetMaskBugs();
  if (int(bugs.size()) >= kMaximumMaskBugsAllowed) {
    if (HMEmitter* hub = HMEmitter::getSharedInstance()) hub->emitWarnOfMaxMaskBugs();
    return;
  }
  QVPreviewBugModelHolder added = CopyOf(fTemplate.get());
  QVPreviewBugModelSetBugCenterRI(added.get(), _QVPointF{0.5f, 0.5f});
  bugs.push_back(std::move(added));
  // Set before commit, because commit refreshes the bar and the bar reads the current bug.
  fSelected = int(bugs.size()) - 1;
  commit(bugs, BugTr("Mask Bug"));
}

void HMMaskBugToolCtrlr2::deleteSelectedBug() {
  IPCMaskEditing* controller = editController();
  std::vector<QVPreviewBugModelHolder> bugs =
      controller ? controller->targetMaskBugs() : std::vector<QVPreviewBugModelHolder>();
  if (fSelected < 0 || fSelected >= int(bugs.size())) return;
  bugs.erase(bugs.begin() + fSelected);
  // After the erase the index would name the next bug: deleting 1 of 0, 1, 2 moves the old 2 to 1.
  // Clearing it first makes commit's refresh show the template.
  fSelected = -1;
  commit(bugs, BugTr("Delete Mask Bug"));
}

void HMMaskBugToolCtrlr2::resetBugs() {
  fSelected = -1;
  // With no bugs there is nothing to remove, so no empty step is made.
  if (bugCount() > 0) commit({}, BugTr("Reset Mask Bugs"));
}

bool HMMaskBugToolCtrlr2::colorRangeShown() const {
  IPCMaskEditing* controller = editController();
  return controller && fLayer->visible() && controller->maskBugColorRangeOffered();
}

bool HMMaskBugToolCtrlr2::colorRangeEnabled() const {
  IPCMaskEditing* controller = editController();
  QColor colour;
  bool inForce = false;
  int tolerance = 0;
  return controller && controller->targetMaskColorRange(colour, inForce, tolerance) && inForce;
}

int HMMaskBugToolCtrlr2::colorRangeValue() const {
  IPCMaskEditing* controller = editController();
  QColor colour;
  bool inForce = false;
  int tolerance = 0;
  // -1 marks the absence of a colour range; setting the range and dragging its tolerance both stop
  // on a negative value.
  return controller && controller->targetMaskColorRange(colour, inForce, tolerance) ? tolerance : -1;
}

void HMMaskBugToolCtrlr2::setColorRangeEnabled(bool on) {
  IPCMaskEditing* controller = editController();
  // The begin stands last in the chain, so a failed check before it leaves no edit open.
  if (!controller || colorRangeValue() < 0 || controller->beginMaskBugEdit() != 0) return;
  // Switched on, the colour is the one under the selected bug (the one kept, without a bug).
  QColor colour;
  const std::vector<QVPreviewBugModelHolder> bugs = controller->targetMaskBugs();
  bool sampled = false;
  if (on && fSelected >= 0 && fSelected < int(bugs.size())) {
    const _QVPointF c = QVPreviewBugModelGetBugCenterRI(bugs[size_t(fSelected)].get());
    sampled = sampleColourAt(QPointF(c.x, c.y), colour);
  }
  // A null colour is passed when the range is switched off, no bug is selected or sampling failed.
  controller->showMaskColorRange(on, sampled ? &colour : nullptr, colorRangeValue());
  controller->endMaskBugEdit(BugTr("Mask Color Range"));
  repaint();
  notify();
}

void HMMaskBugToolCtrlr2::colorRangeValueChanging(int value) {
  IPCMaskEditing* controller = editController();
  if (!controller || colorRangeValue() < 0) return;
  // Only the first step begins an edit; later steps reuse it until the value settles or the target
  // changes.
  if (!fRangeEditOpen) {
    if (controller->beginMaskBugEdit() != 0) return;
    fRangeEditOpen = true;
  }
  controller->showMaskColorRange(colorRangeEnabled(), nullptr, value);
}

void HMMaskBugToolCtrlr2::colorRangeValueChanged(int value) {
  IPCMaskEditing* controller = editController();
  if (!controller || colorRangeValue() < 0) return;
  // After a drag the open edit is reused. A value that arrives without one gets its own begin
  // here, so both ways end exactly one edit below.
  if (!fRangeEditOpen && controller->beginMaskBugEdit() != 0) return;
  fRangeEditOpen = false;
  controller->showMaskColorRange(colorRangeEnabled(), nullptr, value);
  controller->endMaskBugEdit(BugTr("Mask Color Range Tolerance"));
  notify();
}

bool HMMaskBugToolCtrlr2::sampleColourAt(QPointF place, QColor& colour) const {
  QPointF at;
  QVCoreView* view = fView ? fView->view() : nullptr;
  if (!view || !placeToView(place, at)) return false;
  // A point at (10.4, 20.6) rounds to (10, 21) and covers x 9 to 11 and y 20 to 22. At the view's
  // corner (0, 0) only 2 x 2 pixels remain after the clipping.
  const QRect area = QRect(at.toPoint() - QPoint(1, 1), QSize(3, 3)).intersected(view->rect());
  if (area.isEmpty() || !fView->pointInPhotoRect(at)) return false;
  // The marks would colour the sample: drawn without them.
  const bool shown = fLayer->visible();
  // Grabbing renders the widget at once, so hiding the layer around it is enough. The earlier
  // state is put back before any return, as the layer may have been hidden already.
  fLayer->setVisible(false);
  const QImage grabbed = view->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  fLayer->setVisible(shown);
  if (grabbed.isNull()) return false;
  // The view may grab at its device pixel ratio: every pixel of what it gave counts.
  double r = 0, g = 0, b = 0;
  // At a device pixel ratio of 2 the 3 x 3 area can come back as 6 x 6, so the mean is taken over
  // 36 pixels, not 9.
  const int n = grabbed.width() * grabbed.height();
  for (int y = 0; y < grabbed.height(); ++y)
    for (int x = 0; x < grabbed.width(); ++x) {
      const QRgb p = grabbed.pixel(x, y);
      r += qRed(p), g += qGreen(p), b += qBlue(p);
    }
  if (n <= 0) return false;
  // Adding 0.5 rounds the mean to the nearest level: 127.6 becomes 128.
  colour = QColor(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
  return true;
}

void HMMaskBugToolCtrlr2::notify() {
  RefreshTOB();
  // The bar is refreshed before the listener runs. An empty std::function throws when called,
  // hence the test.
  if (changed) changed();
}

void HMMaskBugToolCtrlr2::repaint() const {
  // Only schedules a paint, so several calls within one edit can merge into one.
  if (fView && fView->view()) fView->view()->update();
}

