// Data folders, the extras folders (whole-component roots, categories, display names, what a
// folder browser lists), writability (also for another user and in a sandboxed process) and
// lists of files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "HMUtils.h"
#include "KTZAssetNames.h"
#include "QVPhotoLocationFactory.h"
#include "QVPhotoLocationUtil.h"
#include "QVProcess.h"
#include "QVQtPathUtils.h"
#include "UtilsTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

using utilstest::ExtrasRoot;
using utilstest::Home;
using utilstest::Touch;

TEST(UtilsPaths, DataFoldersOfTheLayeredEditor) {
  CFURLRef user = nullptr, shared = nullptr;
  // Both calls hand back a URL through their argument that the test then owns, hence the two
  // releases at the end.
  ASSERT_EQ(HMUtils::userAppDataPath(user), 0);
  ASSERT_EQ(HMUtils::systemDataPath(shared), 0);
  QString userPath = QVQtPathUtils::pathFromURL(user), sharedPath = QVQtPathUtils::pathFromURL(shared);
  EXPECT_TRUE(QVQtPath(userPath, true).startsWith(QVQtPath(Home(), true))) << userPath.toStdString();
  EXPECT_TRUE(QVQtPath(sharedPath, true).startsWith(QVQtPath(Home(), true))) << sharedPath.toStdString();
  EXPECT_NE(userPath, sharedPath);
  CFRelease(user);
  CFRelease(shared);
}

// The application's own files lie in the family's folder of the data home, not loose in it; what
// an earlier release left loose is moved there once, never over a file of the same name, never
// through a link.
TEST(UtilsPaths, TheApplicationsDataLiesInItsFolderAndOldFilesMoveThere) {
  const QString legacy = QVQtPathUtils::getLegacyUserAppDataPath().path();
  const QString data = QVQtPathUtils::getUserAppDataPath().path();
  ASSERT_FALSE(legacy.isEmpty());
  EXPECT_EQ(QDir(data).absolutePath(), QDir(legacy).filePath("Zelk"));
  // The nested file shows that a folder moves with everything below it.
  ASSERT_TRUE(QDir().mkpath(legacy + "/DovraBrowseCache/sub"));
  Touch(legacy + "/DovraBrowseCache/sub/cache.db");
  Touch(legacy + "/CorruptFiles.log");
  Touch(legacy + "/LastRunCorruptFiles.log");
  // A folder the new place already has stays where it is; a link is left alone.
  ASSERT_TRUE(QDir().mkpath(legacy + "/TempShareFolder"));
  ASSERT_TRUE(QDir().mkpath(data + "/TempShareFolder"));
  // Keeps the destination name free, so that the link itself, and not a file already there, is
  // what stops this name from moving.
  QDir(data).remove("LastRunCorruptFiles.log");
  // The link gets an existing target, so following it would have found a real file to move.
  const QString elsewhere = legacy + "/elsewhere.log";
  Touch(elsewhere);
  QFile::remove(legacy + "/LastRunCorruptFiles.log");
  ASSERT_TRUE(QFile::link(elsewhere, legacy + "/LastRunCorruptFiles.log"));
  // The cache folder counts once, whatever it holds, and CorruptFiles.log is the second.
  // TempShareFolder, the link and elsewhere.log add nothing to the count.
  EXPECT_EQ(HMUtils::moveLegacyAppData(), 2);
  EXPECT_TRUE(QFileInfo::exists(data + "/DovraBrowseCache/sub/cache.db"));
  EXPECT_FALSE(QFileInfo::exists(legacy + "/DovraBrowseCache"));
  EXPECT_TRUE(QFileInfo::exists(data + "/CorruptFiles.log"));
  EXPECT_FALSE(QFileInfo::exists(legacy + "/CorruptFiles.log"));
  EXPECT_TRUE(QFileInfo::exists(legacy + "/TempShareFolder")) << "the new place had one";
  EXPECT_TRUE(QFileInfo(legacy + "/LastRunCorruptFiles.log").isSymLink());
  EXPECT_FALSE(QFileInfo::exists(data + "/LastRunCorruptFiles.log"));
  // Nothing left to move: a second start moves nothing.
  EXPECT_EQ(HMUtils::moveLegacyAppData(), 0);
  // The data folder must be open to its owner alone once the files are in it.
  EXPECT_EQ(zelktest::Mode(data.toStdString()), 0700u);
}

TEST(UtilsPaths, ExtrasRootsCompareWholeComponents) {
  QVQtPath factory = ExtrasRoot(false), user = ExtrasRoot(true);
  struct Row {
    QString path;
    bool inFactory, inUser;
  };
  // The root itself counts as inside, its parent does not. Root plus "2" starts with the same text
  // as the root but has another last component, so a plain text prefix test would wrongly accept
  // it.
  const Row rows[] = {
      {factory.path(), true, false},
      {factory.path() + "/Borders/frame.png", true, false},
      {factory.path() + "2/frame.png", false, false},
      {user.path() + "/Textures", false, true},
      {factory.pathOnly().path(), false, false},
      {"/elsewhere/frame.png", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(HMUtils::isExtrasPath(QVQtPath(row.path), false), row.inFactory) << row.path.toStdString();
    // The container exclusion is expected to follow the factory answer row by row, so a path in
    // the user's extras is not excluded.
    EXPECT_EQ(HMUtils::isContainerExcludePath(QVQtPath(row.path)), row.inFactory) << row.path.toStdString();
    EXPECT_EQ(HMUtils::isExtrasPath(QVQtPath(row.path), true), row.inUser) << row.path.toStdString();
  }
}

// The asset names are one shared instance, so what SetUp registers has to be cleared again, or the
// category would still be known to tests that run later in this process. The pair gives a file's
// base name and the name to display for it.
class UtilsCategories : public ::testing::Test {
 protected:
  void SetUp() override { KTZAssetNames::instance()->registerCategory("Borders", {{"Frame", "Rahmen"}}); }
  void TearDown() override { KTZAssetNames::instance()->clear(); }
};

TEST_F(UtilsCategories, CategoryIsTheFirstRegisteredFolderWalkingUp) {
  QString factory = ExtrasRoot(false).path(), user = ExtrasRoot(true).path();
  struct Row {
    QVQtPath path;
    bool user;
    const char* want;
  };
  // For Borders/Vintage/Film/frame.png the walk passes Film and Vintage, which are not registered,
  // and stops at Borders; a registered folder asked about directly is its own category. The flag
  // picks the extras root that must hold the path, so a user path asked with false gives the empty
  // string, as do an unregistered folder, a Borders folder outside the extras and an empty path.
  const Row rows[] = {
      {QVQtPath(factory + "/Borders/Vintage/Film/frame.png"), false, "Borders"},
      {QVQtPath(factory + "/Borders/frame.png"), false, "Borders"},
      {QVQtPath(factory + "/Borders", true), false, "Borders"},
      {QVQtPath(user + "/Borders/Mine/frame.png"), true, "Borders"},
      {QVQtPath(user + "/Borders/Mine/frame.png"), false, ""},  // not in the factory extras
      {QVQtPath(factory + "/Textures/paper.png"), false, ""},
      {QVQtPath("/photos/Borders/frame.png"), false, ""},
      {QVQtPath(), false, ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HMUtils::getExtrasCategoryForPath(row.path, row.user), row.want) << row.path.path().toStdString();
}

TEST_F(UtilsCategories, FactoryDisplayNameOfAFileInACategory) {
  QString factory = ExtrasRoot(false).path(), user = ExtrasRoot(true).path();
  struct Row {
    QVQtPath path;
    const char* want;
  };
  // The base name is looked up and the extension kept: Frame.png becomes Rahmen.png. A file in the
  // category without a registered name keeps its own, while a folder, a file outside a category
  // and a file in the user's extras give the empty string, so an empty result differs from an
  // untranslated name.
  const Row rows[] = {
      {QVQtPath(factory + "/Borders/Frame.png"), "Rahmen.png"},
      {QVQtPath(factory + "/Borders/Set/Other.jpg"), "Other.jpg"},
      {QVQtPath(factory + "/Borders/Frame", true), ""},
      {QVQtPath(factory + "/Textures/Frame.png"), ""},
      {QVQtPath(user + "/Borders/Frame.png"), ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HMUtils::getFactoryExtrasDisplayName(row.path), row.want) << row.path.path().toStdString();
}

TEST(UtilsPaths, DisplayableHidesDotEntriesAndReducedCopiesInExtras) {
  QString factory = ExtrasRoot(false).path(), user = ExtrasRoot(true).path();
  struct Row {
    QString path;
    bool folder;
    bool want;
  };
  // "Small" hides an entry when it is a whole component below one of the extras roots, whether the
  // entry is that folder or a file in it. "Small Town Borders" therefore stays visible, and so
  // does a Small folder among ordinary photos or beside the factory root.
  const Row rows[] = {
      {"/photos/.", true, false},
      {"/photos/..", true, false},
      {"/photos/Small/a.jpg", false, true},
      {factory + "/Borders/Small/frame.png", false, false},
      {user + "/Small", true, false},
      {factory + "/Borders/Small Town Borders/frame.png", false, true},
      {factory + "/Borders/frame.png", false, true},
      {factory + "2/Small/frame.png", false, true},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HMUtils::isPathDisplayable(QVQtPath(row.path, row.folder)), row.want) << row.path.toStdString();
}

TEST(UtilsPaths, WriteableRules) {
  QString factory = ExtrasRoot(false).path(), user = ExtrasRoot(true).path();
  QString work = Home() + "/work";
  // Touch also makes the folders, so the work folder exists before the rows below ask about it.
  Touch(work + "/photo.jpg");
  Touch(factory + "/Borders/frame.png");
  Touch(factory + "2/frame.png");
  struct Row {
    QString path;
    bool want;
  };
  // The extras rows are false although the test has just written a file below the factory root:
  // the refusal comes from the location, not from the permissions on disk. For new/deeper/name.jpg
  // neither folder exists, so the answer is that of the work folder.
  const Row rows[] = {
      {"", false},
      {work, true},
      {work + "/photo.jpg", true},            // a file is judged by its folder
      {work + "/new/deeper/name.jpg", true},  // a missing path by its nearest existing folder
      {factory, false},
      {factory + "/Borders/frame.png", false},
      {factory + "/Borders/Missing/x.png", false},
      {user + "/mine", false},
      {factory + "2", true},  // a sibling of the root is no extras folder
      {factory + "2/frame.png", true},
  };
  for (const Row& row : rows) {
    // Asked once with the text and once with a path object; both forms must agree.
    EXPECT_EQ(HMUtils::isPathWriteable(row.path), row.want) << row.path.toStdString();
    EXPECT_EQ(HMUtils::isPathWriteable(QVQtPath(row.path)), row.want) << row.path.toStdString();
  }
}

TEST(UtilsPaths, AnotherUsersFolderIsNotWriteable) {
  // Without root the ids could not be changed, so the test is skipped rather than failed.
  if (geteuid() != 0) GTEST_SKIP() << "dropping to another user needs root";
  QString mine = Home() + "/rootonly", open = Home() + "/open";
  ASSERT_EQ(QVQtPathUtils::createFolder(QVQtPath(mine, true)), 0);
  ASSERT_EQ(QVQtPathUtils::createFolder(QVQtPath(open, true)), 0);
  // The child must be able to walk to both folders; only "open" lets it write.
  ASSERT_EQ(chmod(Home().toUtf8().constData(), 0755), 0);
  ASSERT_EQ(chmod(mine.toUtf8().constData(), 0755), 0);
  ASSERT_EQ(chmod(open.toUtf8().constData(), 0777), 0);
  // The parent is still root and may write here, so the refusal in the child comes from the
  // changed user and not from the folder's state.
  EXPECT_TRUE(HMUtils::isPathWriteable(mine));
  // The ids are dropped in a child process, which leaves the test program running as root. The
  // group goes first, because after the user id is dropped the process may no longer change its
  // group. The exit code adds 1, 2 and 4 for the failed checks, so 5 would mean the first and the
  // third; 10 lies above their sum of 7 and marks a failed drop.
  EXPECT_EXIT(
      {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(10);
        int failures = 0;
        failures += HMUtils::isPathWriteable(mine) ? 1 : 0;
        failures += HMUtils::isPathWriteable(mine + "/new.jpg") ? 2 : 0;
        failures += HMUtils::isPathWriteable(open) ? 0 : 4;
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
  // The home is shared by the whole binary, so it is closed to other users again.
  chmod(Home().toUtf8().constData(), 0700);
}

TEST(UtilsPaths, SandboxedProcessAsksTheBookmarkAndTheFolder) {
  // The sandbox flag is read once per process: the check runs in a new process of this test.
  setenv("APP_SANDBOX_CONTAINER_ID", "test", 1);
  // In this style the child starts the program afresh instead of going on from a copy of this
  // process, which may already have read the flag. The variable is set beforehand so that the new
  // process finds it in its environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code again adds one bit per failed check: 1 for a process not seen as sandboxed, 2
  // for a work folder refused, 4 for the extras root accepted.
  EXPECT_EXIT(
      {
        int failures = QVProcessGetSandboxed() ? 0 : 1;
        QString work = Home() + "/sandboxed";
        QVQtPathUtils::createFolder(QVQtPath(work, true));
        failures += HMUtils::isPathWriteable(work) ? 0 : 2;
        failures += HMUtils::isPathWriteable(ExtrasRoot(false)) ? 4 : 0;
        _exit(failures);
      },
      ::testing::ExitedWithCode(0), "");
  // Taken out again so that later tests and the processes they start do not inherit it.
  unsetenv("APP_SANDBOX_CONTAINER_ID");
}

TEST(UtilsPaths, ListsOfFiles) {
  QString cwd = QDir::currentPath();
  // Relative names are resolved against the current folder and "c/../d" is reduced to "d". Order
  // and duplicates are kept: a/b.jpg goes in twice and comes out twice.
  QStringList absolute = HMUtils::getFileSystemEntitiesInList({"a/b.jpg", "/x/y", "a/b.jpg", "c/../d"});
  EXPECT_EQ(absolute, QStringList({cwd + "/a/b.jpg", "/x/y", cwd + "/a/b.jpg", cwd + "/d"}));

  QList<QVPhotoLocation*> locations;
  for (const QVQtPath& path : {QVQtPath("/p/a.jpg"), QVQtPath("/p", true), QVQtPath("/p/b.nef")}) {
    QVPhotoLocation* location = nullptr;
    ASSERT_EQ(QVPhotoLocationFactory::initialize(path, &location), 0);
    locations.append(location);
  }
  // The middle location was made as a folder and drops out; the two files keep their order.
  QList<QVPhotoLocation*> files = HMUtils::getFilesInList(locations);
  ASSERT_EQ(files.size(), 2);
  EXPECT_EQ(files[0], locations[0]);
  EXPECT_EQ(files[1], locations[2]);
  // The returned list adds no reference of its own: it borrows the locations, must not outlive
  // them, and is not released separately.
  EXPECT_EQ(files[0]->RefCount(), 1);
  QVPhotoLocationUtil::Release(locations);
}

}  // namespace
