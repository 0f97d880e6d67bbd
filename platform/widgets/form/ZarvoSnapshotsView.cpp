// The widget set's snapshots tab.
#include "ZarvoSnapshotsView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "IUserSnapshotCtrlr.h"
#include "PCStackUserSnapshot.h"

// Shows the names of the controller's snapshots as list rows and turns clicks into calls on that
// controller. The view keeps no snapshots: an action takes a row number, asks the controller for
// the snapshot at that index and hands it back. The actions do not edit the rows themselves;
// reload() rebuilds them, run by the controller's callback or when a controller is set.
ZarvoSnapshotsView::ZarvoSnapshotsView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  fList = new QListWidget(this);
  fList->setObjectName(QStringLiteral("snapshotsList"));
  fList->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(fList, 1);
  auto* buttons = new QHBoxLayout();
  fNew = new QPushButton(tr("New"), this);
  fNew->setObjectName(QStringLiteral("snapshotsNew"));
  fUpdate = new QPushButton(tr("Update"), this);
  fUpdate->setObjectName(QStringLiteral("snapshotsUpdate"));
  fDelete = new QPushButton(tr("Delete"), this);
  fDelete->setObjectName(QStringLiteral("snapshotsDelete"));
  for (QPushButton* button : {fNew, fUpdate, fDelete}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(fList, &QListWidget::itemDoubleClicked, this, &ZarvoSnapshotsView::applyRow);
  connect(fList, &QListWidget::currentRowChanged, this, [this](int) { updateButtons(); });
  connect(fList, &QListWidget::customContextMenuRequested, this, &ZarvoSnapshotsView::showContextMenu);
  connect(fNew, &QPushButton::clicked, this, &ZarvoSnapshotsView::newSnapshot);
  connect(fUpdate, &QPushButton::clicked, this, &ZarvoSnapshotsView::updateSelected);
  connect(fDelete, &QPushButton::clicked, this, &ZarvoSnapshotsView::deleteSelected);
  // No controller is set yet, so all three buttons start disabled.
  updateButtons();
}

ZarvoSnapshotsView::~ZarvoSnapshotsView() = default;

void ZarvoSnapshotsView::setUserSnapshotCtrlr(IUserSnapshotCtrlr* controller) {
  fController = controller;
  // The callback outlives neither side harmfully: a list gone is not read again.
  QPointer<ZarvoSnapshotsView> self(this);
  if (fController)
    fController->setUserSnapshotReloadCB([self] {
      if (self) self->reload();
    });
  // Read at once, without waiting for a callback; with a null controller the count is 0, so this
  // empties the list.
  reload();
}

void ZarvoSnapshotsView::reload() {
  // The name is copied before clear() deletes the items, because the selection can only be found
  // again by text.
  const QString current = fList->currentItem() ? fList->currentItem()->text() : QString();
  fList->clear();
  const int count = fController ? fController->userSnapshotCount() : 0;
  for (int i = 0; i < count; ++i)
    if (PCStackUserSnapshot* snapshot = fController->userSnapshotAtIndex(i)) fList->addItem(snapshot->name());
  // The first row of that name becomes current: with rows A, B, B and the last one chosen, row 1
  // is chosen afterwards. A snapshot renamed or deleted meanwhile finds no match by its old name.
  const QList<QListWidgetItem*> kept = fList->findItems(current, Qt::MatchExactly);
  if (!current.isEmpty() && !kept.isEmpty()) fList->setCurrentItem(kept.first());
  // Called even when no row was chosen again, so that Update and Delete do not stay enabled over
  // an empty selection.
  updateButtons();
  emit listChanged();
}

void ZarvoSnapshotsView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  emit listChanged();
}

// The row doubles as the controller's index, so the list must stay in the controller's order;
// sorting it would apply a different snapshot from the one clicked.
void ZarvoSnapshotsView::applyRow(QListWidgetItem* item) {
  if (!fController || !item) return;
  if (PCStackUserSnapshot* snapshot = fController->userSnapshotAtIndex(fList->row(item)))
    fController->applyUserSnapshot(snapshot);
}

void ZarvoSnapshotsView::newSnapshot() {
  if (fController) fController->newUserSnapshot();
}

void ZarvoSnapshotsView::updateSelected() {
  PCStackUserSnapshot* snapshot = fController ? fController->userSnapshotAtIndex(fList->currentRow()) : nullptr;
  if (snapshot) fController->updateUserSnapshot(snapshot);
}

void ZarvoSnapshotsView::deleteSelected() {
  // The snapshot is looked up at the moment of the click, so no pointer to it has to survive a
  // reload.
  PCStackUserSnapshot* snapshot = fController ? fController->userSnapshotAtIndex(fList->currentRow()) : nullptr;
  if (snapshot) fController->deleteUserSnapshot(snapshot);
}

void ZarvoSnapshotsView::renameSelected() {
  PCStackUserSnapshot* snapshot = fController ? fController->userSnapshotAtIndex(fList->currentRow()) : nullptr;
  if (snapshot) fController->renameUserSnapshot(snapshot);
}

void ZarvoSnapshotsView::showContextMenu(const QPoint& at) {
  QListWidgetItem* item = fList->itemAt(at);
  if (!fController || !item) return;
  // Rename, Update and Delete work on the current row, so the row under the pointer has to become
  // current before the menu offers them.
  fList->setCurrentItem(item);
  QMenu menu(this);
  menu.addAction(tr("Apply"), this, [this, item] { applyRow(item); });
  menu.addAction(tr("Rename..."), this, &ZarvoSnapshotsView::renameSelected);
  menu.addAction(tr("Update"), this, &ZarvoSnapshotsView::updateSelected);
  menu.addAction(tr("Delete"), this, &ZarvoSnapshotsView::deleteSelected);
  menu.addSeparator();
  PCStackUserSnapshot* chosen = fController->userSnapshotAtIndex(fList->row(item));
  // The photo as it was opened is the photo itself: no version of it, no file.
  const bool own = chosen && !chosen->original();
  QAction* version = menu.addAction(tr("Create Version"), this, [this, item] {
    if (PCStackUserSnapshot* snapshot = fController->userSnapshotAtIndex(fList->row(item)))
      fController->createVersionFromUserSnapshot(snapshot);
  });
  // A version needs both a snapshot other than the original and the controller's consent; saving
  // the settings below needs only the first.
  version->setEnabled(own && fController->canCreateVersionFromUserSnapshot());
  QAction* save = menu.addAction(tr("Save Settings..."), this, [this, item] {
    if (PCStackUserSnapshot* snapshot = fController->userSnapshotAtIndex(fList->row(item)))
      fController->dumpUserSnapshot(snapshot);
  });
  save->setEnabled(own);
  // The position arrives in the viewport's coordinates, as itemAt() expects, so the viewport does
  // the mapping to the screen. exec() returns once the menu closes, which lets the menu live on
  // the stack.
  menu.exec(fList->viewport()->mapToGlobal(at));
}

void ZarvoSnapshotsView::updateButtons() {
  // The current row is -1 when nothing is chosen. New needs no row, only a controller.
  const bool chosen = fController && fList->currentRow() >= 0;
  fNew->setEnabled(fController != nullptr);
  fUpdate->setEnabled(chosen);
  fDelete->setEnabled(chosen);
}
