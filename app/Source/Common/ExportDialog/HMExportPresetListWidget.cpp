// The preset list: rows in natural order, selection and enable boxes, leaving a changed preset,
// and the rows' rename, duplicate and delete commands.
#include "HMExportPresetListWidget.h"

#include <QItemSelection>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include "HMExportMgr.h"
#include "HMExportPresetEntry.h"
#include "HMExportPresetNameDlg.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVNaturalStringCompare.h"
#include "ZarvoCheckBox.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"
#include "ZarvoToolButton.h"

namespace {
// Keeps a list of preset rows in which the selection and the enable boxes drive each other. A
// selection change first settles unsaved edits of the preset being left, then emits presetClicked;
// a click on a box arrives through notifyPresetEnabled and emits presetEnabled. When the current
// row is turned off or deleted, advanceToNextEnabledPreset looks for a successor. Adding and
// removing rows blocks the selection model's signals, so that this work does not pass for a choice
// by the user. Manager results go through this helper, which logs codes other than 0 and 1007.
void ListLogUnlessCancelled(int err) {
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
}
}  // namespace

HMExportPresetListWidget::HMExportPresetListWidget(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSortingEnabled(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMinimumWidth(270);
  // The rows lie on the panes' ground, where the enable boxes show.
  QPalette ground = palette();
  ground.setColor(QPalette::Base, ground.color(QPalette::Window));
  setPalette(ground);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &HMExportPresetListWidget::onSelectionChanged);
  // Scrolling moves the boxes on screen, so their traced positions have to be written again.
  if (HMUtils::startupTraceEnabled())
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { traceRows(); });
}

HMExportPresetListWidget::~HMExportPresetListWidget() = default;

bool HMExportPresetListWidget::sameId(const HMExportParams2* a, const HMExportParams2* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  // Another object with the same id counts as the same preset, so a copy finds the row of its
  // original. Empty ids do not match, or all presets without an id would be taken for one.
  return !a->presetUuid().empty() && a->presetUuid() == b->presetUuid();
}

HMExportPresetEntry* HMExportPresetListWidget::entryAt(int row) const {
  QListWidgetItem* it = item(row);
  return it ? qobject_cast<HMExportPresetEntry*>(itemWidget(it)) : nullptr;
}

HMExportPresetEntry* HMExportPresetListWidget::entryOf(HMExportParams2* preset) const {
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && sameId(entry->preset(), preset)) return entry;
  return nullptr;
}

// An empty id would match the first row whose preset has none, so callers have to rule it out
// beforehand.
int HMExportPresetListWidget::rowOfId(const std::string& uuid) const {
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->preset() && entry->preset()->presetUuid() == uuid)
      return row;
  return -1;
}

// Compares pointers, unlike entryOf: a different object with the same id is not found.
int HMExportPresetListWidget::rowOfObject(const HMExportParams2* preset) const {
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->preset() == preset) return row;
  return -1;
}

int HMExportPresetListWidget::findInsertIndex(HMExportParams2* preset) const {
  // The first row whose name sorts after the new one: equal names keep their order.
  for (int row = 0; row < count(); ++row) {
    HMExportPresetEntry* entry = entryAt(row);
    // This relies on the rows being in natural order already. With "Web 2" and "Web 10" listed,
    // "Web 3" goes to index 1, and so does a second "Web 2", behind its equal.
    if (entry && entry->preset() && NaturalStringCompareLessThan(preset->name(), entry->preset()->name())) return row;
  }
  return count();
}

void HMExportPresetListWidget::addPreset(HMExportParams2* preset, bool sorted, bool enabled) {
  if (!preset || rowOfObject(preset) >= 0) return;
  auto* it = new QListWidgetItem();
  auto* entry = new HMExportPresetEntry(preset, this, it);
  entry->setPresetEnabled(enabled);
  {
    // Blocked so that inserting a row cannot start onSelectionChanged and its question about
    // unsaved changes.
    const QSignalBlocker blocked(selectionModel());
    insertItem(sorted ? findInsertIndex(preset) : count(), it);
  }
  // The item has to be in the list before it can take a widget. From here on the list owns the
  // entry, which was made without a parent.
  setItemWidget(it, entry);
  it->setSizeHint(entry->sizeHint());
  traceRows();
}

void HMExportPresetListWidget::clearPresets() {
  // With the signals blocked, clearing asks nothing about unsaved changes and emits no
  // presetClicked, so the caller has to reset its own current preset.
  const QSignalBlocker blocked(selectionModel());
  clear();
}

bool HMExportPresetListWidget::contains(HMExportParams2* preset) const { return entryOf(preset) != nullptr; }

bool HMExportPresetListWidget::presetExists(HMExportParams2* preset) const { return rowOfObject(preset) >= 0; }

void HMExportPresetListWidget::selectPreset(HMExportParams2* preset) {
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && sameId(entry->preset(), preset)) {
      // A change of row runs onSelectionChanged before this call returns, including the question
      // about the preset being left.
      setCurrentRow(row);
      scrollToItem(item(row));
      traceRows();
      return;
    }
}

void HMExportPresetListWidget::setPresetEnabled(HMExportParams2* preset, bool enabled) {
  if (HMExportPresetEntry* entry = entryOf(preset)) entry->setPresetEnabled(enabled);
  traceRows();
}

bool HMExportPresetListWidget::isPresetEnabled(HMExportParams2* preset) const {
  HMExportPresetEntry* entry = entryOf(preset);
  // A preset without a row counts as enabled.
  return entry ? entry->presetEnabled() : true;
}

// Appends to out without clearing it. The pointers carry no reference of their own and rely on the
// rows to keep the presets alive.
void HMExportPresetListWidget::getEnabledPresets(std::vector<HMExportParams2*>& out) const {
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->preset() && entry->presetEnabled())
      out.push_back(entry->preset());
}

int HMExportPresetListWidget::getEnabledPresetsCount() const {
  int n = 0;
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->presetEnabled()) ++n;
  return n;
}

void HMExportPresetListWidget::notifyPresetChanged(HMExportParams2* preset) {
  if (!preset) return;
  if (HMExportPresetEntry* entry = entryOf(preset)) {
    // The row may hold another object with the same id; it now holds the one passed in.
    entry->setPreset(preset);
    // The entry lies in the viewport, so its position is in the coordinates indexAt expects and
    // leads back to the item.
    if (QListWidgetItem* it = item(indexAt(entry->pos()).row())) it->setSizeHint(entry->sizeHint());
  }
}

void HMExportPresetListWidget::removePreset(HMExportParams2* preset) {
  if (!preset) return;
  // With an id, a copy is enough to remove the row; without one, only the very object in the row
  // will do.
  removeRow(preset->presetUuid().empty() ? rowOfObject(preset) : rowOfId(preset->presetUuid()));
}

void HMExportPresetListWidget::removePreset(const std::string& uuid) {
  if (!uuid.empty()) removeRow(rowOfId(uuid));
}

void HMExportPresetListWidget::removeRow(int row) {
  if (row < 0 || row >= count()) return;
  // The row goes without another row taking its selection: the dialog picks what is current.
  {
    const QSignalBlocker blocked(selectionModel());
    // Has to be read before takeItem, which can change the current row. takeItem also hands the
    // item over, so it is deleted here.
    const bool wasCurrent = currentRow() == row;
    delete takeItem(row);
    if (wasCurrent) {
      clearSelection();
      setCurrentItem(nullptr);
    }
  }
  // The view did not hear of the selection change while signals were blocked, so it is told to
  // repaint.
  viewport()->update();
  traceRows();
}

void HMExportPresetListWidget::resetPresets() {
  // The boxes go off before the selection is cleared: clearing makes onSelectionChanged look for
  // another checked row, and one still checked would be selected at once.
  for (int row = 0; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row)) entry->setPresetEnabled(false);
  clearSelection();
  setCurrentItem(nullptr);
  traceRows();
}

void HMExportPresetListWidget::advanceToNextEnabledPreset(HMExportParams2* preset) {
  // The search begins after the preset's row and wraps round. With rows 0 and 3 checked, it goes
  // from row 2 to row 3, and from row 3 to row 0. If no other checked row is found, the selection
  // is cleared.
  const int from = std::max(rowOfObject(preset), 0);
  for (int row = from + 1; row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->presetEnabled()) {
      setCurrentRow(row);
      return;
    }
  for (int row = 0; row < from && row < count(); ++row)
    if (HMExportPresetEntry* entry = entryAt(row); entry && entry->presetEnabled()) {
      setCurrentRow(row);
      return;
    }
  setCurrentItem(nullptr);
  clearSelection();
}

void HMExportPresetListWidget::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QListWidgetItem* current = currentItem();
  if (!deselected.isEmpty()) {
    const int row = deselected.indexes().isEmpty() ? -1 : deselected.indexes().first().row();
    HMExportPresetEntry* entry = entryAt(row);
    // This reference keeps the preset alive when setPreset below makes the row let go of it.
    QVRef<HMExportParams2> left = QVRef<HMExportParams2>::Retain(entry ? entry->preset() : nullptr);
    if (left && left->dirty()) {
      const auto answer = ZarvoMessageBox::question(
          ZarvoMainWindow::activeWindow(), tr("Save Preset"),
          tr("The settings for preset \"%1\" have changed. Do you want to save them?").arg(left->name()),
          ZarvoMessageBox::Yes | ZarvoMessageBox::No, ZarvoMessageBox::Yes);
      if (answer == ZarvoMessageBox::Yes) {
        std::string uuid;
        ListLogUnlessCancelled(HMExportMgr::sharedInstance()->saveExportPreset(left.get(), uuid));
        entry->populateFields(left.get());
      } else {
        // Answering No puts a stored copy into the row, so the row's preset is then a different
        // object with other settings. Without such a copy the object stays and only its changed
        // mark is cleared, so the question does not come back.
        HMExportParams2* stored = nullptr;
        const int err = HMExportMgr::sharedInstance()->getPresetCopy(left->presetUuid(), stored);
        ListLogUnlessCancelled(err);
        if (stored) {
          entry->setPreset(stored);
          // The row holds its own reference by now; this drops the one received from the manager.
          stored->Release();
        } else {
          left->setDirty(false);
        }
      }
    }
    if (selected.isEmpty() && left) {
      // The selection moves on to the next checked row, which reports itself; the current
      // preset follows the selected row.
      advanceToNextEnabledPreset(entry ? entry->preset() : left.get());
      // A selection here means that this slot has already run again, nested, and has sent
      // presetClicked for the new row; going on would follow it with a null preset.
      if (selectionModel()->hasSelection()) {
        traceRows();
        return;
      }
    }
  }
  if (!selected.isEmpty()) {
    fSelectedDuringPress = true;
    HMExportPresetEntry* entry = current ? qobject_cast<HMExportPresetEntry*>(itemWidget(current)) : nullptr;
    // The box is set silently, so no presetEnabled goes out; listeners get the state as the first
    // argument of presetClicked.
    if (entry && fEnableOnSelect) entry->setPresetEnabled(true);
    emit presetClicked(entry ? entry->presetEnabled() : false, entry ? entry->preset() : nullptr);
  } else {
    emit presetClicked(false, nullptr);
  }
  traceRows();
}

void HMExportPresetListWidget::mousePressEvent(QMouseEvent* event) {
  fSelectedDuringPress = false;
  QListWidget::mousePressEvent(event);
}

void HMExportPresetListWidget::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  QListWidgetItem* it = itemAt(event->position().toPoint());
  // The press on an unselected row selects it and sets the flag, so its release does nothing here.
  // On a row already selected the press changes nothing, the flag stays false, and the release
  // counts as the second click.
  if (it && it->isSelected() && !fSelectedDuringPress) {
    // A second click on the selected row turns it off and leaves it.
    if (auto* entry = qobject_cast<HMExportPresetEntry*>(itemWidget(it))) entry->setPresetEnabled(false);
    // Leaving the row moves the selection on to the next checked one.
    clearSelection();
  }
  fSelectedDuringPress = false;
}

void HMExportPresetListWidget::notifyPresetEnabled(bool enabled, HMExportParams2* preset) {
  if (enabled) {
    // Selecting comes first, so listeners hear presetClicked for a newly selected row before
    // presetEnabled.
    if (fSelectOnEnable) selectPreset(preset);
    emit presetEnabled(true, preset);
  } else {
    // Reported before the selection moves on, so listeners learn that this preset is off before
    // presetClicked names the next one.
    emit presetEnabled(false, preset);
    HMExportPresetEntry* entry = entryOf(preset);
    if (entry && currentItem() && itemWidget(currentItem()) == entry) advanceToNextEnabledPreset(preset);
  }
  traceRows();
}

void HMExportPresetListWidget::renamePreset(HMExportParams2* preset) {
  if (!preset) return;
  if (!HMExportPresetNameDlg::run(this, preset)) return;
  std::string uuid;
  ListLogUnlessCancelled(HMExportMgr::sharedInstance()->saveExportPreset(preset, uuid));
  // Refreshes the row where it is; a new name does not move it to another place in the order.
  notifyPresetChanged(preset);
  emit presetStored(preset);
  traceRows();
}

void HMExportPresetListWidget::duplicatePreset(HMExportParams2* preset) {
  if (!preset) return;
  QVRef<HMExportParams2> copy(preset->copy(true));
  copy->setName(tr("%1 Copy").arg(preset->name()));
  if (!HMExportPresetNameDlg::run(this, copy.get())) return;
  std::string uuid;
  const int err = HMExportMgr::sharedInstance()->saveExportPreset(copy.get(), uuid);
  ListLogUnlessCancelled(err);
  // A failed or cancelled save ends here, so no row appears for a copy that was not stored.
  if (err != 0) return;
  // The row has to exist before selectPreset can find it. Selecting it leaves the earlier row,
  // which may bring up the question about that row's changes.
  addPreset(copy.get(), true, true);
  selectPreset(copy.get());
  emit presetStored(copy.get());
}

void HMExportPresetListWidget::deletePreset(HMExportParams2* preset, bool ask) {
  if (!preset) return;
  if (ask && ZarvoMessageBox::question(ZarvoMainWindow::activeWindow(), tr("Delete Preset"),
                                       tr("Are you sure you want to delete this preset? This action is not undoable."),
                                       ZarvoMessageBox::Yes | ZarvoMessageBox::No) != ZarvoMessageBox::Yes)
    return;
  const int err = HMExportMgr::sharedInstance()->deletePreset(preset->presetUuid());
  ListLogUnlessCancelled(err);
  // The stored preset goes first; if that fails, the row stays and still stands for an existing
  // preset.
  if (err != 0) return;
  const int row = rowOfObject(preset);
  if (row < 0) return;
  // Read before removeRow, which clears the current row when it is the one removed.
  const bool wasCurrent = currentRow() == row;
  removeRow(row);
  if (wasCurrent) {
    advanceToNextEnabledPreset(preset);
    // removeRow reports nothing. If another checked row took over, onSelectionChanged has
    // announced it; otherwise the empty selection is announced here.
    if (!selectionModel()->hasSelection()) emit presetClicked(false, nullptr);
  }
  traceRows();
}

void HMExportPresetListWidget::traceRows() const {
  if (!HMUtils::startupTraceEnabled() || !isVisible()) return;
  const QRect shown = viewport()->rect();
  for (int row = 0; row < count(); ++row) {
    HMExportPresetEntry* entry = entryAt(row);
    // Rows scrolled wholly out of view are left out; a partly visible row is still traced.
    if (!entry || !entry->preset() || !shown.intersects(visualItemRect(item(row)))) continue;
    ZarvoCheckBox* box = entry->enableBox();
    const QPoint at = box->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: row %1 %2 %3 %4 %5 %6")
                                             .arg(entry->preset()->name())
                                             .arg(at.x())
                                             .arg(at.y())
                                             .arg(box->width())
                                             .arg(box->height())
                                             .arg(entry->presetEnabled() ? "checked" : "unchecked"));
    const QWidget* menu = entry->menuButton();
    const QPoint menuAt = menu->mapToGlobal(QPoint(0, 0));
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("exportdlg: rowmenu %1 %2 %3 %4 %5")
                                             .arg(entry->preset()->name())
                                             .arg(menuAt.x())
                                             .arg(menuAt.y())
                                             .arg(menu->width())
                                             .arg(menu->height()));
  }
}

void HMExportPresetListWidget::traceMenu(QMenu* menu) const {
  if (!HMUtils::startupTraceEnabled() || !menu) return;
  // Waits one turn of the event loop so that the menu is on screen. With the menu as context, the
  // trace is dropped if the menu is deleted first.
  QTimer::singleShot(0, menu, [menu] { HMUtils::traceMenuEntries(menu, QStringLiteral("exportdlg: row menu")); });
}
