// The pictures of folder cells over the real catalogue, preview service and grid: a tree of
// folders whose photos the catalogue does not know yet (a red, a green and a blue one) and a
// folder holding only a subfolder; background discovery finds the folders' photos, and the grid's
// cells and the filmstrip's then show them, read back from what the windows last painted; the
// folder of subfolders keeps the folder icon; a folder's picture that failed is asked for again
// on the folder's cell.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <functional>
#include <memory>

#include "BRFilmstripLeader.h"
#include "BRFolderPreviewDiscoveryThread.h"
#include "BrowseGridSupport.h"
#include "EventWaits.h"
#include "QVExploreService.h"
#include "QVQtPathFilter.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"

namespace {

struct Folder {
  const char* name;
  QColor colour;  // of its photo; invalid: no photo of its own
};
const Folder kFolders[] = {{"a", Qt::red}, {"b", Qt::green}, {"d", Qt::blue}, {"only", QColor()}};

bool Near(const QColor& seen, const QColor& wanted) {
  return std::abs(seen.red() - wanted.red()) < 48 && std::abs(seen.green() - wanted.green()) < 48 &&
         std::abs(seen.blue() - wanted.blue()) < 48;
}

class FolderCellPicture : public browsetest::GridTest<> {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    if (HasFatalFailure()) return;
    fTree = fRoot + "/tree";
    for (const Folder& folder : kFolders)
      if (folder.colour.isValid()) photo(QString::fromLatin1(folder.name) + "/p.jpg", folder.colour);
    // The folder of subfolders: a photo one level down, which is not its own.
    photo(QStringLiteral("only/c/p.jpg"), Qt::yellow);
    // The tree's own entries only: the folders are known, their photos are not.
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fTree, true), QVQtPathFilter(),
                                                          QVExploreService::ExploreParams(), nullptr, &fTreeKey),
              0);
    fController.folder = fTreeKey;
    ASSERT_EQ(fGrid->openContainer(Request(fTreeKey)), 0);
    ASSERT_EQ(fGrid->count(), 4);
    // As the browse controller serves its grid.
    BRModelAdaptor* model = fAdaptor.get();
    ZarvoBrowserRenderContext* context = fGrid->renderContext();
    BRFolderPreviewDiscoveryThread::initialize(&fController, [model, context](QVExploreBaseItem* item) {
      return model->queueJobForSubFolderPreview(item, {}, context);
    });
  }
  void TearDown() override {
    BRFolderPreviewDiscoveryThread::shutdown();
    GridTest::TearDown();
  }
  void photo(const QString& relative, const QColor& colour) {
    const QString path = fTree + "/" + relative;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPEG", 95));
  }
  int indexOf(const char* name) {
    QVExploreKey key;
    EXPECT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/" + name, true), &key), 0);
    return fGrid->indexOfKey(key);
  }
  // What the window last painted (its backing store, no paint of its own) at the middle of a cell.
  static QColor Shown(QWidget* window, const QRect& cell) {
    const QPoint middle = cell.center();
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(window->winId(), middle.x(), middle.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : QColor(shot.pixel(0, 0));
  }
  // Lets events run until every folder with a photo shows its colour; the cells seen, by folder.
  bool WaitForColours(QWidget* window, const std::function<QRect(int)>& cellOf, QList<QColor>& seen) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      seen.clear();
      bool all = true;
      for (const Folder& folder : kFolders) {
        seen << Shown(window, cellOf(indexOf(folder.name)));
        if (folder.colour.isValid() && !Near(seen.last(), folder.colour)) all = false;
      }
      if (all || clock.elapsed() > 60000) return all;
      QThread::msleep(20);
    }
  }
  static std::string Names(const QList<QColor>& colours) {
    QStringList names;
    for (const QColor& colour : colours) names << colour.name();
    return names.join(' ').toStdString();
  }

  QString fTree;
  QVExploreKey fTreeKey;
};

TEST_F(FolderCellPicture, EachFolderCellShowsThePhotoFoundForItElseTheFolderIcon) {
  const auto cellOf = [this](int index) { return fGrid->cellRect(index); };
  fView->viewport()->repaint();
  const QColor icon = Shown(fView.get(), cellOf(indexOf("only")));
  for (const Folder& folder : kFolders)
    EXPECT_EQ(Shown(fView.get(), cellOf(indexOf(folder.name))), icon) << folder.name << ": the folder icon at first";
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  ASSERT_EQ(discovery->discover(fGrid->sortedKeys()), 0);
  QList<QColor> seen;
  EXPECT_TRUE(WaitForColours(fView.get(), cellOf, seen)) << Names(seen);
  EXPECT_EQ(discovery->passes(), 1);
  EXPECT_EQ(Shown(fView.get(), cellOf(indexOf("only"))), icon) << "a folder of subfolders keeps the folder icon";
}

// A folder's picture that failed to draw (its paint recorded the failure under its photo's key)
// is asked for again on the folder's cell when the grid retries its failed cells: the cell's
// picture, gone from the thumbnail cache meanwhile, is made again.
TEST_F(FolderCellPicture, AFailedFolderPictureIsAskedForAgainOnTheFolderCell) {
  const auto cellOf = [this](int index) { return fGrid->cellRect(index); };
  ASSERT_EQ(BRFolderPreviewDiscoveryThread::sharedInstance()->discover(fGrid->sortedKeys()), 0);
  QList<QColor> seen;
  ASSERT_TRUE(WaitForColours(fView.get(), cellOf, seen)) << Names(seen);
  QVExploreKey folder;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/d", true), &folder), 0);
  const QVExploreKey photo = fAdaptor->containerPreviewKey(folder);
  ASSERT_TRUE(photo.isValid());
  QSize box;
  ASSERT_TRUE(fAdaptor->getExactPreviewSize(fGrid->renderContext(), true, box));
  const auto cached = [&] {
    int serial = -1;
    bool stale = false;
    return !fGrid->cache()->getByRef(photo, box, QStringLiteral("d"), fGrid->renderContext(), serial, stale).isNull();
  };
  ASSERT_TRUE(cached());
  fGrid->cache()->remove({photo});
  fAdaptor->setDrawFailure(photo, true);
  fGrid->onUpdateTimer();
  EXPECT_TRUE(apptest::WaitFor(cached, 20000)) << "the folder's cell asked for its picture again";
}

TEST_F(FolderCellPicture, TheFilmstripsFolderCellsShowTheSamePictures) {
  ZarvoGraphicsView stripView;
  stripView.setFrameShape(QFrame::NoFrame);
  ZarvoFilmstripModel stripModel;
  auto* strip = new ZarvoFilmstripController(&stripView, &stripModel, nullptr, false);
  strip->initController();
  strip->setCellSize(QSize(110, 90));
  stripView.resize(600, 110);
  stripView.show();
  strip->setLeader(fGrid->filmstripLeader());
  fGrid->filmstripLeader()->reloadFilmstrip();
  QCoreApplication::processEvents();
  ASSERT_EQ(strip->count(), 4);
  const auto cellOf = [strip](int index) { return strip->cellRect(index); };
  stripView.viewport()->repaint();
  const QColor icon = Shown(&stripView, cellOf(indexOf("only")));
  EXPECT_NE(icon, QColor(strip->theme().placeholder)) << "a folder cell is no grey placeholder";
  for (const Folder& folder : kFolders)
    EXPECT_EQ(Shown(&stripView, cellOf(indexOf(folder.name))), icon) << folder.name << ": the folder icon at first";
  ASSERT_EQ(BRFolderPreviewDiscoveryThread::sharedInstance()->discover(fGrid->sortedKeys()), 0);
  QList<QColor> seen;
  EXPECT_TRUE(WaitForColours(&stripView, cellOf, seen)) << Names(seen);
  EXPECT_EQ(Shown(&stripView, cellOf(indexOf("only"))), icon) << "a folder of subfolders keeps the folder icon";
  strip->setLeader(nullptr);
  strip->Release();
}

}  // namespace
