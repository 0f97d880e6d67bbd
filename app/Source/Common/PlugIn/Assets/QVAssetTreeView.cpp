// The asset picker's tree.
#include "QVAssetTreeView.h"

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleFactory>

#include <algorithm>

#include "QVAssetTreeViewItemDelegate.h"
#include "QVAssetTreeViewModel.h"
#include "QVWidgetsStyle.h"
#include "ZarvoMainWindow.h"

namespace {
// Each cell's margins and the hover and choice without a background of their own.
const char* const kItemRules =
    "QTreeView::item, QTreeView::item:disabled, QTreeView::item:hover, QTreeView::item:selected {"
    " margin: 0px; margin-left: -2px; margin-top: 0.5px; padding-left: 2px; padding-top: 2px;"
    " padding-right: 6px; padding-bottom: 6px; }"
    " QTreeView::item:hover, QTreeView::branch:hover, QTreeView::item:selected, QTreeView::branch:selected {"
    " color: THEME_TEXT_COLOR; background-color: transparent; }";
}  // namespace

// Fixes the geometry that sizeHint() relies on: no indentation, a hidden header and columns 64
// wide that do not stretch, so four columns take 256. The item rules keep hover and selection
// backgrounds transparent, which leaves the marking of a cell to the delegate.
QVAssetTreeView::QVAssetTreeView(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("assetTreeView"));
  if (QStyle* windows = QStyleFactory::create(QStringLiteral("windows"))) {
    // setStyle() does not take ownership, so the style is made a child of the view and goes with
    // it.
    windows->setParent(this);
    setStyle(windows);
  }
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Items rather than rows, because each cell of a row is an asset of its own.
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setIconSize(QSize(64, 64));
  setIndentation(0);
  setHeaderHidden(true);
  setRootIsDecorated(false);
  // The keyboard walks the cells (the arrow keys pick a tip from the menu it lies in).
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  header()->setDefaultSectionSize(64);
  header()->setStretchLastSection(false);
  setItemDelegate(new QVAssetTreeViewItemDelegate(this));
  verticalScrollBar()->setStyleSheet(QVWidgetsGetThemedStyleSheet(QStringLiteral(":/QVWidgets/StyleSheets/ZarvoScrollArea.stylesheet")));
  setStyleSheet(styleSheet() + QVWidgetsReplaceThemedProperties(QString::fromLatin1(kItemRules)));
}

QVAssetTreeView::~QVAssetTreeView() = default;

// The base takes the model first, since spanning and expanding act on the view's current model. A
// null model ends there, with nothing to measure.
void QVAssetTreeView::setModel(QAbstractItemModel* model) {
  QTreeView::setModel(model);
  if (!model) return;
  // Each row measured as the expansion opens it.
  const QMetaObject::Connection measuring = connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    QAbstractItemModel* rows = this->model();
    for (int row = 0; rows && row < rows->rowCount(index); ++row) measureRow(rows->index(row, 0, index));
  });
  // Top-level rows have no parent whose expansion could bring them to measureRow(), so they are
  // measured here.
  for (int row = 0; row < model->rowCount(); ++row) measureRow(model->index(row, 0));
  expandAll();
  // The connection lasts for this call alone; otherwise a row closed and opened again later would
  // add its children's heights a second time.
  disconnect(measuring);
}

// Adds one row to the running height, judged by the cell it is given, which setModel() takes from
// column 0. Two headings 15 high and three icon rows 64 high give 30 + 192 = 222.
void QVAssetTreeView::measureRow(const QModelIndex& index) {
  const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
  if (icon.isNull()) {
    // A heading: counted, its text's height added for the first few, spanning every column.
    const QVariant font = index.data(Qt::FontRole);
    const int height = QFontMetrics(font.isValid() ? font.value<QFont>() : QFont()).boundingRect(index.data().toString()).height();
    // The count before the increment is compared, so headings one to four add their height and a
    // fifth is only counted.
    if (fMeasuredRows++ < QVAssetTreeViewModel::kMaxNumberOfColumns) fMeasuredHeight += height;
    setFirstColumnSpanned(index.row(), index.parent(), true);
    return;
  }
  const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
  // Icon rows add height while at most four headings have been counted; an icon that lists no
  // sizes adds none.
  if (fMeasuredRows <= QVAssetTreeViewModel::kMaxNumberOfColumns && !sizes.isEmpty()) fMeasuredHeight += sizes.first().height();
}

QSize QVAssetTreeView::sizeHint() const {
  int height = fMeasuredHeight;
  // A measured height of 900 under a window 1000 high gives 500; with no active main window it
  // stays 900.
  if (ZarvoMainWindow* window = ZarvoMainWindow::activeWindow()) height = std::min(height, window->height() / 2);
  return QSize(256 + verticalScrollBar()->sizeHint().width(), height);
}

// Equal to the size hint, so a layout does not squeeze the picker below its measured height.
QSize QVAssetTreeView::minimumSizeHint() const { return sizeHint(); }

// If that cell is a heading it becomes current, but currentChanged() emits nothing for it.
void QVAssetTreeView::selectFirstItem() {
  if (QAbstractItemModel* items = model()) setCurrentIndex(items->index(0, 0));
}

void QVAssetTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // The current index is invalid when the selection is cleared, and there is then no asset to
  // report.
  if (!current.isValid() || !current.model()) return;
  const QIcon icon = current.data(Qt::DecorationRole).value<QIcon>();
  if (icon.isNull()) return;  // a heading
  const QModelIndex parent = current.parent();
  const QString group = parent.isValid() ? parent.data(Qt::DisplayRole).toString() : QString();
  // Headings and assets share one role number, so the flag must be read from the parent; the same
  // role on the cell itself gives the asset's data. Without a parent the flag is false.
  const bool user = parent.isValid() && parent.data(QVAssetTreeViewModel::kUserCategoryRole).toBool();
  emit currentAssetChanged(group, user, current.data(Qt::DisplayRole).toString(), icon,
                           current.data(QVAssetTreeViewModel::kAssetDataRole));
}
