// Remembered folders and file lists: the recent list's limit and letter case, removed root
// folders, the last opened folder, the default photo location's fallback and the empty store.
#include <QDir>
#include <QFile>

#include "PrefsTestSupport.h"
#include "QVQtPathUtils.h"
#include "SettingsTestSupport.h"

namespace {

using apptest::SettingsTest;

// Tests the lists of recent files, root folders and editors, and the folders the program goes back
// to, on files under the fixture's home. The list getters append to the list they are given, so a
// list used twice has to be cleared between calls. Texts turns paths into plain strings, which
// compare and print readily but leave out the folder flag. The root and editor lists are also read
// by FoldersChild in a second process, after saveToDisk has written them.
QStringList Texts(const QList<QVQtPath>& paths) {
  QStringList texts;
  for (const QVQtPath& path : paths) texts << path.path();
  return texts;
}

// Opening for writing creates the empty file, and the QFile destructor closes it. EXPECT is used
// because ASSERT needs a void function, so the path is returned even if the open failed.
QString MakeFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  return path;
}

TEST_F(SettingsTest, RecentFilesKeepTenNewestFirstAndLetterCaseMakesASecondEntry) {
  HMSettings settings;
  settings.load();
  const QString folder = QString::fromStdString(fHome.Path());
  // Eleven files go in for ten places: photo11 ends up first, photo2 last and photo1 falls out,
  // for recentBookmark as well.
  for (int i = 1; i <= 11; ++i)
    EXPECT_NE(settings.addRecentFile(QVQtPath(MakeFile(folder + QStringLiteral("/photo%1.jpg").arg(i)))), nullptr);
  QList<QVQtPath> recent;
  settings.recentFiles(recent);
  ASSERT_EQ(recent.size(), 10);
  EXPECT_EQ(recent.first().path(), folder + "/photo11.jpg");
  EXPECT_EQ(recent.last().path(), folder + "/photo2.jpg") << "the oldest is dropped";
  EXPECT_NE(settings.recentBookmark(QVQtPath(folder + "/photo5.jpg")), nullptr);
  EXPECT_EQ(settings.recentBookmark(QVQtPath(folder + "/photo1.jpg")), nullptr);

  // Adding photo5 again puts it ahead of photo11, and PHOTO11, for which no file was made, goes in
  // front of both as an entry of its own.
  settings.addRecentFile(QVQtPath(folder + "/photo5.jpg"));
  settings.addRecentFile(QVQtPath(folder + "/PHOTO11.jpg"));
  recent.clear();
  settings.recentFiles(recent);
  EXPECT_EQ(Texts(recent).mid(0, 3),
            (QStringList{folder + "/PHOTO11.jpg", folder + "/photo5.jpg", folder + "/photo11.jpg"}))
      << "other letter case names another file here";

  // The entry put in by hand shows two things at once: clearing empties the held list, and the
  // getter leaves what the caller's list already had.
  recent = {QVQtPath("/kept")};
  settings.clearRecentFiles();
  settings.recentFiles(recent);
  EXPECT_EQ(Texts(recent), QStringList{"/kept"}) << "the out list is appended to, not cleared";
}

TEST_F(SettingsTest, RootFoldersAndEditorsSkipRemovedEntriesAndSurviveTheWriteCycle) {
  const QString folder = QString::fromStdString(fHome.Path());
  QDir().mkpath(folder + "/a");
  QDir().mkpath(folder + "/b");
  {
    HMSettings settings;
    settings.load();
    settings.addRootPathWithSubfolderViewEnabled(QVQtPath(folder + "/a", true));
    settings.addRootPathWithSubfolderViewEnabled(QVQtPath(folder + "/b", true));
    settings.removeRootPathWithSubfolderViewEnabled(QVQtPath(folder + "/a", true));
    QList<QVQtPath> roots;
    settings.rootPathsWithSubfolderViewEnabled(roots);
    EXPECT_EQ(Texts(roots), QStringList{folder + "/b"});
    // Adding a again after its removal lists it once, ahead of b, and the second process sees the
    // same order.
    settings.addRootPathWithSubfolderViewEnabled(QVQtPath(folder + "/a", true));
    roots.clear();
    settings.rootPathsWithSubfolderViewEnabled(roots);
    EXPECT_EQ(Texts(roots), (QStringList{folder + "/a", folder + "/b"})) << "listed once again";
    EXPECT_TRUE(roots.first().isFolder());

    settings.addExternalEditor("/usr/bin/editor-one");
    settings.addExternalEditor("/usr/bin/editor-two");
    settings.removeExternalEditor("/usr/bin/editor-one");
    QStringList editors;
    settings.externalEditors(editors);
    EXPECT_EQ(editors, QStringList{"/usr/bin/editor-two"});
    EXPECT_EQ(settings.saveToDisk(), 0);
  }
  QMap<QString, QString> read = prefstest::ReadInNewProcess("FoldersChild.DISABLED_PrintLists");
  EXPECT_EQ(read.value("roots"), folder + "/a|" + folder + "/b");
  EXPECT_EQ(read.value("editors"), "/usr/bin/editor-two");
}

TEST(FoldersChild, DISABLED_PrintLists) {
  apptest::ConfigureEdition();
  HMSettings settings;
  settings.load();
  QList<QVQtPath> roots;
  settings.rootPathsWithSubfolderViewEnabled(roots);
  QStringList editors;
  settings.externalEditors(editors);
  prefstest::PrintValue("roots", Texts(roots).join('|'));
  prefstest::PrintValue("editors", editors.join('|'));
}

TEST_F(SettingsTest, LastOpenedDirIsTheFolderOfAFileOrTheFolderItself) {
  const QString folder = QString::fromStdString(fHome.Path());
  HMSettings settings;
  settings.load();
  EXPECT_TRUE(settings.lastOpenedPath().path().endsWith("/Pictures")) << settings.lastOpenedPath().path().toStdString();
  EXPECT_TRUE(settings.lastOpenedPath().isFolder());
  // For a file the folder part is answered, so folder/shot.jpg gives folder; a path flagged as a
  // folder is answered whole.
  settings.setLastOpenedPath(QVQtPath(MakeFile(folder + "/shot.jpg")));
  EXPECT_EQ(settings.lastOpenedDir(), folder);
  settings.setLastOpenedPath(QVQtPath(folder, true));
  EXPECT_EQ(settings.lastOpenedDir(), folder);
}

TEST_F(SettingsTest, AMissingDefaultPhotoLocationAnswersPicturesAndIsKept) {
  const QString gone = QString::fromStdString(fHome.Path()) + "/unplugged-volume/photos";
  HMSettings settings;
  settings.load();
  settings.setBrowseDefaultPhotoLocation(QVQtPath(gone, true));
  EXPECT_EQ(settings.browseDefaultPhotoLocation(), QVQtPathUtils::picturesPath());
  EXPECT_EQ(settings.defaultPhotoLocation().path(), gone) << "the held value is not changed";
  // Nothing is set again: once the folder exists the same object answers it, so its existence is
  // tested when the getter is called and not when the value is set.
  QDir().mkpath(gone);
  EXPECT_EQ(settings.browseDefaultPhotoLocation().path(), gone);
}

TEST_F(SettingsTest, EmptyStoreHasNoCloudFoldersAndWarnsOfAMissingMemoryCache) {
  HMSettings settings;
  settings.load();
  // An unset cloud folder is a null pointer and not an empty path, so callers have to test it
  // before use.
  EXPECT_EQ(settings.dropboxPath(), nullptr);
  EXPECT_EQ(settings.googleDrivePath(), nullptr);
  EXPECT_EQ(settings.oneDrivePath(), nullptr);
  EXPECT_TRUE(settings.isMemoryCacheShowPathNotExistWarning());
  settings.setMemoryCacheShowPathNotExistWarning(false);
  EXPECT_EQ(settings.store()->value("MemoryCacheShowPathNotExistWarning").toBool(), false) << "written at once";
  EXPECT_FALSE(settings.isMemoryCacheShowPathNotExistWarning());
}

}  // namespace
