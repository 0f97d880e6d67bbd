// The main grid driven the way the browse controller drives it, for the grid tests: a browse
// controller that answers the grid's questions and records what it is told, a preview-service
// listener that hands finished and failed jobs to the grid (on the service's threads), and a
// fixture holding the grid, its view and its model adaptor over the shared photo folder.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "BRGridController.h"
#include "BRGridOnlyController.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "IPreviewSvcListener.h"
#include "QVExploreSearchNode.h"
#include "QVImageFormat.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoGraphicsView.h"

namespace browsetest {

// Every call the grid makes of it comes on the main thread.
class GridBrowseController : public BRGridOnlyController {
 public:
  void onMain() const { EXPECT_EQ(QThread::currentThread(), qApp->thread()); }
  int getPreviewSvcClientID() const override { return clientID.load(); }
  QVExploreKey mostSelectedKey() const override { return {}; }
  void updateNavigationButtonStates() override { onMain(); }
  QVExploreSearchNode* createSearchParams() override {
    onMain();
    return BRGridOnlyController::createSearchParams();
  }
  bool photoHasSettings(const QVExploreKey& key) override { return settingsKeys.contains(key); }

  std::atomic<int> clientID{-1};
  // Photos the controller says carry edit settings (main thread only).
  QSet<QVExploreKey> settingsKeys;
};

// The browse controller's part as a preview-service listener: reports go to the grid on the
// service's threads.
class GridPreviewForwarder : public IPreviewSvcListener {
 public:
  void previewReady(const QVPreviewSvcInfo& info) override {
    ++ready;
    if (QThread::currentThread() == qApp->thread()) ++onMain;
    if (BRGridController* g = grid.load()) g->onNewImageReady(info);
  }
  void previewError(const QVPreviewSvcInfo& info) override {
    ++errors;
    {
      std::lock_guard<std::mutex> hold(lock);
      errorsByKey[info.key] += 1;
    }
    lastError = info.result;
    if (BRGridController* g = grid.load()) g->onPreviewError(info);
  }
  std::atomic<BRGridController*> grid{nullptr};
  std::atomic<int> ready{0};
  std::atomic<int> errors{0};
  std::atomic<int> lastError{0};
  std::mutex lock;
  QHash<QVExploreKey, int> errorsByKey;
  int errorsFor(const QVExploreKey& key) {
    std::lock_guard<std::mutex> hold(lock);
    return errorsByKey.value(key);
  }
  std::atomic<int> onMain{0};
};

// The grid as the browse module shows a folder: the grid's browse location is the folder it
// opened (the recording controller keeps no location of its own).
class TestGrid : public BRGridController {
 public:
  using BRGridController::BRGridController;
  QVExploreKey browseLocation() override { return currentContainerKey(); }
};

template <typename Grid = TestGrid>
class GridTest : public ServicesTest {
 protected:
  void SetUp() override {
    SetGridRawEngineFiles();
    ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
    fController.adaptor = fAdaptor.get();
    fController.folder = fRootKey;
    fView = std::make_unique<ZarvoGraphicsView>();
    fView->setFrameShape(QFrame::NoFrame);
    fView->resize(800, 600);
    fGrid = std::make_unique<Grid>(&fController, 0, fView.get(), fAdaptor.get());
    // The viewport is the view: cell counts follow from the sizes the tests give.
    fView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fController.grid = fGrid.get();
    fForwarder.grid = fGrid.get();
    const int32_t id = QVPreviewSvc::sharedInstance()->addListener(&fForwarder);
    fController.clientID = id;
    fAdaptor->setPreviewClientId(id);
    fGrid->gridControllerSetup(false);
    fGrid->setCellSize(QSize(150, 100));
    fView->show();
    fAdaptor->activate();
    fGrid->activate();
  }
  void TearDown() override {
    if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) service->removeListener(&fForwarder);
    fForwarder.grid = nullptr;
    fGrid->deactivate();
    fGrid->shutdown();
    fAdaptor->shutdown();
    fGrid.reset();
    fView.reset();
    fAdaptor.reset();
    ServicesTest::TearDown();
  }
  ZarvoBrowserOpenParams_t Request(const QVExploreKey& folder) const {
    ZarvoBrowserOpenParams_t request;
    request.containerKey = folder;
    request.asynchronous = false;
    return request;
  }
  // Paints until every visible photo cell holds a picture made for its photo's serial.
  bool WaitFirstScreen(int ms = 60000, const QSet<QVExploreKey>& skip = {}) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      fView->viewport()->repaint();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      QSize box;
      if (!fAdaptor->getExactPreviewSize(fGrid->renderContext(), false, box)) continue;
      int current = 0, photos = 0;
      for (const QVExploreKey& key : fGrid->visibleKeys()) {
        if (fAdaptor->getTypeByID(key) != kExploreItemPhoto || skip.contains(key)) continue;
        ++photos;
        int seen = -1;
        bool stale = false;
        if (!fGrid->cache()->get(key, box, fGrid->renderContext(), seen, stale).isNull() &&
            seen >= fAdaptor->serial(key))
          ++current;
      }
      if (photos > 0 && current == photos) return true;
      QThread::msleep(20);
    }
    QStringList missing;
    QSize box;
    fAdaptor->getExactPreviewSize(fGrid->renderContext(), false, box);
    for (const QVExploreKey& key : fGrid->visibleKeys()) {
      int seen = -1;
      bool stale = false;
      if (fGrid->cache()->get(key, box, fGrid->renderContext(), seen, stale).isNull() || seen < fAdaptor->serial(key))
        missing << fAdaptor->getObjectPathByID(key).filename() + QStringLiteral(" seen %1 serial %2").arg(seen).arg(fAdaptor->serial(key));
    }
    ADD_FAILURE() << "visible " << fGrid->visibleKeys().size() << " cached " << fGrid->cache()->count() << " not current: "
                  << missing.join(", ").toStdString();
    return false;
  }

  GridBrowseController fController;
  GridPreviewForwarder fForwarder;
  std::unique_ptr<BRModelAdaptor> fAdaptor;
  std::unique_ptr<ZarvoGraphicsView> fView;
  std::unique_ptr<Grid> fGrid;
};

}  // namespace browsetest
