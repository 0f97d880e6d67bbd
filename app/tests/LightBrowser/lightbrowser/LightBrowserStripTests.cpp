// The start page's recent photos strip in the running edition: present only where the edition
// has it, following the controller's recent list (ten cells at most, a listed photo keeps its
// place, a host catalogue application starts it empty), thumbnails drawn for real on a worker
// (a neutral cell for a damaged photo), its refreshes, the context menu, the double click, the
// file watcher and the keyboard.
#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "BLCtrlr.h"
#include "BLView.h"
#include "BLViewForm.h"
#include "HMConduitMgr.h"
#include "HMSettings.h"
#include "KTZPluginTransaction.h"
#include "ModulesTestSupport.h"
#include "QVRecentFilmstrip.h"
#include "QVRecentFilmstripLeader.h"
#include "QVRecentItemControler.h"
#include "QVPreviewSvcEntry.h"
#include "QVRecentPreviewAdaptor.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoLabel.h"

namespace moduletest {
namespace {

class LightBrowserStrip : public ModulesTest {
 protected:
  void SetUp() override {
    ModulesTest::SetUp();
    Start();
    controller = BLCtrlr::sharedInstance();
    HMSettings::sharedInstance()->setRecentFiles2({});
    hasStrip = HMHostConfig::sharedInstance()->supportsRecentFilmstrip();
  }
  void TearDown() override {
    HMSettings::sharedInstance()->setRecentFiles2({});
    BLCtrlr::setSandboxedForTesting(false);
    ModulesTest::TearDown();
  }
  // A photo of a colour ramp (so its thumbnail is no flat colour) in the test's home.
  static QString RampPhoto(const QString& name, int width = 320, int height = 240) {
    const QString path = QString::fromStdString(widgettest::HomePath()) + QLatin1Char('/') + name;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 96));
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
  }
  static bool WaitForThumbnails(BLView& view) {
    return QTest::qWaitFor([&] { return view.recentItems()->modelAdaptor()->pendingCount() == 0; }, 10000);
  }
  static QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }
  // The viewport point at the middle of cell index, and one in the margin between two cells.
  static QPoint CellCentre(BLView& view, int index) {
    ZarvoFilmstripController* strip = view.recentFilmstrip()->browserController();
    strip->updateGrid(false);
    return view.form()->graphicsView->mapFromScene(QPointF(strip->layout().cellRect(index).center()));
  }
  static QPoint BetweenCells(BLView& view) {
    ZarvoFilmstripController* strip = view.recentFilmstrip()->browserController();
    const QRect first = strip->layout().cellRect(0);
    return view.form()->graphicsView->mapFromScene(QPointF(first.right() - 1, first.center().y()));
  }
  void Open(const QString& path) { controller->addRecentFile(Key(path)); }
  static QString StartModule() { return HMHostConfig::sharedInstance()->defaultHostPluginID(); }

  BLCtrlr* controller = nullptr;
  bool hasStrip = false;
};

// Only the effects, HDR and portrait editions make the strip; elsewhere nothing of it exists.
TEST_F(LightBrowserStrip, OnlyWhereTheEditionHasIt) {
  BLView view;
  EXPECT_EQ(view.recentFilmstrip() != nullptr, hasStrip);
  EXPECT_EQ(view.recentItems() != nullptr, hasStrip);
  EXPECT_EQ(view.recentContextMenu() != nullptr, hasStrip);
  // What needs the strip returns at once without it.
  view.updateRecentWidget();
  view.updateRecentThumbnails();
  view.updateRecentFileSlot(Key(HomeFile("nothing.jpg")));
  view.onDoubleClickRecentPhoto(Key(HomeFile("nothing.jpg")));
  if (!hasStrip) EXPECT_TRUE(boxes.isEmpty());
}

// Hidden with the whole bottom area while the list is empty; the first opened photo shows it.
TEST_F(LightBrowserStrip, ShownWithTheFirstOpenedPhoto) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  BLView view;
  view.resize(1000, 700);
  view.show();
  EXPECT_FALSE(view.form()->bottomWidget->isVisible());
  EXPECT_FALSE(view.form()->graphicsView->isVisible());
  const QString first = RampPhoto("first.jpg");
  Open(first);
  EXPECT_TRUE(view.form()->bottomWidget->isVisible());
  EXPECT_TRUE(view.form()->recentPhotosLabel->isVisible());
  EXPECT_TRUE(view.form()->graphicsView->isVisible());
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>{Key(first)});
  EXPECT_EQ(view.recentFilmstrip()->browserController()->keys(), QList<QVExploreKey>{Key(first)});
  EXPECT_EQ(view.recentItems()->itemPath(Key(first)), first);
  EXPECT_EQ(view.recentLeader()->label(Key(first), ZarvoBrowserLabelType(0)), "first.jpg");
}

// The strip holds ten, newest first: an eleventh photo drops the last cell; a photo already on
// the strip keeps its place.
TEST_F(LightBrowserStrip, TenCellsAndListedPhotosStay) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  BLView view;
  QList<QVExploreKey> keys;
  for (int i = 1; i <= 11; ++i) {
    keys << Key(HomeFile(QString("strip-%1.jpg").arg(i, 2, 10, QChar('0'))));
    view.updateRecentFileSlot(keys.last());
  }
  QList<QVExploreKey> expected;
  for (int i = 10; i >= 1; --i) expected << keys[i];
  EXPECT_EQ(view.recentItems()->keys(), expected) << "the first photo left";
  EXPECT_EQ(view.recentItems()->count(), QVRecentItemControler::kMaxItems);
  bool changed = true;
  EXPECT_EQ(view.recentItems()->update(keys[5], changed), 0);
  EXPECT_FALSE(changed);
  view.updateRecentFileSlot(keys[5]);
  EXPECT_EQ(view.recentItems()->keys(), expected) << "a listed photo does not move";
  EXPECT_EQ(view.recentFilmstrip()->browserController()->keys(), expected);
  // An empty key changes nothing.
  view.updateRecentFileSlot(QVExploreKey());
  EXPECT_EQ(view.recentItems()->keys(), expected);
}

// A page started by the host catalogue application begins with an empty strip, and fills as
// photos are opened; otherwise it begins with the stored list.
TEST_F(LightBrowserStrip, LightroomHostStartsEmpty) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QList<QVExploreKey> stored{Key(HomeFile("stored-1.jpg")), Key(HomeFile("stored-2.jpg"))};
  HMSettings::sharedInstance()->setRecentFiles2(stored);
  {
    BLView view;
    EXPECT_EQ(view.recentItems()->keys(), stored);
  }
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostLightroom;
  BLView view;
  HMConduitMgr::sharedInstance()->host = HMConduitMgr::kHostNone;
  EXPECT_TRUE(view.recentItems()->keys().isEmpty());
  const QVExploreKey opened = Key(HomeFile("opened.jpg"));
  view.updateRecentFileSlot(opened);
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>{opened});
}

// Thumbnails are the photos themselves, drawn off the main thread and fitted to the cell; a
// damaged photo shows a neutral cell with its name.
TEST_F(LightBrowserStrip, ThumbnailsAreDrawnForReal) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString good = RampPhoto("ramp.jpg", 640, 480);
  const QString damaged = QString::fromStdString(widgettest::HomePath()) + "/damaged.jpg";
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\xFF\xD8\xFF\xE0 not a picture at all");
  }
  BLView view;
  view.resize(1000, 700);
  view.show();
  Open(damaged);
  Open(good);
  ASSERT_TRUE(WaitForThumbnails(view));
  QVRecentFilmstripLeader* leader = view.recentLeader();
  const QSize cell(120, 90);
  bool available = true;
  int serial = 0;
  const QImage picture = leader->image(Key(good), cell, nullptr, false, available, serial);
  ASSERT_FALSE(picture.isNull());
  EXPECT_TRUE(available);
  EXPECT_GT(serial, 0);
  EXPECT_EQ(picture.size(), QSize(120, 90)) << "fitted to the cell, its shape kept";
  EXPECT_NE(picture.pixel(5, 45), picture.pixel(114, 45)) << "the ramp, not a flat colour";
  EXPECT_GT(qRed(picture.pixel(114, 45)), qRed(picture.pixel(5, 45)) + 100);

  available = true;
  const QImage neutral = leader->image(Key(damaged), cell, nullptr, false, available, serial);
  EXPECT_FALSE(available);
  EXPECT_TRUE(view.recentItems()->modelAdaptor()->failed(Key(damaged)));
  EXPECT_EQ(neutral, QVRecentPreviewAdaptor::neutralCell(cell, "damaged.jpg"));
  EXPECT_EQ(neutral.pixel(1, 1), qRgb(0x4a, 0x4a, 0x4a));
  EXPECT_EQ(leader->label(Key(damaged), ZarvoBrowserLabelType(0)), "damaged.jpg");
}

// The strip's thumbnails come again 500 ms after set-up, 100 ms after a later-refresh request
// (whatever its key), and only from the catalogue's photos.
TEST_F(LightBrowserStrip, DelayedRefreshes) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString stored = RampPhoto("stored.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(stored)});
  QElapsedTimer clock;
  clock.start();
  BLView view;
  QVRecentPreviewAdaptor* adaptor = view.recentItems()->modelAdaptor();
  EXPECT_EQ(adaptor->serial(Key(stored)), 0) << "nothing drawn at set-up";
  ASSERT_TRUE(QTest::qWaitFor([&] { return adaptor->serial(Key(stored)) > 0; }, 5000));
  EXPECT_GE(clock.elapsed(), BLView::kRecentStartRefreshMs);

  // A photo put on the strip without a refresh: the later refresh draws it after 100 ms.
  const QString added = RampPhoto("added.jpg");
  HMSettings::sharedInstance()->addRecentFile2(Key(added));
  bool changed = false;
  ASSERT_EQ(view.recentItems()->update(Key(added), changed), 0);
  view.recentLeader()->setDatasetView(view.recentItems()->resultView());
  clock.restart();
  view.updateRecentFileLaterSlot(QVExploreKey());
  EXPECT_EQ(adaptor->pendingCount(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return adaptor->serial(Key(added)) > 0; }, 5000));
  EXPECT_GE(clock.elapsed(), BLView::kRecentLaterRefreshMs);
  EXPECT_TRUE(view.recentFilmstrip()->view()->isVisibleTo(&view));
}

// The context menu: reveal and delete on a thumbnail, nothing between thumbnails; only
// "Delete Photo" in the store build; no menu at all in a sandboxed process.
TEST_F(LightBrowserStrip, ContextMenu) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString a = RampPhoto("menu-a.jpg"), b = RampPhoto("menu-b.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(a), Key(b)});
  BLView view;
  view.resize(1000, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_EQ(view.form()->graphicsView->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_EQ(MenuTexts(view.recentContextMenu()), QStringList({"Show in File Manager", "-", "Delete Photo"}));

  view.requestRecentContextMenu(CellCentre(view, 1));
  EXPECT_EQ(view.recentContextKey(), Key(b));
  EXPECT_TRUE(QTest::qWaitFor([&] { return view.recentContextMenu()->isVisible(); }, 2000));
  for (QAction* action : view.recentContextActions()) EXPECT_TRUE(action->isEnabled());
  view.recentContextMenu()->hide();

  view.requestRecentContextMenu(BetweenCells(view));
  EXPECT_FALSE(view.recentContextKey().isValid()) << "the previous key is gone";
  QTest::qWait(50);
  EXPECT_FALSE(view.recentContextMenu()->isVisible());
  view.requestRecentContextMenu(QPoint(990, 60));
  EXPECT_FALSE(view.recentContextKey().isValid()) << "past the last cell";

  HMHostConfig* config = HMHostConfig::sharedInstance();
  const bool store = config->mStoreBuild;
  config->mStoreBuild = true;
  {
    BLView storeView;
    EXPECT_EQ(MenuTexts(storeView.recentContextMenu()), QStringList{"Delete Photo"});
    EXPECT_EQ(storeView.recentContextActions().at(0), nullptr);
  }
  config->mStoreBuild = store;
  BLCtrlr::setSandboxedForTesting(true);
  BLView sandboxed;
  EXPECT_NE(sandboxed.form()->graphicsView->contextMenuPolicy(), Qt::CustomContextMenu) << "no menu when sandboxed";
}

// "Delete Photo" moves the photo to the trash and only then takes it off the strip and the list;
// a move that fails changes nothing.
TEST_F(LightBrowserStrip, DeletePhoto) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString keep = RampPhoto("keep.jpg");
  const QString gone = RampPhoto("to-trash.jpg");
  const QString stays = RampPhoto("stays.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(keep), Key(gone), Key(stays)});
  BLView view;
  view.resize(1000, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

  view.requestRecentContextMenu(CellCentre(view, 1));
  ASSERT_EQ(view.recentContextKey(), Key(gone));
  view.recentContextActions().at(1)->trigger();
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>({Key(keep), Key(stays)}));
  EXPECT_EQ(controller->recentFiles(), QList<QVExploreKey>({Key(keep), Key(stays)}));

  // A trash whose "files" is no folder refuses every move (whoever runs the test).
  QString trashFiles;
  QDirIterator found(QString::fromStdString(widgettest::HomePath()), {"to-trash.jpg"}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
  while (found.hasNext()) {
    const QString path = found.next();
    if (path.endsWith("/Trash/files/to-trash.jpg")) trashFiles = QFileInfo(path).absolutePath();
  }
  ASSERT_FALSE(trashFiles.isEmpty()) << "the photo went to the user's trash";
  ASSERT_TRUE(QDir().rename(trashFiles, trashFiles + "-aside"));
  {
    QFile blocker(trashFiles);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  view.requestRecentContextMenu(CellCentre(view, 1));
  ASSERT_EQ(view.recentContextKey(), Key(stays));
  view.recentContextActions().at(1)->trigger();
  QFile::remove(trashFiles);
  QDir().rename(trashFiles + "-aside", trashFiles);
  EXPECT_TRUE(QFileInfo::exists(stays));
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>({Key(keep), Key(stays)})) << "nothing changes";
  EXPECT_EQ(controller->recentFiles(), QList<QVExploreKey>({Key(keep), Key(stays)}));
  EXPECT_TRUE(boxes.isEmpty()) << "a refused move shows nothing";
}

// A double click opens the photo in the edition's editor; one the list no longer holds gives
// "File not found" naming the photo by its key's path, tidies the list and opens nothing.
TEST_F(LightBrowserStrip, DoubleClick) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString listed = RampPhoto("listed.jpg");
  const QString vanished = RampPhoto("vanished.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(listed), Key(vanished)});
  Activate(StartModule());
  BLView view;

  view.recentItems()->removeItem(Key(vanished));
  ASSERT_TRUE(QFile::remove(vanished));
  view.onDoubleClickRecentPhoto(Key(vanished));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0].title, HMHostConfig::sharedInstance()->productName());
  EXPECT_EQ(boxes[0].text, QString("File not found '%1'").arg(vanished));
  EXPECT_EQ(manager->curPluginID(), StartModule()) << "nothing opens";
  // Escape closes the box the same way.
  boxAnswer.clear();
  view.onDoubleClickRecentPhoto(Key(vanished));
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[1].buttons, QStringList{"OK"});
  EXPECT_EQ(manager->curPluginID(), StartModule());
  boxAnswer = QStringLiteral("OK");

  // The leader's double click reaches the page, which opens the listed photo.
  view.recentLeader()->doubleClick(Key(listed));
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_TRUE(manager->editSingleImage());
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), QList<QVQtPath>{QVQtPath(listed)});
}

// A recent photo deleted on disk leaves the strip once the watcher reports it; a photo changed
// in place stays.
TEST_F(LightBrowserStrip, FileWatcher) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString changed = RampPhoto("changed.jpg");
  const QString removed = RampPhoto("removed.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(changed), Key(removed)});
  BLView view;
  ASSERT_EQ(view.recentItems()->count(), 2);
  RampPhoto("changed.jpg", 200, 100);
  ASSERT_TRUE(QFile::remove(removed));
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.recentItems()->count() == 1; }, 5000));
  QTest::qWait(100);
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>{Key(changed)});
  EXPECT_EQ(view.recentFilmstrip()->browserController()->keys(), QList<QVExploreKey>{Key(changed)});
}

// The strip takes focus; Right moves the current photo, Enter opens it, the Menu key opens its
// context menu.
TEST_F(LightBrowserStrip, Keyboard) {
  if (!hasStrip) return;  // OnlyWhereTheEditionHasIt covers the editions without a strip
  const QString a = RampPhoto("key-a.jpg"), b = RampPhoto("key-b.jpg");
  HMSettings::sharedInstance()->setRecentFiles2({Key(a), Key(b)});
  Activate(StartModule());
  BLView view;
  view.resize(1000, 700);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ZarvoGraphicsView* strip = view.form()->graphicsView;
  EXPECT_EQ(strip->focusPolicy(), Qt::StrongFocus);
  ZarvoFilmstripController* controls = view.recentFilmstrip()->browserController();
  controls->selectKeys({Key(a)});
  QTest::keyClick(strip, Qt::Key_Right);
  EXPECT_EQ(controls->mostSelectedKey(), Key(b));
  QTest::keyClick(strip, Qt::Key_Menu);
  EXPECT_EQ(view.recentContextKey(), Key(b));
  view.recentContextMenu()->hide();
  QTest::keyClick(strip, Qt::Key_Return);
  EXPECT_TRUE(manager->editSingleImage());
  ASSERT_NE(manager->transaction(), nullptr);
  EXPECT_EQ(manager->transaction()->files(), QList<QVQtPath>{QVQtPath(b)});
}

// A finished preview of a photo reaches the strip through the controller: the photo joins the
// strip now, its thumbnails come again 100 ms later; an entry without a key does nothing.
TEST_F(LightBrowserStrip, FinishedPreviewRefreshesTheStrip) {
  QSignalSpy now(controller, &BLCtrlr::updateRecentFileSignal);
  QSignalSpy later(controller, &BLCtrlr::updateRecentFileLaterSignal);
  controller->updateFromPreviewSvc(nullptr);
  QVRef<QVPreviewSvcEntry> keyless(new QVPreviewSvcEntry(QVExploreKey(), QVQtPath()));
  controller->updateFromPreviewSvc(keyless.get());
  EXPECT_EQ(now.count() + later.count(), 0);
  const QString photo = RampPhoto("previewed.jpg");
  QVRef<QVPreviewSvcEntry> entry(new QVPreviewSvcEntry(Key(photo), QVQtPath(photo)));
  if (!hasStrip) {
    controller->updateFromPreviewSvc(entry.get());
    EXPECT_EQ(now.count(), 1);
    EXPECT_EQ(later.count(), 1);
    return;
  }
  BLView view;
  controller->updateFromPreviewSvc(entry.get());
  ASSERT_EQ(now.count(), 1);
  EXPECT_EQ(now.at(0).at(0).value<QVExploreKey>(), Key(photo));
  EXPECT_EQ(later.count(), 1);
  EXPECT_EQ(view.recentItems()->keys(), QList<QVExploreKey>{Key(photo)});
}

}  // namespace
}  // namespace moduletest
