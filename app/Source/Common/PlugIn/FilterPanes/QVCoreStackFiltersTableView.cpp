// The filters table.
#include "QVCoreStackFiltersTableView.h"

#include <QHeaderView>
#include <QMap>
#include <QShowEvent>

#include "QVCoreStackFiltersTableModel.h"
#include "QVCoreStackFiltersTableViewDelegate.h"
#include "QVCoreStackPaneCtrlr.h"
#include "QVNaturalStringCompare.h"
#include "QVWidgetsStyle.h"
#include "ZarvoFont.h"

// Sets the table up as plain text in two columns: no headers, grid, selection or scroll bars. As
// nothing scrolls, updateHeight must make the widget tall enough for its rows, and
// updateColumnWidth shares out the width on each show and resize.
QVCoreStackFiltersTableView::QVCoreStackFiltersTableView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("QVCoreStackFiltersTableView"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFrameShape(QFrame::NoFrame);
  setFrameShadow(QFrame::Plain);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
  setEditTriggers(QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setIconSize(QSize(16, 16));
  setGridStyle(Qt::NoPen);
  setShowGrid(false);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  horizontalHeader()->setVisible(false);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setMinimumSectionSize(-1);
  verticalHeader()->setVisible(false);
  verticalHeader()->setMinimumSectionSize(-1);
  setItemDelegate(new QVCoreStackFiltersTableViewDelegate(this));
  connect(this, &QTableView::pressed, this, &QVCoreStackFiltersTableView::onItemPressed);
  setFont(ZarvoFont::mainFont());
  // The style's check indicator gets no image because the delegate draws its own mark beside the
  // row.
  setStyleSheet(QVWidgetsReplaceThemedProperties(QStringLiteral(
      "QVCoreStackFiltersTableView { background-color: transparent; }"
      "QVCoreStackFiltersTableView::item { border: none; margin: 0px; padding: 0px; color: THEME_TEXT_COLOR; }"
      "QVCoreStackFiltersTableView::item:hover { border: none; margin: 0px; padding: 0px; color: THEME_ACCENT_COLOR; }"
      "QVCoreStackFiltersTableView::indicator:checked, QVCoreStackFiltersTableView::indicator:unchecked { image: none; }")));
}

QVCoreStackFiltersTableView::~QVCoreStackFiltersTableView() = default;

void QVCoreStackFiltersTableView::initialize(QVCoreStackPaneCtrlr* ctrlr) {
  auto* model = new QVCoreStackFiltersTableModel(this);
  // A model from an earlier call is deleted only if this view owns it, and later, from the event
  // loop, so it is still alive while setModel switches away from it.
  if (QAbstractItemModel* old = this->model(); old && old->parent() == this) old->deleteLater();
  setModel(model);
  // Keyed by display name, so of two visible panes with the same name the later one registered
  // keeps the row.
  QMap<QString, QString> byName;  // display name -> class id
  if (ctrlr)
    for (const QVCoreStackPaneInfo* info : ctrlr->registeredPanes())
      if (!info->hidden && !info->displayName.isEmpty()) byName.insert(info->displayName, info->classID);
  QStringList names = byName.keys();
  NaturalStringSort(names, Qt::CaseInsensitive);
  const int n = int(names.size());
  // Rounds up, so the first column takes the odd name: 7 names give 4 and 3, 8 give 4 and 4. The
  // sorted order runs down the first column, then down the second.
  const int half = int(n * 0.5 + 0.5);
  for (int i = 0; i < n; ++i) {
    const QString classID = byName.value(names[i]);
    // The controller cannot be null here, since without one there are no names and the loop does
    // not run.
    const QVCoreStackPaneInfo* info = ctrlr->paneInfo(classID);
    QVCoreStackFiltersTableModel::Item item;
    item.text = info ? info->displayName : names[i];
    item.userData = classID;
    model->addItem(i < half ? 0 : 1, item);
  }
  updateHeight();
  // Before the first show the widget may lack its final style and width, so showEvent measures
  // once more.
  fNeedsHeightUpdate = true;
}

void QVCoreStackFiltersTableView::onItemPressed(const QModelIndex& index) {
  if (!model()) return;
  // An empty cell or an invalid index answers an empty id, so pressing there emits nothing.
  const QString classID = model()->data(index, QVCoreStackFiltersTableModel::kClassIDRole).toString();
  if (!classID.isEmpty()) emit pressedBundleClassID(classID);
}

void QVCoreStackFiltersTableView::simulateItemPressed(int row, int column) {
  if (model()) onItemPressed(model()->index(row, column));
}

void QVCoreStackFiltersTableView::simulateItemPressedByBundleID(const char* classID) {
  // Goes past the model, so the id is reported even when the table has no such row.
  if (classID) emit pressedBundleClassID(QString::fromUtf8(classID));
}

void QVCoreStackFiltersTableView::updateHeight() {
  if (!model()) return;
  resizeRowsToContents();
  const int rows = model()->rowCount();
  // Moves the table to its parent's top left corner and keeps its width. Row 0's height stands for
  // each row, as they share one font: 4 rows of 18 make 72.
  setGeometry(0, 0, width(), rows > 0 ? rows * sizeHintForRow(0) : 0);
}

void QVCoreStackFiltersTableView::updateColumnWidth() {
  if (!model() || model()->columnCount() < 1) return;
  const int columns = model()->columnCount();
  // Whole-number division can leave a pixel over, which the stretched last section takes: a width
  // of 301 gives 150 and 151.
  for (int c = 0; c < columns; ++c) setColumnWidth(c, width() / columns);
  horizontalHeader()->setStretchLastSection(true);
}

void QVCoreStackFiltersTableView::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (fNeedsHeightUpdate) {
    // Cleared first, so the measurement happens once per initialize and not at each show.
    fNeedsHeightUpdate = false;
    updateHeight();
  }
  updateColumnWidth();
}

void QVCoreStackFiltersTableView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  updateColumnWidth();
}
