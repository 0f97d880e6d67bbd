// The recent photos strip.
#include "QVRecentFilmstrip.h"

#include <QGraphicsView>

#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"
#include "QVRecentFilmstripLeader.h"
#include "QVWidgets.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserTheme.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

QVRecentFilmstrip::QVRecentFilmstrip(ZarvoGraphicsView* view, QObject* parent) : QObject(parent), fView(view) {
  fModel = new ZarvoFilmstripModel(this);
  fController = new ZarvoFilmstripController(view, fModel, nullptr, false);
  fController->initController();
  fController->setContext(QStringLiteral("RecentFilmstrip"));
  ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  // A compact strip: narrower margins and a smaller label line than the grid's.
  theme.cellMargin = 4;
  theme.labelHeight = 14;
  fController->setTheme(theme);
  fController->setCellSize(kCellSize);
  view->setFocusPolicy(Qt::StrongFocus);
  connect(fController, &ZarvoFilmstripController::leaderDatasetChanged, this, &QVRecentFilmstrip::rebuildScene);
}

QVRecentFilmstrip::~QVRecentFilmstrip() {
  // The controller reads the model on its way out: it goes first.
  fController->setLeader(nullptr);
  fController->Release();
  fController = nullptr;
  if (fLeader) fLeader->Release();
}

void QVRecentFilmstrip::setLeader(QVRecentFilmstripLeader* leader) {
  if (leader == fLeader) return;
  if (leader) leader->AddRef();
  if (fLeader) fLeader->Release();
  fLeader = leader;
  fController->setLeader(leader);
  if (!leader) fController->refreshTimer()->stop();
  rebuildScene();
}

void QVRecentFilmstrip::rebuildScene() {
  auto* scene = new ZarvoBrowserControllerScene();
  QVExploreResultView* view = fLeader ? fLeader->datasetView() : nullptr;
  if (view)
    for (const QVExploreKey& key : view->keys()) {
      auto* item = new ZarvoBrowserModelItemFile();
      item->setKey(key);
      scene->push_back(item);
      item->Release();
    }
  fController->setScene(scene, false);
  scene->Release();
  fController->scheduleRefreshGrid(kUpdateDelayMs);
}

void QVRecentFilmstrip::setVisible(bool visible) {
  fView->setVisible(visible);
  if (!visible) fModel->clearThumbnailProcessing();
}

QVExploreKey QVRecentFilmstrip::keyAtPos(const QPoint& pos) const {
  const QPointF at = fView->mapToScene(pos);
  const int index = fController->layout().indexAt(at);
  if (index < 0 || index >= fController->count()) return {};
  // The margin around a thumbnail is between two photos, not on one.
  const int margin = fController->theme().cellMargin;
  if (!fController->layout().cellRect(index).adjusted(margin, margin, -margin, -margin).contains(at.toPoint()))
    return {};
  return fController->keyAt(index);
}

void QVRecentFilmstrip::updateThumbnails(const QString& profile, const QList<QVExploreKey>& keys) {
  if (!fLeader) {
    QV_LOG_EVENT(1026);
    return;
  }
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  for (const QVExploreKey& key : keys) {
    QVQtPath path;
    if (!service || service->pathFromKey(key, &path) != 0 || path.isEmpty()) continue;
    fLeader->queuePreview(key, kPreviewSize, profile);
  }
  if (service) service->Release();
}
