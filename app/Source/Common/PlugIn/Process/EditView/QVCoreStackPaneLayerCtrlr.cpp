// The layers panel's controller.
#include "QVCoreStackPaneLayerCtrlr.h"

#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>

#include "HMHostConfig.h"
#include "PCController.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackPaneLayer.h"
#include "QVLog.h"
#include "ZarvoPane.h"
#include "ZarvoPaneBase.h"
#include "ZarvoPanes.h"

namespace {
// Keeps fPanes, the panes in column order with the top layer first, in step with a document that
// counts its layers from the bottom: position p shows layer count - 1 - p. A pane may exist
// without a wrapper; wrap() puts it into the column and unwrap() takes it out again. Document
// changes arrive through syncWithDoc or the single-pane methods, while the user's drags and
// selections go out through moveLayer and onPaneSelected. fSelecting keeps a selection made for
// the document from being sent back to it.
QString PanelTr(const char* text) { return QCoreApplication::translate("QVCoreStackPaneLayerCtrlr", text); }
}  // namespace

QVCoreStackPaneLayerCtrlr::QVCoreStackPaneLayerCtrlr() = default;

QVCoreStackPaneLayerCtrlr::~QVCoreStackPaneLayerCtrlr() {
  // The column owns the shown panes' wrappers; panes never shown are the controller's.
  for (Entry& entry : fPanes)
    if (!entry.wrapper) delete entry.pane;
}

void QVCoreStackPaneLayerCtrlr::setPanesView(ZarvoPanes* panes) {
  // Only the old column's signals to this object are cut; wrappers already in that column stay
  // there.
  if (fPanesView) disconnect(fPanesView, nullptr, this, nullptr);
  fPanesView = panes;
  if (!panes) return;
  panes->setSoloPaneEnabled(true);
  connect(panes, &ZarvoPanes::paneSelected, this, &QVCoreStackPaneLayerCtrlr::onPaneSelected);
}

void QVCoreStackPaneLayerCtrlr::setController(PCController* controller) {
  // Each pane holds its own controller pointer, so the existing ones have to be told; later ones
  // get it in createPane.
  for (Entry& entry : fPanes) entry.pane->setController(controller);
  fController = controller;
}

QVCoreStackPaneLayer* QVCoreStackPaneLayerCtrlr::getSelectedPane() const {
  ZarvoPaneBase* selected = fPanesView ? fPanesView->selectedPane() : nullptr;
  if (!selected) return nullptr;
  // The column knows only wrappers, so the selected one is matched to its pane through the list.
  for (const Entry& entry : fPanes)
    if (entry.wrapper == selected) return entry.pane;
  return nullptr;
}

IQVModuleCtrlr* QVCoreStackPaneLayerCtrlr::controller() const { return fController; }

bool QVCoreStackPaneLayerCtrlr::supportLayerOperations() const {
  return fController ? fController->supportLayerOperations() : true;
}

QVCoreStackPaneLayer* QVCoreStackPaneLayerCtrlr::paneAt(int position) const {
  // A position outside the list gives null. paneForLayer counts on this, as it passes on the -1 of
  // a layer that has no pane.
  return position >= 0 && position < int(fPanes.size()) ? fPanes[size_t(position)].pane : nullptr;
}

int QVCoreStackPaneLayerCtrlr::positionOfLayer(const QVCoreStackLayer* layer) const {
  for (size_t i = 0; i < fPanes.size(); ++i)
    if (layer && fPanes[i].pane->layer() == layer) return int(i);
  return -1;
}

QVCoreStackPaneLayer* QVCoreStackPaneLayerCtrlr::paneForLayer(const QVCoreStackLayer* layer) const {
  return paneAt(positionOfLayer(layer));
}

ZarvoPane* QVCoreStackPaneLayerCtrlr::wrap(QVCoreStackPaneLayer* pane, int index) {
  auto* wrapper = new ZarvoPane();
  wrapper->setObjectName(QStringLiteral("layerPane"));
  wrapper->setControlsWidget(pane);
  wrapper->setMovable(true);
  wrapper->setSelectable(true);
  wrapper->setCollapsible(false);
  wrapper->setShowsHeaderButtons(false);
  wrapper->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(wrapper, &QWidget::customContextMenuRequested, this,
          [this, wrapper](const QPoint& point) { onShowLayersContextMenu(wrapper->mapTo(fPanesView, point)); });
  connect(wrapper, &ZarvoPaneBase::paneMoved, this, &QVCoreStackPaneLayerCtrlr::moveLayer);
  // index has to be the pane's position in fPanes, or the column and the list would disagree about
  // the order.
  if (fPanesView) fPanesView->insertPane(wrapper, index, true);
  return wrapper;
}

void QVCoreStackPaneLayerCtrlr::unwrap(Entry& entry) {
  if (!entry.wrapper) return;
  // Cut first, so that the wrapper's signals during its removal no longer reach this object.
  disconnect(entry.wrapper, nullptr, this, nullptr);
  // The column gives up its selection before the wrapper goes, so it is not left pointing at a
  // pane that is on its way out.
  if (fPanesView && fPanesView->selectedPane() == entry.wrapper) fPanesView->clearSelection();
  if (fPanesView) fPanesView->removePane(entry.wrapper);
  // The pane leaves its wrapper, which goes.
  entry.pane->setParent(nullptr);
  // Deferred deletion lets a signal handler of this wrapper that is still running finish first.
  entry.wrapper->deleteLater();
  entry.wrapper = nullptr;
}

int QVCoreStackPaneLayerCtrlr::createPane(QVCoreStackLayer* layer, int index, bool show) {
  if (!layer) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  auto* pane = new QVCoreStackPaneLayer();
  pane->setLayer(layer);
  pane->setController(fController);
  pane->reload();
  // A negative index asks for the place the document gives: with 5 layers, layer 4 goes to
  // position 0 and layer 1 to position 3. Without a document the clamp below makes it 0, the top.
  if (index < 0 && fDocCtrlr) index = fDocCtrlr->numLayers() - 1 - fDocCtrlr->indexOfLayer(layer);
  index = std::clamp(index, 0, int(fPanes.size()));
  fPanes.insert(fPanes.begin() + index, Entry{pane, nullptr});
  if (show) fPanes[size_t(index)].wrapper = wrap(pane, index);
  return 0;
}

void QVCoreStackPaneLayerCtrlr::showPanels() {
  if (!fPanesView) return;
  // Going from the top down, the wrappers before position i are already in the column, so i is a
  // valid place to insert.
  for (size_t i = 0; i < fPanes.size(); ++i)
    if (!fPanes[i].wrapper) fPanes[i].wrapper = wrap(fPanes[i].pane, int(i));
  if (fPanes.empty()) return;
  const int target = fDocCtrlr ? positionOfLayer(fDocCtrlr->targetLayer()) : -1;
  // When the target has no pane the top one is selected. fSelecting is not set here, so that
  // choice can also become the document's target.
  if (fAlwaysSelect) setSelectedPane(target >= 0 ? target : 0);
}

void QVCoreStackPaneLayerCtrlr::hidePanels() {
  // The panes stay in the list without wrappers, so showPanels can put the same ones back.
  for (Entry& entry : fPanes) unwrap(entry);
}

void QVCoreStackPaneLayerCtrlr::destroyPanels() {
  // Out of the list first: taking a selected pane out of the column announces the selection.
  std::vector<Entry> panes;
  panes.swap(fPanes);
  for (Entry& entry : panes) {
    unwrap(entry);
    delete entry.pane;
  }
}

int QVCoreStackPaneLayerCtrlr::destroyPane(QVCoreStackLayer* layer) {
  if (!layer) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int position = positionOfLayer(layer);
  // A layer without a pane counts as done, not as an error.
  if (position < 0) return 0;
  const bool visible = fPanesView && fPanesView->isVisible();
  if (fAlwaysSelect && visible && fDocCtrlr) {
    // The target moves off the dying pane: to the next pane's layer, else the previous one's.
    QVCoreStackLayer* next = nullptr;
    // Neighbours are found by position, so this comes before the erase. With panes A, B, C,
    // removing B moves the target to C, and removing C moves it to B.
    if (position + 1 < int(fPanes.size()))
      next = fPanes[size_t(position) + 1].pane->layer();
    else if (position > 0)
      next = fPanes[size_t(position) - 1].pane->layer();
    if (next && fDocCtrlr->indexOfLayer(next) >= 0) fDocCtrlr->setTargetLayer(next);
  }
  // The entry is copied and erased before unwrapping, so that a selection change set off by the
  // removal no longer finds the dying pane in the list.
  Entry entry = fPanes[size_t(position)];
  fPanes.erase(fPanes.begin() + position);
  unwrap(entry);
  delete entry.pane;
  return 0;
}

int QVCoreStackPaneLayerCtrlr::movePane(QVCoreStackLayer* layer, int newIndex) {
  if (!layer) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const int cur = positionOfLayer(layer);
  if (cur < 0) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  const int n = int(fPanes.size());
  const Entry entry = fPanes[size_t(cur)];
  // Moving down, newIndex is the gap before the removal, so the pane lands one lower: in A B C D,
  // moving A to 2 gives B A C D. Moving up it is the final place: D to 1 gives A D B C. An index
  // at or past the end puts the pane last.
  if (newIndex < n && cur < newIndex) {
    fPanes.insert(fPanes.begin() + newIndex, entry);
    fPanes.erase(fPanes.begin() + cur);
  } else if (newIndex < n) {
    fPanes.erase(fPanes.begin() + cur);
    fPanes.insert(fPanes.begin() + std::max(newIndex, 0), entry);
  } else {
    fPanes.erase(fPanes.begin() + cur);
    fPanes.push_back(entry);
  }
  // The position is looked up again because after a downward move it is newIndex - 1.
  if (entry.wrapper && fPanesView) fPanesView->movePane(entry.wrapper, positionOfLayer(layer), true);
  return 0;
}

int QVCoreStackPaneLayerCtrlr::reloadPane(QVCoreStackLayer* layer) {
  QVCoreStackPaneLayer* pane = paneForLayer(layer);
  return pane ? pane->reload() : 0;
}

void QVCoreStackPaneLayerCtrlr::syncWithDoc() {
  const int count = fDocCtrlr ? fDocCtrlr->numLayers() : 0;
  // Panes of layers the document no longer holds go.
  for (int i = int(fPanes.size()) - 1; i >= 0; --i) {
    QVCoreStackLayer* layer = fPanes[size_t(i)].pane->layer();
    if (!fDocCtrlr || fDocCtrlr->indexOfLayer(layer) < 0) {
      Entry entry = fPanes[size_t(i)];
      fPanes.erase(fPanes.begin() + i);
      unwrap(entry);
      delete entry.pane;
    }
  }
  const bool shown = fPanesView != nullptr;
  for (int position = 0; position < count; ++position) {
    // The document's last layer is the top one: with 3 layers, position 0 takes layer 2.
    QVCoreStackLayer* layer = fDocCtrlr->layerAtIndex(count - 1 - position);
    const int at = positionOfLayer(layer);
    if (at < 0)
      createPane(layer, position, shown);
    else if (at != position)
      movePane(layer, position > at ? position + 1 : position);
    if (QVCoreStackPaneLayer* pane = paneAt(position)) pane->reload();
  }
  // The selection comes last, when each layer has its pane in place.
  if (fDocCtrlr) didChangeTargetLayer(fDocCtrlr->targetLayer());
}

void QVCoreStackPaneLayerCtrlr::setSelectedPane(int position) {
  if (!fPanesView || position < 0 || position >= int(fPanes.size())) return;
  if (ZarvoPane* wrapper = fPanes[size_t(position)].wrapper) fPanesView->selectPane(wrapper);
}

void QVCoreStackPaneLayerCtrlr::alwaysEnsureSelection() {
  // An existing selection is never replaced, and a hidden column is left without one.
  if (!fAlwaysSelect || !fPanesView || !fPanesView->isVisible() || fPanes.empty() || fPanesView->selectedPane()) return;
  setSelectedPane(0);
}

void QVCoreStackPaneLayerCtrlr::didChangeTargetLayer(QVCoreStackLayer* layer) {
  const int position = positionOfLayer(layer);
  if (position < 0 || !fPanesView) return;
  ZarvoPane* wrapper = fPanes[size_t(position)].wrapper;
  if (!wrapper || fPanesView->selectedPane() == wrapper) return;
  // selectPane announces the selection, and with the flag set onPaneSelected stops before it hands
  // the document the target it has just reported.
  fSelecting = true;
  fPanesView->selectPane(wrapper);
  fSelecting = false;
}

void QVCoreStackPaneLayerCtrlr::onPaneSelected(ZarvoPaneBase* pane) {
  // The highlight is set before the test of fSelecting, so it follows selections that come from
  // the document too. A null pane takes it off all wrappers.
  for (const Entry& entry : fPanes) {
    if (auto* wrapper = qobject_cast<ZarvoPane*>(entry.wrapper)) wrapper->setSelected(entry.wrapper == pane);
  }
  if (fSelecting || !fDocCtrlr || !pane) return;
  for (const Entry& entry : fPanes)
    if (entry.wrapper == pane && entry.pane->layer() && fDocCtrlr->targetLayer() != entry.pane->layer())
      fDocCtrlr->setTargetLayer(entry.pane->layer());
}

void QVCoreStackPaneLayerCtrlr::moveLayer(int from, int to) {
  if (!fController || !fDocCtrlr) return;
  const int count = fDocCtrlr->numLayers();
  // Both ends are mirrored into the document's count: with 4 layers, a drag from 0 to 2 becomes a
  // move from 3 to 1. fPanes is not touched here; movePane or syncWithDoc reorders it.
  fController->moveLayer(count - 1 - from, count - 1 - to);
}

QMenu* QVCoreStackPaneLayerCtrlr::createLayersMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("layersContextMenu"));
  PCController* edit = fController;
  const HMHostConfig* edition = HMHostConfig::sharedInstance();
  auto add = [menu, edit](const char* text, bool enabled, auto run) {
    QAction* action = menu->addAction(PanelTr(text));
    action->setEnabled(edit && enabled);
    // The menu is the connection's context, so the connection ends with it. The controller is the
    // one held when the menu was made.
    QObject::connect(action, &QAction::triggered, menu, [edit, run] {
      if (edit) run(edit);
    });
  };
  if (edition->supportsAddLayers())
    add("Add Layer from File...", edit && edit->canAddNewLayer(), [](PCController* c) { c->insertLayer(); });
  if (edition->supportsColorFillLayers()) {
    add("Add Color Fill Layer...", edit && edit->canAddNewLayer(), [](PCController* c) { c->insertColorFillLayer(); });
    add("Edit Color Fill...", edit && edit->canEditColorFillLayer(), [](PCController* c) { c->editColorFillLayer(); });
  }
  menu->addSeparator();
  add("Duplicate Layer", edit && edit->canDuplicateLayer(), [](PCController* c) { c->duplicateLayer(); });
  // The target is read when the entry is chosen, not when the menu is built.
  add("Delete Layer", edit && edit->canDeleteLayer(), [](PCController* c) { c->deleteLayer(c->targetLayer()); });
  add("Reset Layer Properties", edit && edit->canResetLayerProperties(),
      [](PCController* c) { c->resetLayerProperties(); });
  if (edition->supportsMergeLayers()) {
    menu->addSeparator();
    add("Merge Layer", edit && edit->canMergeLayer(), [](PCController* c) { c->mergeLayer(); });
    add("Merge Visible", edit && edit->canMergeAllLayers(), [](PCController* c) { c->mergeVisible(); });
    add("New Stamped Layer", edit && edit->canStampLayer(), [](PCController* c) { c->newStampedLayer(); });
  }
  if (edition->supportsAlignVisibleLayers()) {
    menu->addSeparator();
    add("Align Visible Layers", edit && edit->canAlignLayers(), [](PCController* c) { c->alignLayers(); });
  }
  return menu;
}

void QVCoreStackPaneLayerCtrlr::onShowLayersContextMenu(const QPoint& point) {
  QMenu* menu = createLayersMenu(fPanesView);
  // exec returns once the menu is closed. The chosen action may remove the very pane that was
  // clicked, which is why nothing after this touches the wrapper.
  menu->exec(fPanesView ? fPanesView->mapToGlobal(point) : point);
  menu->deleteLater();
}
