// Files dropped on the browse grid from another application, through the grid's view: photos are
// copied into the shown folder (never over a file of the same name), sidecars alone and remote
// URLs copy nothing, preset packages go to the installer and preset files to the import, each
// with nothing copied; a move and an unknown operation code; and the delegate's selection steps
// around moves, trashing and duplicates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "BRController.h"
#include "BRFileOpServiceDelegate.h"
#include "BRGridController.h"
#include "BRViewLocation.h"
#include "BrowseModuleTest.h"
#include "EventWaits.h"
#include "HMGridControllerFileOpDelegate.h"
#include "HMPresetPkgMgr.h"
#include "ZarvoMessageBox.h"

namespace {

bool DropOn(QWidget* viewport, const QPoint& at, QMimeData* data) {
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &drop);
  return drop.isAccepted();
}

QStringList Names(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

class GridDrops : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/photos/sub";
    setUpModule(fShown);
    activate();
    ASSERT_EQ(controller()->location()->path(), fShown);
    ASSERT_TRUE(fOutside.isValid());
    for (const char* name : {"a.jpg", "b.jpg", "a.xmp", "a.zelk", "look.qvpreset", "look.qvp"}) {
      QFile file(outside(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The package begins as a zip does (a raw preset file, of the same extension, does not).
      file.write(QByteArray(qstrcmp(name, "look.qvpreset") == 0 ? "PK\x03\x04" : "") + "outside " + name);
    }
    HMPresetPkgMgr::sharedInstance()->clearForTesting();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.text;
      return QString();
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder(nullptr);
    ModuleTest::TearDown();
  }
  QString outside(const char* name) const { return fOutside.path() + "/" + QString::fromLatin1(name); }
  HMGridControllerFileOpDelegate* delegate() const { return fModule->fileOpServiceDelegate(); }
  // Drops the URLs below the grid's cells (into the shown folder).
  bool drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    QWidget* viewport = grid()->view()->viewport();
    return DropOn(viewport, QPoint(viewport->width() - 5, viewport->height() - 5), &data);
  }

  QString fShown;
  QTemporaryDir fOutside;
  QStringList fBoxes;
};

TEST_F(GridDrops, DroppedFilesReachTheFileOperationsAsTheirKindSays) {
  EXPECT_EQ(HMGridControllerFileOpDelegate(nullptr).order(), 3);
  const QStringList before = Names(fShown);
  ASSERT_EQ(before, (QStringList{"s1.jpg", "s2.jpg"}));
  struct Case {
    const char* what;
    QStringList dropped;
    QStringList added;      // files the shown folder gains
    int packages;           // packages handed to the installer
    QStringList presets;    // preset files waiting for the import
  };
  const QList<Case> cases = {
      {"sidecars only", {"a.xmp", "a.zelk"}, {}, 0, {}},
      {"a package with photos", {"a.jpg", "look.qvpreset", "b.jpg"}, {}, 1, {}},
      {"a preset file with photos", {"a.jpg", "look.qvp"}, {}, 0, {"look.qvp"}},
      // A photo's companions lying beside it go with it (its settings sidecar too).
      {"photos with their sidecar", {"a.jpg", "a.xmp", "b.jpg"}, {"a.jpg", "a.xmp", "a.zelk", "b.jpg"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HMPresetPkgMgr::sharedInstance()->clearForTesting();
    const QStringList was = Names(fShown);
    QList<QUrl> urls{QUrl(QStringLiteral("https://127.0.0.1:9/remote.jpg"))};
    for (const QString& name : c.dropped) urls << QUrl::fromLocalFile(outside(name.toLatin1().constData()));
    EXPECT_TRUE(drop(urls));
    QStringList added;
    for (const QString& name : Names(fShown))
      if (!was.contains(name)) added << name;
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(HMPresetPkgMgr::sharedInstance()->scheduled().size(), c.packages);
    if (c.packages)
      EXPECT_EQ(HMPresetPkgMgr::sharedInstance()->scheduled().first(), QVQtPath(outside("look.qvpreset")));
    QStringList waiting;
    for (const QVQtPath& path : delegate()->pendingPresetFiles()) waiting << path.filename();
    EXPECT_EQ(waiting, c.presets);
    if (!c.presets.isEmpty()) {
      const int imports = delegate()->presetImports;
      EXPECT_TRUE(apptest::WaitFor([&] { return delegate()->presetImports == imports + 1; }, 5000));
      EXPECT_TRUE(delegate()->pendingPresetFiles().isEmpty());
    }
  }
  // Copies leave the sources; the copies hold the dropped bytes.
  EXPECT_TRUE(QFile::exists(outside("a.jpg")));
  QFile copy(fShown + "/a.jpg");
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("outside a.jpg"));
  EXPECT_TRUE(fBoxes.isEmpty()) << fBoxes.join("; ").toStdString();
}

TEST_F(GridDrops, ANameTakenIsNeverOverwrittenAndTheRefusalIsShown) {
  QFile mine(fShown + "/s1.jpg");
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  const QByteArray kept = mine.readAll();
  mine.close();
  QFile theirs(outside("s1.jpg"));
  ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
  theirs.write("another photo");
  theirs.close();
  EXPECT_TRUE(drop({QUrl::fromLocalFile(outside("s1.jpg"))}));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), kept);
  EXPECT_EQ(fBoxes.size(), 1);
}

TEST_F(GridDrops, OperationCodesCopyMoveOrDoNothing) {
  ZarvoFileOpMsg message;
  message.target = key(fShown, true);
  message.sources = {outside("a.jpg")};
  message.operation = 2;  // neither a copy nor a move
  delegate()->onBrowserDropSignal(message);
  EXPECT_EQ(Names(fShown), (QStringList{"s1.jpg", "s2.jpg"}));
  message.operation = ZarvoFileOpMsg::kMove;
  delegate()->onBrowserDropSignal(message);
  EXPECT_EQ(Names(fShown), (QStringList{"a.jpg", "a.xmp", "a.zelk", "s1.jpg", "s2.jpg"})) << "with its sidecars";
  EXPECT_FALSE(QFile::exists(outside("a.jpg")));
  EXPECT_FALSE(QFile::exists(outside("a.zelk")));
  // A photo this catalogue holds, copied from another of its folders.
  message.operation = ZarvoFileOpMsg::kCopy;
  message.sources = {jpeg(3)};
  delegate()->onBrowserDropSignal(message);
  EXPECT_TRUE(QFile::exists(fShown + "/p03.jpg"));
  EXPECT_TRUE(QFile::exists(jpeg(3)));
  // The grid's own cell dropped on a folder's cell: its photo goes into the folder.
  ASSERT_TRUE(QDir().mkpath(fShown + "/Sub"));
  ZarvoFileOpMsg cells;
  cells.keys = {key(fShown + "/s1.jpg", false)};
  cells.target = key(fShown + "/Sub", true);
  cells.operation = ZarvoFileOpMsg::kMove;
  delegate()->onBrowserDropSignal(cells);
  EXPECT_TRUE(QFile::exists(fShown + "/Sub/s1.jpg"));
  EXPECT_FALSE(QFile::exists(fShown + "/s1.jpg"));
}

// The selection steps, over the grid of the fixture's top folder (its folders, then p01 ... p12).
class GridSelectionSteps : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    setUpModule(qEnvironmentVariable("ZELK_HOME") + "/photos");
    activate();
    fDelegate = std::make_unique<HMGridControllerFileOpDelegate>(grid());
    fPhotos = browsetest::PhotoKeys(*controller());
    ASSERT_GE(fPhotos.size(), 12);
  }
  HMFileOpMsg message(int command, const QList<QVExploreKey>& keys) const {
    HMFileOpMsg msg;
    msg.command = command;
    for (const QVExploreKey& k : keys) {
      HMFileOpItemGroup group;
      HMFileOpItem item;
      item.exploreKey = k;
      item.finalKey = k;
      item.sourcePath = controller()->browseModel()->getObjectPathByID(k).path();
      item.finalPath = item.sourcePath;
      group.items.append(item);
      msg.groups.append(group);
    }
    return msg;
  }
  std::unique_ptr<HMGridControllerFileOpDelegate> fDelegate;
  QList<QVExploreKey> fPhotos;
};

TEST_F(GridSelectionSteps, AMoveRemembersTheItemAfterTheMovedBlock) {
  const QList<QVExploreKey> all = grid()->keys();
  const int last = static_cast<int>(all.size()) - 1;
  struct Case {
    const char* what;
    QList<QVExploreKey> moved;
    QVExploreKey next;
  };
  const QList<Case> cases = {
      {"from the middle", {fPhotos.at(4), fPhotos.at(3), fPhotos.at(5)}, fPhotos.at(6)},
      {"the last ones", {all.at(last - 1), all.at(last)}, QVExploreKey()},
      {"nothing of this grid", {QVExploreKey(QVExploreKey::kOriginCatalogue, 987654)}, grid()->keys().first()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    grid()->selectKeys(c.moved);
    HMFileOpMsg move = message(2, c.moved);
    EXPECT_EQ(fDelegate->fileOperationBegin(move), 0);
    EXPECT_EQ(fDelegate->nextKey(), c.next);
    EXPECT_EQ(grid()->selectionCount(), 0);
  }
}

TEST_F(GridSelectionSteps, TrashingKeepsWhatStaysSelectedOrAdvancesPastTheRemoved) {
  // Fewer trashed than selected: the rest stays.
  grid()->selectKeys({fPhotos.at(1), fPhotos.at(2), fPhotos.at(3)}, fPhotos.at(3));
  HMFileOpMsg some = message(3, {fPhotos.at(2)});
  EXPECT_EQ(fDelegate->fileOperationComplete(some), 0);
  EXPECT_EQ(grid()->sortedSelectionKeys(), (QList<QVExploreKey>{fPhotos.at(1), fPhotos.at(3)}));
  EXPECT_EQ(grid()->mostSelectedKey(), fPhotos.at(3));
  // All selected deleted: the item after them becomes the selection.
  grid()->selectKeys({fPhotos.at(5), fPhotos.at(6)});
  HMFileOpMsg all = message(5, {fPhotos.at(5), fPhotos.at(6)});
  EXPECT_EQ(fDelegate->fileOperationComplete(all), 0);
  EXPECT_EQ(grid()->sortedSelectionKeys(), QList<QVExploreKey>{fPhotos.at(7)});
  // A duplicate's completion changes nothing.
  HMFileOpMsg duplicate = message(8, {fPhotos.at(7)});
  EXPECT_EQ(fDelegate->fileOperationComplete(duplicate), 0);
  EXPECT_EQ(grid()->sortedSelectionKeys(), QList<QVExploreKey>{fPhotos.at(7)});
}

TEST_F(GridSelectionSteps, ACopySelectsItsFirstCopyAndPathsNeedTheCatalogue) {
  HMFileOpMsg copy = message(1, {fPhotos.at(7), fPhotos.at(8)});
  EXPECT_EQ(fDelegate->fileOperationComplete(copy), 0);
  EXPECT_EQ(grid()->sortedSelectionKeys(), QList<QVExploreKey>{fPhotos.at(7)});
  EXPECT_EQ(fDelegate->updatePath(copy.groups.first().items.first(), true), 0);
  // A catalogue that is not running.
  QVExploreService::sRunning = false;
  EXPECT_EQ(fDelegate->updatePath(copy.groups.first().items.first(), false), 1036);
  QVExploreService::sRunning = true;
}

}  // namespace
