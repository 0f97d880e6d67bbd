// The Dates pane: the scan started once, the tree built when it ends, photo changes followed.
#include "BRDateAlbumsPane.h"

#include <QJsonArray>

#include "BRAlbumThreadCmd.h"
#include "BRAlbumsPaneTreeView.h"
#include "BRDateAlbumsPaneModel.h"
#include "HMUtils.h"
#include "QVExploreService.h"

BRDateAlbumsPane::BRDateAlbumsPane(QWidget* parent)
    : BRAlbumsPane(parent,
                   Kind{QStringLiteral("BRDateAlbumsPane"), tr("Dates"), QStringLiteral("dates"),
                        kExploreItemSmartAlbum, QString(), false},
                   [](QObject* owner) {
                     auto* model = new BRDateAlbumsPaneModel(owner);
                     BRAlbumThreadCmd::logCode(model->createRootDateAlbum(), __FILE__, __LINE__);
                     return model;
                   }) {
  connect(this, &BRDateAlbumsPane::updateDateAlbumsSignal, this, &BRDateAlbumsPane::onUpdateDateAlbums,
          Qt::QueuedConnection);
  connect(dateModel(), &BRDateAlbumsPaneModel::scanFinished, this, &BRDateAlbumsPane::onScanDone);
  // The rows open as the user leaves them, kept for the tree the next scan builds.
  const auto keepOpenRows = [this] {
    fBeforeReset = QJsonObject();
    saveState(fBeforeReset);
  };
  connect(tree(), &QTreeView::expanded, this, keepOpenRows);
  connect(tree(), &QTreeView::collapsed, this, keepOpenRows);
}

BRDateAlbumsPane::~BRDateAlbumsPane() {
  stopListening();
  shutdown();
}

BRDateAlbumsPaneModel* BRDateAlbumsPane::dateModel() const { return static_cast<BRDateAlbumsPaneModel*>(model()); }

void BRDateAlbumsPane::shutdown() {
  fShuttingDown = true;
  dateModel()->stopScan();
}

void BRDateAlbumsPane::refreshAlbums() {
  if (fShuttingDown) return;
  BRAlbumsPane::refreshAlbums();
  // The root open: its years show.
  tree()->expand(model()->index(0, 0));
}

void BRDateAlbumsPane::onRefreshSignal() {
  if (fShuttingDown) return;
  BRAlbumsPane::onRefreshSignal();
}

void BRDateAlbumsPane::onScanDone(int dates, qint64 ms) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("dates: scan done %1 dates %2 ms").arg(dates).arg(ms));
  // The tree was built again: the rows open as they were, the root at least.
  const QJsonObject open = fBeforeReset;
  tree()->expand(model()->index(0, 0));
  if (!open.value(QStringLiteral("expanded")).toArray().isEmpty()) restoreState(open);
}

void BRDateAlbumsPane::message(const QList<_QVExploreServiceChange>& changes) {
  bool dates = false;
  bool recount = false;
  for (const _QVExploreServiceChange& change : changes) {
    if (fShuttingDown) return;
    switch (change.kind) {
      case _QVExploreServiceChange::kRebuildAll:
      case _QVExploreServiceChange::kOutsideCommit:
      case _QVExploreServiceChange::kSyncReset:
        emit refreshAlbumsSignal();
        continue;
      default:
        break;
    }
    if (QVExploreService::isPhotoAnalog(change.itemType)) {
      // A photo added, removed or given another capture date moves its count (and may need the
      // albums of a new day).
      const bool removed = change.kind == _QVExploreServiceChange::kRemoved;
      for (const QVExploreKey& key : change.keys) dates = dateModel()->doesDateAlbumNeedUpdating(key, removed) || dates;
      continue;
    }
    // A folder removed takes the photos below it, announced with it alone (an import's card):
    // every count is read again.
    if (change.itemType == kExploreItemFolder && change.kind == _QVExploreServiceChange::kRemoved) {
      recount = true;
      continue;
    }
    if (change.itemType != kExploreItemSmartAlbum || change.keys.isEmpty()) continue;
    if (change.kind == _QVExploreServiceChange::kAdded)
      emit addAlbum(change.keys.first());
    else if (change.kind == _QVExploreServiceChange::kRemoved)
      emit removeAlbum(change.keys.first());
  }
  if (recount) fRecount = true;
  if (dates || recount) emit updateDateAlbumsSignal();
}

void BRDateAlbumsPane::onUpdateDateAlbums() {
  if (fShuttingDown || !model()->loaded()) return;
  if (fRecount.exchange(false)) dateModel()->recountPhotos();
  BRAlbumThreadCmd::logCode(dateModel()->updateDateAlbums(), __FILE__, __LINE__);
}
