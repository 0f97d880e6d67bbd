// The grid's context menu as data: which rows are there and enabled per kind of selection, the
// built menu's entries, and what choosing an entry does: file commands reach the recording
// file-operation service (names checked first), "Make Cataloged Folder" catalogues the folder
// in one undoable step, "Show in File Manager" hands the holding folder to the desktop's opener.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <map>

#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "BrowseFixtures.h"
#include "BrowseModuleTest.h"
#include "FakeOpenerSupport.h"
#include "HMSourcesModel.h"
#include "PendingPresetCloudStubs.h"
#include "HMFileOpService.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "ZarvoMessageBox.h"

namespace {

class ContextMenu : public browsetest::ModuleTest {
 protected:
  void SetUp() override {
    fShown = qEnvironmentVariable("ZELK_HOME") + "/Shown";
    ASSERT_TRUE(QDir().mkpath(fShown + "/a"));
    ASSERT_TRUE(QDir().mkpath(fShown + "/b"));
    for (const char* name : {"p1.jpg", "p2.jpg"})
      ASSERT_TRUE(browsetest::RunProgram("/usr/bin/convert", {"-size", "32x24", "xc:teal", fShown + "/" + name}));
    setUpModule(fShown);
    BRPlugin::sTestInstance = fModule.get();
    activate();
    ASSERT_EQ(grid()->count(), 4);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes << record.title + ": " + record.text;
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    BRController::sContextMenuRunner = {};
    BRController::sConfirmCatalogHook = {};
    BRController::sRenameAskHook = {};
    ModuleTest::TearDown();
    BRPlugin::sTestInstance = nullptr;
  }
  void select(const QStringList& names) {
    QList<QVExploreKey> keys;
    for (const QString& name : names) keys << key(fShown + "/" + name, !name.contains('.'));
    if (keys.isEmpty())
      controller()->selectNone();
    else
      controller()->setSelection(keys, true);
  }
  // id -> (shown, enabled) of the first row of each id.
  std::map<int, std::pair<bool, bool>> rows() {
    std::map<int, std::pair<bool, bool>> out;
    for (const BRContextMenuEntry& row : controller()->contextMenuEntries(QPoint(5, 5)))
      if (row.id >= 0 && !out.count(row.id)) out[row.id] = {row.shown, row.enabled};
    return out;
  }
  // Chooses the built menu's entry of id.
  void choose(int id) {
    bool found = false;
    BRController::sContextMenuRunner = [&](QMenu* menu) {
      for (QAction* action : menu->actions())
        if (action->property("zelkMenuId").toInt() == id && action->isEnabled()) {
          found = true;
          action->trigger();
          return;
        }
    };
    controller()->onGridAndDetailContextMenu(QPoint(5, 5));
    EXPECT_TRUE(found) << "no enabled entry " << id;
  }
  bool isCatalogRoot(const QString& path) {
    QVExploreKey k;
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, true), &k) != 0) return false;
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readFolderCopy(k, &item);
    const bool root = item && static_cast<QVExploreFolder*>(item)->isCatalogRoot();
    if (item) item->Release();
    return root;
  }
  bool isFavorite(const QString& path) {
    QVExploreKey k;
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path, true), &k) != 0) return false;
    QVExploreBaseItem* item = nullptr;
    QVExploreService::sharedInstance()->readFolderCopy(k, &item);
    const bool favorite = item && static_cast<QVExploreFolder*>(item)->isFavorite();
    if (item) item->Release();
    return favorite;
  }
  QString fShown;
  QStringList fBoxes;
  QString fAnswer = "OK";
};

// Per kind of selection: the rows the menu's table shows and enables (several photos rename through
// the batch rename dialog).
TEST_F(ContextMenu, RowsFollowTheSelection) {
  struct Row {
    const char* what;
    QStringList selection;
    // rating, rotate, copy, duplicate, rename, delete, make catalogued, reveal, show in file manager
    bool rating, rotate, copy, duplicate, rename, trash, catalog, reveal, shell;
    // HDR, focus stack, quick export, add to favourites, capture date
    bool hdr, focus, quickExport, favorite, captureDate;
  };
  const Row table[] = {
      {"none", {}, false, false, false, false, false, false, false, false, false, false, false, false, false, false},
      {"one photo", {"p1.jpg"}, true, true, true, true, true, true, false, true, true, false, false, true, false, true},
      {"two photos",
       {"p1.jpg", "p2.jpg"},
       true, true, true, true, true, true, false, false, false, true, true, false, false, true},
      {"one folder", {"a"}, false, false, true, true, true, true, true, true, true, true, false, false, true, false},
      {"a folder and a photo",
       {"a", "p1.jpg"},
       true, true, true, true, false, true, false, true, true, true, false, false, true, false},
  };
  for (const Row& row : table) {
    select(row.selection);
    auto r = rows();
    EXPECT_EQ(r[2].second, row.rating) << row.what;
    EXPECT_EQ(r[4].second, row.rotate) << row.what;
    EXPECT_TRUE(r[4].first) << row.what << ": the grid shows rotate";
    EXPECT_EQ(r[14].second, row.copy) << row.what;
    EXPECT_EQ(r[16].second, row.duplicate) << row.what;
    EXPECT_EQ(r[17].second, row.rename) << row.what;
    EXPECT_EQ(r[18].second, row.trash) << row.what;
    EXPECT_EQ(r[20].second, row.catalog) << row.what;
    EXPECT_EQ(r[39].second, row.reveal) << row.what;
    EXPECT_EQ(r[38].second, row.shell) << row.what;
    EXPECT_FALSE(r[28].first) << row.what << ": \"Add Album\" only in an album";
    EXPECT_FALSE(r[26].first) << row.what << ": no sync rows while signed out";
    EXPECT_EQ(r[33].second, row.hdr) << row.what;
    EXPECT_EQ(r[34].second, row.focus) << row.what;
    EXPECT_EQ(r[31].second, row.quickExport) << row.what;
    EXPECT_EQ(r[21].second, row.favorite) << row.what;
    EXPECT_EQ(r[13].second, row.captureDate) << row.what;
  }
}

// The built menu: the rows shown, in order, with their ids and texts; the rotate sub-menu is
// absent in the single-photo view while its separator stays.
TEST_F(ContextMenu, TheBuiltMenuIsTheTablesShownRows) {
  select({"p1.jpg"});
  QStringList texts;
  int separators = 0;
  BRController::sContextMenuRunner = [&](QMenu* menu) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator())
        ++separators;
      else
        texts << QString::number(action->property("zelkMenuId").toInt()) + " " + action->text();
    }
  };
  controller()->onGridAndDetailContextMenu(QPoint(5, 5));
  EXPECT_TRUE(texts.contains("4 Rotate")) << texts.join(", ").toStdString();
  EXPECT_TRUE(texts.contains("38 Show in File Manager"));
  EXPECT_TRUE(texts.contains("20 Make Cataloged Folder"));
  EXPECT_TRUE(texts.contains("17 Rename File..."));
  EXPECT_LT(texts.indexOf("14 Copy"), texts.indexOf("18 Delete"));
  const int withRotate = separators;
  controller()->setViewFlagsForTesting(true, false, false);
  texts.clear();
  separators = 0;
  controller()->onGridAndDetailContextMenu(QPoint(5, 5));
  controller()->setViewFlagsForTesting(false, false, false);
  EXPECT_FALSE(texts.contains("4 Rotate"));
  EXPECT_EQ(separators, withRotate);
}

// A typed name renames the photo on disk; "", ".", "..", a "/" are refused first and rename
// nothing.
TEST_F(ContextMenu, RenameAsksTheServiceWithTheTypedName) {
  struct Case {
    QString typed;
    bool renamed;
  };
  const Case cases[] = {{"..", false}, {".", false}, {"a/b.jpg", false}, {"", false}, {"sunset.jpg", true}};
  for (const Case& c : cases) {
    select({"p1.jpg"});
    fBoxes.clear();
    BRController::sRenameAskHook = [&](const QString& current) {
      EXPECT_EQ(current, "p1.jpg");
      return c.typed;
    };
    choose(17);
    EXPECT_EQ(QFile::exists(fShown + "/p1.jpg"), !c.renamed) << c.typed.toStdString();
    if (c.renamed) {
      EXPECT_TRUE(QFile::exists(fShown + "/sunset.jpg"));
    } else {
      EXPECT_EQ(fBoxes.size(), c.typed.isEmpty() ? 0 : 1) << c.typed.toStdString();
    }
  }
}

// Duplicate copies the selected photos beside them; Delete, after one question, moves them to the
// Trash.
TEST_F(ContextMenu, TrashAndDuplicateWorkOnDisk) {
  select({"p1.jpg", "p2.jpg"});
  choose(16);
  EXPECT_TRUE(QFile::exists(fShown + "/p1 copy.jpg"));
  EXPECT_TRUE(QFile::exists(fShown + "/p2 copy.jpg"));
  fBoxes.clear();
  fAnswer = "Move to Trash";
  select({"p1.jpg", "p2.jpg"});
  choose(18);
  EXPECT_EQ(fBoxes.size(), 1) << "one question";
  EXPECT_FALSE(QFile::exists(fShown + "/p1.jpg"));
  EXPECT_FALSE(QFile::exists(fShown + "/p2.jpg"));
  EXPECT_TRUE(QFile::exists(fShown + "/p1 copy.jpg"));
}

// Cataloguing the selected folders (two folders and a photo): one confirmation, the chosen
// policy, one undo step; then "Make Cataloged Folder" on one folder, cancelled.
TEST_F(ContextMenu, MakeCatalogedFolderIsOneUndoableStep) {
  select({"a", "b", "p1.jpg"});
  int asked = 0;
  BRController::sConfirmCatalogHook = [&](int& preview, int& sync) {
    ++asked;
    preview = 2;
    sync = 0;
    return true;
  };
  const int before = fModule->undoStack()->count();
  controller()->onAddCatalog();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(fModule->undoStack()->count(), before + 1);
  for (const char* name : {"/a", "/b"}) {
    EXPECT_TRUE(isCatalogRoot(fShown + name)) << name;
    EQVExploreCatalogPreviewPolicy policy = kQVExploreCatalogPreviewPolicyNone;
    HMSourcesModel::instance()->getPreviewPolicyOfRootCatalogPath(QVQtPath(fShown + name, true), policy);
    EXPECT_EQ(int(policy), 2) << name;
  }
  fModule->undoStack()->undo();
  EXPECT_FALSE(isCatalogRoot(fShown + "/a"));
  EXPECT_FALSE(isCatalogRoot(fShown + "/b"));
  fModule->undoStack()->redo();
  EXPECT_TRUE(isCatalogRoot(fShown + "/a"));
  // Cancelled: nothing added, no step.
  select({"b"});
  fModule->undoStack()->undo();
  BRController::sConfirmCatalogHook = [](int&, int&) { return false; };
  const int count = fModule->undoStack()->count();
  choose(20);
  EXPECT_EQ(fModule->undoStack()->count(), count);
  EXPECT_FALSE(isCatalogRoot(fShown + "/b"));
}

// The folder list's second folder already catalogued: the first is added, the check says why,
// and undo unmarks only the first.
TEST_F(ContextMenu, AnAlreadyCataloguedFolderStopsTheStep) {
  ASSERT_TRUE(HMSourcesModel::instance()->addCatalog(QVQtPath(fShown + "/b", true), EQVExploreCatalogPreviewPolicy(3)));
  BRController::sConfirmCatalogHook = [](int&, int&) { return true; };
  ASSERT_TRUE(controller()->addCatalogFolders({QVQtPath(fShown + "/a", true), QVQtPath(fShown + "/b", true)},
                                              BRController::CreateCatalogParams()));
  EXPECT_EQ(fBoxes, QStringList{"Cannot add new Cataloged Folder: The Cataloged Folder could not be added because it "
                                "already exists."});
  EXPECT_TRUE(isCatalogRoot(fShown + "/a"));
  fModule->undoStack()->undo();
  EXPECT_FALSE(isCatalogRoot(fShown + "/a"));
  EXPECT_TRUE(isCatalogRoot(fShown + "/b"));
}

// "Add to Favorites" on two folders: one step marking both in the catalogue, undone as one; a
// second try on a folder that is a favourite already is refused with its name and pushes nothing.
TEST_F(ContextMenu, AddToFavoritesIsOneUndoableStep) {
  select({"a", "b"});
  const int count = fModule->undoStack()->count();
  choose(21);
  EXPECT_EQ(fModule->undoStack()->count(), count + 1);
  EXPECT_TRUE(isFavorite(fShown + "/a"));
  EXPECT_TRUE(isFavorite(fShown + "/b"));
  select({"b"});
  choose(21);
  EXPECT_EQ(fBoxes, QStringList{"Favorites Error: The folder b is already a favorite."});
  EXPECT_EQ(fModule->undoStack()->count(), count + 1);
  fModule->undoStack()->undo();
  EXPECT_FALSE(isFavorite(fShown + "/a"));
  EXPECT_FALSE(isFavorite(fShown + "/b"));
  // Photos only: the entry is disabled.
  select({"p1.jpg"});
  EXPECT_FALSE(rows()[21].second);
}

// The sync rows: absent while the sync service cannot be used; with it, "Publish to" is there and
// enabled for exactly one catalogued folder.
TEST_F(ContextMenu, SyncRowsFollowTheSyncService) {
  ASSERT_TRUE(HMSourcesModel::instance()->addCatalog(QVQtPath(fShown + "/a", true), EQVExploreCatalogPreviewPolicy(3)));
  struct Case {
    bool usable;
    QStringList selection;
    bool shown, enabled;
  };
  const Case cases[] = {{false, {"a"}, false, false}, {true, {"a"}, true, true}, {true, {"b"}, true, false},
                        {true, {"p1.jpg"}, true, false}};
  for (const Case& c : cases) {
    HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(c.usable);
    select(c.selection);
    bool shown = false, enabled = false;
    for (const BRContextMenuEntry& row : controller()->contextMenuEntries(QPoint(5, 5))) {
      if (row.text.startsWith("Publish to Zelk Cloud Sync")) {
        shown = row.shown;
        enabled = row.enabled;
      }
      if (row.id >= 23 && row.id <= 26) EXPECT_EQ(row.shown, row.id == 26 && c.usable) << row.id;
    }
    EXPECT_EQ(shown, c.shown) << c.selection.join(",").toStdString();
    EXPECT_EQ(shown && enabled, c.enabled) << c.selection.join(",").toStdString();
  }
  HMDevivIzuvaraConfig::sharedInstance()->setUsableForTesting(false);
}

// A request from another program adds without a dialog and without a step.
TEST_F(ContextMenu, ANonInteractiveAdditionAsksNothing) {
  BRController::sConfirmCatalogHook = [](int&, int&) {
    ADD_FAILURE() << "asked";
    return false;
  };
  const int count = fModule->undoStack()->count();
  BRController::CreateCatalogParams params;
  params.interactive = false;
  params.previewPolicy = 2;
  ASSERT_TRUE(controller()->addCatalogFolders({QVQtPath(fShown + "/a", true)}, params));
  EXPECT_TRUE(isCatalogRoot(fShown + "/a"));
  EXPECT_EQ(fModule->undoStack()->count(), count);
  EXPECT_TRUE(fBoxes.isEmpty());
}

// "Show in File Manager" without a file manager on the bus: the opener gets one argument, the
// holding folder's URL, with no shell between.
TEST_F(ContextMenu, ShowInFileManagerOpensTheHoldingFolder) {
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  testsupport::FakeOpener opener(bin.path());
  select({"p1.jpg"});
  choose(38);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(opener.record()); }, 60000));
  const QList<QByteArray> lines = opener.lines();
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0], "1");
  EXPECT_EQ(QDir::cleanPath(QUrl(QString::fromUtf8(lines[1])).toLocalFile()), QDir::cleanPath(fShown));
}

}  // namespace
