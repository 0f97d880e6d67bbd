// The pictures of folder cells over the real catalogue, preview service and grid: a tree of
// folders whose photos the catalogue does not know yet (a red, a green and a blue one) and a
// folder holding only a subfolder; background discovery finds the folders' photos, and the grid's
// cells and the filmstrip's then show them, read back from what the windows last painted; the
// folder of subfolders keeps the folder icon; a folder's picture that failed is asked for again
// on the folder's cell; in a listing of folders and photos the pass takes the types the listing
// gave (a photo is not read) and still finds every folder's picture. Over many folders, previews are made only for the
// cells in the grid's look-ahead, the others' once the grid scrolls to them.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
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
#include "BRModelAdapterPreviewThread.h"
#include "BrowseGridSupport.h"
#include "EventWaits.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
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
    BRGridController* grid = fGrid.get();
    BRFolderPreviewDiscoveryThread::initialize(
        &fController, [grid](QVExploreBaseItem* item) { return grid->containerPhotoFound(item); });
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
  // The colour a cell shows once its window is on the screen: an unpainted window reads black, so
  // the first colour two reads agree on after a paint; invalid if none came in a minute.
  static QColor PaintedIcon(QAbstractScrollArea* view, const QRect& cell) {
    QColor seen;
    const bool painted = apptest::WaitFor(
        [&] {
          view->viewport()->repaint();
          const QColor first = Shown(view, cell);
          QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
          seen = Shown(view, cell);
          return seen == first && seen != QColor(Qt::black);
        },
        60000);
    return painted ? seen : QColor();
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
  const QColor icon = PaintedIcon(fView.get(), cellOf(indexOf("only")));
  ASSERT_TRUE(icon.isValid()) << "the folder cell was never painted";
  for (const Folder& folder : kFolders)
    EXPECT_EQ(Shown(fView.get(), cellOf(indexOf(folder.name))), icon) << folder.name << ": the folder icon at first";
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  ASSERT_EQ(discovery->discover(fGrid->sortedKeys()), 0);
  QList<QColor> seen;
  EXPECT_TRUE(WaitForColours(fView.get(), cellOf, seen)) << Names(seen);
  EXPECT_EQ(discovery->passes(), 1);
  EXPECT_EQ(Shown(fView.get(), cellOf(indexOf("only"))), icon) << "a folder of subfolders keeps the folder icon";
}

TEST_F(FolderCellPicture, APassOverFoldersAndPhotosFindsTheFoldersPicturesFromTheListing) {
  // A photo of the tree's own beside its folders, listed with them.
  photo(QStringLiteral("top.jpg"), Qt::magenta);
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(fTree, true), QVQtPathFilter(),
                                                        QVExploreService::ExploreParams(), nullptr, &fTreeKey),
            0);
  ASSERT_EQ(fGrid->openContainer(Request(fTreeKey)), 0);
  ASSERT_EQ(fGrid->count(), 5);
  QVExploreKey top, a;
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/top.jpg"), &top), 0);
  ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/a", true), &a), 0);
  // The listing's types, answered without a read; a key it did not give has none.
  struct Listed {
    QVExploreKey key;
    bool known;
    ExploreItemType type;
  };
  for (const Listed& c : {Listed{top, true, kExploreItemPhoto}, Listed{a, true, kExploreItemFolder},
                          Listed{QVExploreKey(QVExploreService::kKeyOrigin, 999999), false, kExploreItemNone}}) {
    ExploreItemType type = kExploreItemNone;
    EXPECT_EQ(fAdaptor->listedTypeOf(c.key, &type), c.known) << c.key.identifier();
    EXPECT_EQ(type, c.type) << c.key.identifier();
  }
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  ASSERT_EQ(discovery->discover(fGrid->sortedKeys()), 0);
  ASSERT_TRUE(apptest::WaitFor([discovery] { return discovery->passes() == 1; }, 60000));
  for (const Folder& folder : kFolders) {
    QVExploreKey key;
    ASSERT_EQ(QVExploreService::sharedInstance()->keyFromPath(QVQtPath(fTree + "/" + folder.name, true), &key), 0);
    EXPECT_EQ(fAdaptor->containerPreviewKey(key).isValid(), folder.colour.isValid()) << folder.name;
  }
  EXPECT_FALSE(fAdaptor->containerPreviewKey(top).isValid()) << "a photo is no container";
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
  const QColor icon = PaintedIcon(&stripView, cellOf(indexOf("only")));
  ASSERT_TRUE(icon.isValid()) << "the folder cell was never painted";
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

// A tree of many folders of one photo each, more than the grid's look-ahead holds (800 x 600 of
// 150 x 100 cells: 30 shown, 60 in the look-ahead at the top).
class ManyFolderCells : public browsetest::GridTest<> {
 protected:
  static constexpr int kFolders = 200;
  void SetUp() override {
    GridTest::SetUp();
    if (HasFatalFailure()) return;
    const QString tree = fRoot + "/many";
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    for (int i = 0; i < kFolders; ++i) {
      const QString folder = tree + QString::asprintf("/f%03d", i);
      ASSERT_TRUE(QDir().mkpath(folder));
      ASSERT_TRUE(image.save(folder + "/p.jpg", "JPEG", 80));
    }
    QVExploreKey treeKey;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(tree, true), QVQtPathFilter(),
                                                          QVExploreService::ExploreParams(), nullptr, &treeKey),
              0);
    fController.folder = treeKey;
    ASSERT_EQ(fGrid->openContainer(Request(treeKey)), 0);
    ASSERT_EQ(fGrid->count(), kFolders);
    BRGridController* grid = fGrid.get();
    BRFolderPreviewDiscoveryThread::initialize(
        &fController, [grid](QVExploreBaseItem* item) { return grid->containerPhotoFound(item); });
  }
  void TearDown() override {
    BRFolderPreviewDiscoveryThread::shutdown();
    GridTest::TearDown();
  }
  // Whether the preview service made a picture of the photo found for folder.
  bool Pictured(const QVExploreKey& folder) {
    const QVExploreKey photo = fAdaptor->containerPreviewKey(folder);
    QVPreviewSvcEntry* entry = photo.isValid() ? QVPreviewSvc::sharedInstance()->checkCacheCopy(photo) : nullptr;
    if (!entry) return false;
    const bool made = !entry->previewCopy().isNull();
    entry->Release();
    return made;
  }
  // Lets events run until every folder of the look-ahead has its picture and no preview job is
  // left anywhere (so no other folder's can still come).
  bool WaitLookAheadPictured() {
    return apptest::WaitFor(
        [this] {
          fView->viewport()->repaint();
          for (const QVExploreKey& key : fGrid->lookAheadKeys())
            if (!Pictured(key)) return false;
          return fAdaptor->previewThread()->pendingCountForTesting() == 0 &&
                 QVPreviewSvc::sharedInstance()->queuedJobCount() == 0;
        },
        60000);
  }
};

TEST_F(ManyFolderCells, PreviewsAreQueuedForTheLookAheadOnlyAndTheRestOnceScrolledTo) {
  const QList<QVExploreKey> all = fGrid->sortedKeys();
  const QList<QVExploreKey> top = fGrid->lookAheadKeys();
  ASSERT_GE(fGrid->visibleKeys().size(), 10);
  ASSERT_LT(top.size(), kFolders / 2) << "the look-ahead holds less than half the folders";
  BRFolderPreviewDiscoveryThread* discovery = BRFolderPreviewDiscoveryThread::sharedInstance();
  ASSERT_EQ(discovery->discover(all), 0);
  ASSERT_TRUE(apptest::WaitFor([discovery] { return discovery->passes() == 1; }, 60000));
  for (const QVExploreKey& key : all)
    ASSERT_TRUE(fAdaptor->containerPreviewKey(key).isValid()) << "every folder got its photo";
  ASSERT_TRUE(WaitLookAheadPictured());
  const QList<QVExploreKey> asked = fGrid->containerPhotosQueuedForTesting();
  EXPECT_EQ(QSet<QVExploreKey>(asked.cbegin(), asked.cend()), QSet<QVExploreKey>(top.cbegin(), top.cend()));
  for (int i = 0; i < all.size(); ++i)
    if (!top.contains(all[i])) EXPECT_FALSE(Pictured(all[i])) << "folder " << i << " is beyond the look-ahead";

  // The end of the grid: its look-ahead's folders get theirs; those between, still none.
  fGrid->scrollToIndex(kFolders - 1);
  QCoreApplication::processEvents();
  const QList<QVExploreKey> bottom = fGrid->lookAheadKeys();
  ASSERT_TRUE(bottom.contains(all.last()));
  ASSERT_TRUE(WaitLookAheadPictured());
  for (int i = 0; i < all.size(); ++i) {
    const bool shown = top.contains(all[i]) || bottom.contains(all[i]);
    EXPECT_EQ(Pictured(all[i]), shown) << "folder " << i;
  }
}

}  // namespace
