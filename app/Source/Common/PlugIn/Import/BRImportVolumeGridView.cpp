// The import grid's rows, checks, marks, thumbnails and column count.
#include "BRImportVolumeGridView.h"

#include <QFont>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "BRImportItem.h"
#include "HMUtils.h"
#include "IBRImportDialogController.h"
#include "IBRImportSourceManager.h"

namespace {

// Thumbnails are read at most this large: three columns of a wide dialog.
constexpr int kThumbMax = 320;
constexpr int kThumbsPerTurn = 8;
// Room under a thumbnail for the name and the imported-before line.
constexpr int kTextHeight = 44;

QString TrGrid(const char* text) { return QCoreApplication::translate("BRImportVolumeGridView", text); }

QPixmap Placeholder(bool video) {
  QPixmap pixmap(kThumbMax, kThumbMax);
  pixmap.fill(QColor(60, 60, 60));
  QPainter painter(&pixmap);
  painter.setPen(QColor(160, 160, 160));
  QFont font = painter.font();
  font.setPointSize(24);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, video ? TrGrid("Video") : QString());
  return pixmap;
}

}  // namespace

BRImportVolumeGridView::BRImportVolumeGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager,
                                               QWidget* parent)
    : QListWidget(parent), fDialog(dialog), fManager(manager) {
  if (fManager) fManager->AddRef();
  setObjectName(QStringLiteral("mGridView"));
  setViewMode(QListView::IconMode);
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setWordWrap(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  applyColumns();
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* cell) {
    if (fSyncing) return;
    const int at = row(cell);
    if (at < 0 || at >= fItems.size()) return;
    selectImportCheckmark(fItems[at]->key, cell->checkState() == Qt::Checked);
  });
}

BRImportVolumeGridView::~BRImportVolumeGridView() {
  shutdown();
  if (fManager) fManager->Release();
}

void BRImportVolumeGridView::shutdown() {
  fSyncing = true;
  clear();
  fSyncing = false;
  for (BRImportItem* item : fItems) item->Release();
  fItems.clear();
  fNextThumbnail = 0;
}

int BRImportVolumeGridView::startup(const QString& sourceId) {
  shutdown();
  fSourceId = sourceId;
  const bool subfolders = fDialog && fDialog->isIncludeSubfoldersSelected();
  const bool skipDuplicates = fDialog && fDialog->isDoNotImportDuplicatesSelected();
  const int rc = fManager ? fManager->loadSourceContent(sourceId, subfolders, skipDuplicates) : 1005;
  if (rc != 0) {
    if (fDialog) fDialog->cancelLoadingSource(rc);
    return rc;
  }
  fManager->getSourceItems(sourceId, fItems);
  fSyncing = true;
  const QPixmap photo = Placeholder(false), video = Placeholder(true);
  for (BRImportItem* item : fItems) {
    auto* row = new QListWidgetItem(QIcon(item->isVideo ? video : photo), item->name, this);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(item->importChecked.load() ? Qt::Checked : Qt::Unchecked);
    row->setToolTip(item->path.path());
    if (item->alreadyImported.load()) {
      row->setText(item->name + QLatin1Char('\n') + TrGrid("Imported before"));
      row->setForeground(QColor(140, 140, 140));
    }
  }
  fSyncing = false;
  QTimer::singleShot(0, this, [this] { loadThumbnails(); });
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
  return 0;
}

void BRImportVolumeGridView::loadThumbnails() {
  const int end = std::min<int>(fNextThumbnail + kThumbsPerTurn, int(fItems.size()));
  for (; fNextThumbnail < end; ++fNextThumbnail) {
    BRImportItem* item = fItems[fNextThumbnail];
    if (item->isVideo) continue;
    QImageReader reader(item->path.path());
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) reader.setScaledSize(size.scaled(kThumbMax, kThumbMax, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (!image.isNull()) {
      fSyncing = true;
      this->item(fNextThumbnail)->setIcon(QIcon(QPixmap::fromImage(image)));
      fSyncing = false;
    }
  }
  if (fNextThumbnail < fItems.size()) QTimer::singleShot(0, this, [this] { loadThumbnails(); });
}

void BRImportVolumeGridView::showChecks() {
  fSyncing = true;
  for (int i = 0; i < count() && i < fItems.size(); ++i)
    item(i)->setCheckState(fItems[i]->importChecked.load() ? Qt::Checked : Qt::Unchecked);
  fSyncing = false;
  if (fDialog) fDialog->countOrDownloadSelectionChanged();
}

int BRImportVolumeGridView::rowOf(const QVExploreKey& key) const {
  for (int i = 0; i < fItems.size(); ++i)
    if (fItems[i]->key == key) return i;
  return -1;
}

void BRImportVolumeGridView::selectImportCheckmark(const QVExploreKey& key, bool checked) {
  const int at = rowOf(key);
  if (at < 0 || at >= count()) return;
  if (item(at)->isSelected()) {
    for (int i = 0; i < count() && i < fItems.size(); ++i)
      if (item(i)->isSelected()) fItems[i]->importChecked = checked;
  } else {
    fItems[at]->importChecked = checked;
  }
  showChecks();
}

void BRImportVolumeGridView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    const int at = currentRow();
    if (at >= 0 && at < fItems.size()) {
      const bool checked = !fItems[at]->importChecked.load();
      if (!item(at)->isSelected()) item(at)->setSelected(true);
      selectImportCheckmark(fItems[at]->key, checked);
    }
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void BRImportVolumeGridView::selectImportAll() {
  for (BRImportItem* item : fItems) item->importChecked = true;
  showChecks();
}

void BRImportVolumeGridView::selectImportNone() {
  for (BRImportItem* item : fItems) item->importChecked = false;
  showChecks();
}

void BRImportVolumeGridView::doNotImportDuplicates(bool skip) {
  if (fManager) fManager->doNotImportDuplicates(fSourceId, skip);
  showChecks();
}

void BRImportVolumeGridView::includeSubfolders(bool) {
  if (!fSourceId.isEmpty()) startup(fSourceId);
}

int BRImportVolumeGridView::selectImportCount() {
  int n = 0;
  for (BRImportItem* item : fItems) n += item->importChecked.load() ? 1 : 0;
  return n;
}

int BRImportVolumeGridView::importedBeforeCount() const {
  int n = 0;
  for (BRImportItem* item : fItems) n += item->alreadyImported.load() ? 1 : 0;
  return n;
}

void BRImportVolumeGridView::setNumColumns(int columns) {
  fColumns = columns < 1 ? kDefaultColumns : columns;
  applyColumns();
}

void BRImportVolumeGridView::applyColumns() {
  const int width = std::max(64, (viewport()->width() - 2) / fColumns);
  setGridSize(QSize(width, width - 16 + kTextHeight));
  setIconSize(QSize(width - 16, width - 16));
}

void BRImportVolumeGridView::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  applyColumns();
}

void BRImportVolumeGridView::traceCells() {
  if (!HMUtils::startupTraceEnabled()) return;
  executeDelayedItemsLayout();  // the cells where they are drawn next
  for (int i = 0; i < count(); ++i) {
    const QRect rect = visualItemRect(item(i));
    const QPoint origin = viewport()->mapToGlobal(rect.topLeft());
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("import: cell %1 %2 %3 %4 %5")
                                             .arg(fItems[i]->name)
                                             .arg(origin.x())
                                             .arg(origin.y())
                                             .arg(rect.width())
                                             .arg(rect.height()));
  }
}
