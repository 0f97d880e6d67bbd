// The find-similar window's resolving commands over a real catalogue and file-operation service:
// reject (the catalogue's flag, each photo's flag before back on undo, files untouched), skip, the
// Trash with the photos' sidecars and its undo byte for byte (several steps undone in turn), the
// permanent delete's question where there is no Trash, and the move into a new subfolder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QUndoStack>

#include "BRFindSimilarDlg.h"
#include "BRFindSimilarMoveCmd.h"
#include "BRFindSimilarRecycleUndoCmd.h"
#include "CatalogueSuite.h"
#include "FileBytes.h"
#include "HMFileOpService.h"
#include "HMFileUtils.h"
#include "PresetServiceSupport.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMediaItem.h"
#include "QVQtPathFilter.h"
#include "SettingsTestSupport.h"
#include "UnprivilegedSupport.h"
#include "ZarvoMessageBox.h"

namespace {

using apptest::ReadAll;
using apptest::WriteAll;

class FindSimilarResolve : public apptest::CatalogueSuite {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sStarted);
    apptest::ConfigureEdition();
    ASSERT_EQ(presettest::StartPresetService(), 0);
    home = qEnvironmentVariable("ZELK_HOME");
    shoot = home + "/Shoot";
    ASSERT_TRUE(QDir().mkpath(shoot));
    HMFileOpService::sharedInstance()->dropHistory();
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      boxes << record.title + ": " + record.text;
      details << record.informativeText;
      return answer;
    });
  }
  void TearDown() override {
    window.reset();
    ZarvoMessageBox::setResponder({});
    HMFileUtils::setCanTrashForTesting({});
    BRFindSimilarMoveCmd::askNameForTesting = {};
    HMFileOpService::sharedInstance()->dropHistory();
    presettest::StopPresetService();
  }
  // A small JPEG at shoot/name with its settings sidecar (".zelk").
  void Photo(const QString& name, Qt::GlobalColor colour) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = shoot + "/" + name;
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(image.save(path, "JPEG"));
    ASSERT_TRUE(WriteAll(shoot + "/" + HMFileUtils::stemOf(name) + ".zelk", "settings of " + name.toUtf8()));
  }
  void Catalogue() {
    QVExploreService::ExploreParams params;
    params.catalogTree = true;
    QVExploreKey root;
    ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(shoot, true), QVQtPathFilter(), params, nullptr, &root), 0);
  }
  static QVExploreKey KeyOf(const QString& path) {
    // A path the catalogue knows only by name holds no photo.
    QVExploreKey key;
    int32_t type = 0;
    if (QVExploreService::sharedInstance()->keyFromPath(QVQtPath(path), &key) != 0 ||
        QVExploreService::sharedInstance()->typeFromKey(key, &type) != 0 || !QVExploreService::isKeyPhotoType(type))
      return QVExploreKey();
    return key;
  }
  static int FlagOf(const QVExploreKey& key) {
    QVExploreBaseItem* item = nullptr;
    int flag = -1;
    if (QVExploreService::sharedInstance()->readCopy(key, 0, &item) == 0 && item)
      if (auto* media = dynamic_cast<QVExploreMediaItem*>(item)) {
        QVExploreItemLocker lock(media);
        flag = media->userFlags() & 6;
      }
    if (item) item->Release();
    return flag;
  }
  static void SetFlag(const QVExploreKey& key, int flag) {
    QVExploreBaseItem* item = nullptr;
    ASSERT_EQ(QVExploreService::sharedInstance()->readCopy(key, 0, &item), 0);
    auto* media = dynamic_cast<QVExploreMediaItem*>(item);
    ASSERT_NE(media, nullptr);
    {
      QVExploreItemLocker lock(media);
      media->setUserFlags((media->userFlags() & ~6) | flag);
    }
    EXPECT_EQ(QVExploreService::sharedInstance()->update(item, QVExploreService::kUpdateMarksOnly, "test"), 0);
    item->Release();
  }
  // The files in the Trash named name.
  QStringList Trashed(const QString& name) const {
    QStringList found;
    QDirIterator it(home, {name}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains("/Trash/files/")) found << path;
    }
    return found;
  }
  // Groups of the named photos (each catalogued), the photos named in marked checked; shown in a
  // new window. Group(n) is the n-th given, wherever the window sorts it.
  void Show(const QList<QStringList>& groups, const QStringList& marked) {
    results = QVRef<BRFindSimilarResults>(new BRFindSimilarResults());
    made.clear();
    for (const QStringList& names : groups) {
      QVRef<BRFindSimilarResultsGroup> group(new BRFindSimilarResultsGroup());
      for (const QString& name : names) {
        const QVExploreKey key = KeyOf(shoot + "/" + name);
        ASSERT_TRUE(key.isValid()) << name.toStdString();
        group->addPhoto(key);
        group->setChecked(key, marked.contains(name));
      }
      results->addGroup(group.get());
      made.push_back(group);
    }
    results->sortGroups();
    BRFindSimilarParams params;
    window = std::make_unique<BRFindSimilarDlg>(nullptr, params);
    window->setResults(results.get());
  }
  BRFindSimilarResultsGroup* Group(int index) const { return made[size_t(index)].get(); }
  int Shown(int index) const { return int(window->shownPhotos(Group(index), false).size()); }

  QString home, shoot;
  QStringList boxes, details;
  QString answer = QStringLiteral("Yes");
  QVRef<BRFindSimilarResults> results;
  std::vector<QVRef<BRFindSimilarResultsGroup>> made;
  std::unique_ptr<BRFindSimilarDlg> window;
};

TEST_F(FindSimilarResolve, RejectMarksTheCatalogueAndUndoGivesBackEachFlag) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Photo("c.jpg", Qt::blue);
  Photo("d.jpg", Qt::cyan);
  Photo("e.jpg", Qt::yellow);
  Catalogue();
  // b was liked before: its undo gives the like back; c had no flag.
  SetFlag(KeyOf(shoot + "/b.jpg"), 4);
  const QByteArray bytes = ReadAll(shoot + "/b.jpg");
  Show({{"a.jpg", "b.jpg", "c.jpg"}, {"d.jpg", "e.jpg"}}, {"b.jpg", "c.jpg", "e.jpg"});
  window->setRejectMode(BRFindSimilarParams::kReject);
  window->resolvePhotos(Group(0), true);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/b.jpg")), 2);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/c.jpg")), 2);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/a.jpg")), 0);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/e.jpg")), 0) << "another group's mark is not this command's";
  // One photo left: the group is resolved.
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(ReadAll(shoot + "/b.jpg"), bytes) << "no file is touched";
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();

  // "Delete All Marked" in reject mode: the other group's marked photo.
  window->resolvePhotos(nullptr, true);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/e.jpg")), 2);
  EXPECT_EQ(Shown(1), 0);
  // Each is one undo step.
  ASSERT_EQ(window->undoStack()->count(), 2);
  window->undoStack()->undo();
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/e.jpg")), 0);
  window->undoStack()->undo();
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/b.jpg")), 4);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/c.jpg")), 0);
  EXPECT_EQ(Shown(0), 3);
  window->undoStack()->redo();
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/b.jpg")), 2);
  EXPECT_EQ(Shown(0), 0);
}

TEST_F(FindSimilarResolve, AGroupWithNothingLeftIsHiddenAndTheCompareViewMovesOn) {
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"}) Photo(name, Qt::gray);
  Catalogue();
  Show({{"a.jpg", "b.jpg"}, {"c.jpg", "d.jpg"}, {"e.jpg", "f.jpg"}}, {});
  // In the window's order: groups p, q, r.
  const auto groups = results->groups();
  BRFindSimilarResultsGroup *p = groups[0].get(), *q = groups[1].get(), *r = groups[2].get();
  window->setViewMode(3);
  window->showGroup(0);
  // Skip the first: the compare view is on the second; its reject of all photos hides it too.
  window->skipGroup(p);
  EXPECT_TRUE(window->shownPhotos(p, false).isEmpty());
  EXPECT_EQ(window->compareGroup(), 1);
  window->setRejectMode(BRFindSimilarParams::kReject);
  window->resolvePhotos(q, false);
  EXPECT_TRUE(window->shownPhotos(q, false).isEmpty());
  EXPECT_EQ(window->compareGroup(), 2);
  // The last one skipped: nothing is left to compare.
  window->skipGroup(r);
  EXPECT_EQ(window->viewMode(), 0);
  window->undoStack()->undo();
  window->undoStack()->undo();
  window->undoStack()->undo();
  EXPECT_EQ(Shown(0), 2);
  EXPECT_EQ(Shown(1), 2);
  EXPECT_EQ(Shown(2), 2);
  EXPECT_EQ(FlagOf(KeyOf(shoot + "/c.jpg")), 0);
}

TEST_F(FindSimilarResolve, TheTrashTakesTheSidecarsAndEachDeleteUndoesInTurn) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Photo("c.jpg", Qt::blue);
  Photo("d.jpg", Qt::cyan);
  Catalogue();
  const QByteArray b = ReadAll(shoot + "/b.jpg"), bSettings = ReadAll(shoot + "/b.zelk"), d = ReadAll(shoot + "/d.jpg");
  Show({{"a.jpg", "b.jpg"}, {"c.jpg", "d.jpg"}}, {"b.jpg", "d.jpg"});
  window->setRejectMode(BRFindSimilarParams::kDelete);

  // No: nothing happens, no step.
  answer = "No";
  window->resolvePhotos(Group(0), true);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Delete Photos: Are you sure you want to delete these photos?");
  EXPECT_TRUE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_EQ(window->undoStack()->count(), 0);

  answer = "Yes";
  window->resolvePhotos(Group(0), true);
  window->resolvePhotos(Group(1), true);
  ASSERT_EQ(window->undoStack()->count(), 2);
  for (const char* name : {"b.jpg", "b.zelk", "d.jpg", "d.zelk"}) {
    EXPECT_FALSE(QFile::exists(shoot + "/" + name)) << name;
    EXPECT_EQ(Trashed(name).size(), 1) << name;
  }
  EXPECT_TRUE(QFile::exists(shoot + "/a.jpg"));
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(Shown(1), 0);
  EXPECT_FALSE(KeyOf(shoot + "/b.jpg").isValid()) << "out of the catalogue";

  // Both steps undo in turn, byte for byte, the photos catalogued and shown (marked) again.
  window->undoStack()->undo();
  window->undoStack()->undo();
  EXPECT_EQ(ReadAll(shoot + "/b.jpg"), b);
  EXPECT_EQ(ReadAll(shoot + "/b.zelk"), bSettings);
  EXPECT_EQ(ReadAll(shoot + "/d.jpg"), d);
  EXPECT_TRUE(Trashed("b.jpg").isEmpty());
  EXPECT_EQ(Shown(0), 2);
  EXPECT_EQ(Shown(1), 2);
  const QVExploreKey back = KeyOf(shoot + "/b.jpg");
  ASSERT_TRUE(back.isValid());
  EXPECT_TRUE(Group(0)->contains(back)) << "the photo's new key takes its place in the group";
  EXPECT_TRUE(Group(0)->isChecked(back));
  // And redo sends it to the Trash again.
  window->undoStack()->redo();
  EXPECT_FALSE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_EQ(Shown(0), 0);
}

TEST_F(FindSimilarResolve, WithoutATrashTheDeleteIsForGoodOnlyAfterItsOwnQuestion) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Catalogue();
  HMFileUtils::setCanTrashForTesting([](const QString&) { return false; });
  Show({{"a.jpg", "b.jpg"}}, {"b.jpg"});
  window->setRejectMode(BRFindSimilarParams::kDelete);
  // Shift does not skip this question.
  answer = "No";
  BRFindSimilarRecycleUndoCmd shifted(window.get(), window->shownPhotos(Group(0), true));
  EXPECT_FALSE(shifted.preflight(true));
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Delete Photos: Are you sure you want to delete these photos? This is not undoable.");
  EXPECT_TRUE(QFile::exists(shoot + "/b.jpg"));
  answer = "Yes";
  window->resolvePhotos(Group(0), true);
  EXPECT_FALSE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_FALSE(QFile::exists(shoot + "/b.zelk"));
  EXPECT_TRUE(Trashed("b.jpg").isEmpty());
  EXPECT_EQ(Shown(0), 0);
  // Its undo has nothing to give back.
  window->undoStack()->undo();
  EXPECT_FALSE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_EQ(Shown(0), 0);
}

TEST_F(FindSimilarResolve, TheMarkedPhotosMoveIntoANewSubfolderAndBack) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Photo("c.jpg", Qt::blue);
  Catalogue();
  const QByteArray b = ReadAll(shoot + "/b.jpg");
  Show({{"a.jpg", "b.jpg", "c.jpg"}}, {"b.jpg", "c.jpg"});
  QString proposed;
  BRFindSimilarMoveCmd::askNameForTesting = [&](const QString&, const QString& name) {
    proposed = name;
    return QStringLiteral("burst");
  };
  window->moveToSubfolder(Group(0));
  EXPECT_EQ(proposed, "b") << "the first marked photo's base name is offered";
  for (const char* name : {"b.jpg", "b.zelk", "c.jpg", "c.zelk"}) {
    EXPECT_FALSE(QFile::exists(shoot + "/" + name)) << name;
    EXPECT_TRUE(QFile::exists(shoot + "/burst/" + name)) << name;
  }
  EXPECT_EQ(ReadAll(shoot + "/burst/b.jpg"), b);
  EXPECT_EQ(Shown(0), 0);
  window->undoStack()->undo();
  EXPECT_EQ(ReadAll(shoot + "/b.jpg"), b);
  EXPECT_TRUE(QFile::exists(shoot + "/c.zelk"));
  EXPECT_FALSE(QFileInfo::exists(shoot + "/burst")) << "the subfolder it made goes with its undo";
  EXPECT_EQ(Shown(0), 3);
  EXPECT_TRUE(window->shownPhotos(Group(0), true).isEmpty()) << "moved photos come back unmarked";

  // A name that is taken is refused; cancelled: nothing happens.
  window->setMarks({KeyOf(shoot + "/b.jpg")}, true);
  BRFindSimilarMoveCmd::askNameForTesting = [](const QString&, const QString&) { return QStringLiteral("a.jpg"); };
  window->moveToSubfolder(Group(0));
  BRFindSimilarMoveCmd::askNameForTesting = [](const QString&, const QString&) { return QString(); };
  window->moveToSubfolder(Group(0));
  EXPECT_TRUE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_EQ(window->undoStack()->count(), 1);
}

TEST_F(FindSimilarResolve, AMoveIntoAnExistingSubfolderKeepsItAndPhotosOfTwoFoldersAreRefused) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Photo("other/c.jpg", Qt::blue);
  ASSERT_TRUE(QDir().mkpath(shoot + "/b"));
  Catalogue();
  Show({{"a.jpg", "b.jpg", "other/c.jpg"}}, {"b.jpg"});
  // Shift: the first photo's base name, here a folder that is there already.
  auto command = std::make_unique<BRFindSimilarMoveCmd>(window.get(), window->shownPhotos(Group(0), true));
  ASSERT_TRUE(command->preflight(true));
  EXPECT_EQ(command->destination(), shoot + "/b");
  window->undoStack()->push(command.release());
  EXPECT_TRUE(QFile::exists(shoot + "/b/b.jpg"));
  window->undoStack()->undo();
  EXPECT_TRUE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_TRUE(QFileInfo(shoot + "/b").isDir()) << "a folder it did not make stays";

  // Marked photos of two folders: the move is refused, nothing carried off.
  window->setMarks({KeyOf(shoot + "/b.jpg"), KeyOf(shoot + "/other/c.jpg")}, true);
  BRFindSimilarMoveCmd two(window.get(), window->shownPhotos(Group(0), true));
  EXPECT_FALSE(two.preflight(true));
  EXPECT_TRUE(QFile::exists(shoot + "/other/c.jpg"));
}

// A folder that cannot be written: the message says so and nothing is asked or done.
TEST_F(FindSimilarResolve, AFolderThatCannotBeWrittenRefusesTheTrashAndTheMove) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Catalogue();
  Show({{"a.jpg", "b.jpg"}}, {"b.jpg"});
  ASSERT_TRUE(apptest::MakeReadOnlyFolder(shoot));
  if (!apptest::ReadOnlyFolderRefuses(shoot)) {
    apptest::MakeWritable(shoot);
    GTEST_SKIP() << "this process writes into read-only folders (root without scripts/unprivileged.sh)";
  }
  window->setRejectMode(BRFindSimilarParams::kDelete);
  window->resolvePhotos(Group(0), true);
  BRFindSimilarMoveCmd::askNameForTesting = [](const QString&, const QString&) { return QStringLiteral("burst"); };
  window->moveToSubfolder(Group(0));
  apptest::MakeWritable(shoot);
  ASSERT_EQ(boxes.size(), 2);
  for (const QString& box : boxes)
    EXPECT_EQ(box, "Folder is not writeable: The folder " + shoot + " is not writeable.");
  EXPECT_TRUE(QFile::exists(shoot + "/b.jpg"));
  EXPECT_EQ(window->undoStack()->count(), 0);
}

// A photo another program took away meanwhile: the question names it, the others go, its cell stays.
TEST_F(FindSimilarResolve, APhotoGoneFromDiskIsNamedAndLeftShown) {
  Photo("a.jpg", Qt::red);
  Photo("b.jpg", Qt::green);
  Photo("c.jpg", Qt::blue);
  Catalogue();
  Show({{"a.jpg", "b.jpg", "c.jpg"}}, {"b.jpg", "c.jpg"});
  ASSERT_TRUE(QFile::remove(shoot + "/b.jpg"));
  window->setRejectMode(BRFindSimilarParams::kDelete);
  window->resolvePhotos(Group(0), true);
  ASSERT_EQ(details.size(), 1);
  EXPECT_TRUE(details[0].contains("No longer on disk, left as they are: b.jpg")) << details[0].toStdString();
  EXPECT_TRUE(details[0].startsWith("1 photo(s)")) << details[0].toStdString();
  EXPECT_FALSE(QFile::exists(shoot + "/c.jpg"));
  EXPECT_EQ(Trashed("c.jpg").size(), 1);
  // a and b are left: the group stays with both.
  EXPECT_EQ(Shown(0), 2);
}

}  // namespace
