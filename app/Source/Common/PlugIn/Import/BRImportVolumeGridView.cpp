// The import grid's rows, checks, marks and thumbnails.
#include "BRImportVolumeGridView.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "BRImportItem.h"
#include "HMUtils.h"
#include "IBRImportSourceManager.h"

namespace {

constexpr int kThumb = 120;
constexpr int kThumbsPerTurn = 8;

QString TrGrid(const char* text) { return QCoreApplication::translate("BRImportVolumeGridView", text); }

QPixmap Placeholder(bool video) {
  QPixmap pixmap(kThumb, kThumb);
  pixmap.fill(QColor(60, 60, 60));
  QPainter painter(&pixmap);
  painter.setPen(QColor(160, 160, 160));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, video ? TrGrid("Video") : QString());
  return pixmap;
}

}  // namespace

BRImportVolumeGridView::BRImportVolumeGridView(IBRImportSourceManager* manager, QWidget* parent)
    : QListWidget(parent), fManager(manager) {
  if (fManager) fManager->AddRef();
  setObjectName(QStringLiteral("mGridView"));
  setViewMode(QListView::IconMode);
  setIconSize(QSize(kThumb, kThumb));
  setGridSize(QSize(kThumb + 36, kThumb + 44));
  setResizeMode(QListView::Adjust);
  setMovement(QListView::Static);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setWordWrap(true);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    if (fSyncing) return;
    syncChecks();
    emit countOrDownloadSelectionChanged();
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

int BRImportVolumeGridView::startup(const QString& sourceId, bool includeSubfolders, bool skipDuplicates) {
  shutdown();
  fSourceId = sourceId;
  if (!fManager) return 1005;
  int rc = fManager->loadSourceContent(sourceId, includeSubfolders, skipDuplicates);
  if (rc != 0) return rc;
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
    if (size.isValid()) reader.setScaledSize(size.scaled(kThumb, kThumb, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (!image.isNull()) {
      fSyncing = true;
      this->item(fNextThumbnail)->setIcon(QIcon(QPixmap::fromImage(image)));
      fSyncing = false;
    }
  }
  if (fNextThumbnail < fItems.size()) QTimer::singleShot(0, this, [this] { loadThumbnails(); });
}

void BRImportVolumeGridView::syncChecks() {
  for (int i = 0; i < count() && i < fItems.size(); ++i) fItems[i]->importChecked = item(i)->checkState() == Qt::Checked;
}

void BRImportVolumeGridView::selectImportAll() {
  fSyncing = true;
  for (int i = 0; i < count(); ++i) item(i)->setCheckState(Qt::Checked);
  fSyncing = false;
  syncChecks();
  emit countOrDownloadSelectionChanged();
}

void BRImportVolumeGridView::selectImportNone() {
  fSyncing = true;
  for (int i = 0; i < count(); ++i) item(i)->setCheckState(Qt::Unchecked);
  fSyncing = false;
  syncChecks();
  emit countOrDownloadSelectionChanged();
}

void BRImportVolumeGridView::doNotImportDuplicates(bool skip) {
  if (fManager) fManager->doNotImportDuplicates(fSourceId, skip);
  fSyncing = true;
  for (int i = 0; i < count() && i < fItems.size(); ++i)
    item(i)->setCheckState(fItems[i]->importChecked.load() ? Qt::Checked : Qt::Unchecked);
  fSyncing = false;
  emit countOrDownloadSelectionChanged();
}

int BRImportVolumeGridView::selectImportCount() const {
  int n = 0;
  for (BRImportItem* item : fItems) n += item->importChecked.load() ? 1 : 0;
  return n;
}

int BRImportVolumeGridView::importedBeforeCount() const {
  int n = 0;
  for (BRImportItem* item : fItems) n += item->alreadyImported.load() ? 1 : 0;
  return n;
}

void BRImportVolumeGridView::traceCells() const {
  if (!HMUtils::startupTraceEnabled()) return;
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
