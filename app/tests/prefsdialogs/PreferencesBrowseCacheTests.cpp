// The browse cache folder: a move takes the sibling with a longer name, never the cache itself
// or a folder inside it, appends the cache's name once, refuses an existing target and keeps
// every file; a reset leaves a link planted at the default path, and what it points to, alone.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "HMBrowseCacheMove.h"
#include "HMChooser.h"
#include "PreferencesDialogTestSupport.h"
#include "ui_HMPreferencesDialog.h"

namespace {

using namespace prefstest;

QString gBrowseChosen;

class BrowseCache : public ::testing::Test {
 protected:
  void SetUp() override {
    Configure();
    if (!HMHostConfig::sharedInstance()->supportsBrowseCache()) GTEST_SKIP() << "the edition has no browse cache";
    HMChooser::setFunctions({nullptr, [](QWidget*, const QString&, const QString&) { return gBrowseChosen; }, nullptr});
    HMPreferencesDialog::setFreeBytesQueryForTesting([](const QString&, uint64_t& out) {
      out = 1ULL << 40;
      return 0;
    });
    ASSERT_TRUE(root.isValid());
    cache = root.filePath("Cache/DovraBrowseCache");
    ASSERT_TRUE(QDir().mkpath(cache + "/sub"));
    WriteFile(cache + "/a.db", "alpha");
    WriteFile(cache + "/sub/b.db", QByteArray(100000, 'b'));
    ASSERT_EQ(symlink("a.db", QFile::encodeName(cache + "/link.db").constData()), 0);
    HMSettings::sharedInstance()->setBrowseDiskCacheLocation(QVQtPath(cache, true));
  }
  void TearDown() override {
    HMChooser::resetFunctions();
    HMPreferencesDialog::setFreeBytesQueryForTesting({});
  }
  static void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  // Presses "Move..." with the chooser answering folder; the boxes shown and the stored place.
  QStringList Move(const QString& folder) {
    gBrowseChosen = folder;
    Boxes boxes;
    HMPreferencesDialog dialog;
    dialog.ui()->mChooseBrowseFastCacheLocButton->click();
    return boxes.shown;
  }
  QString Stored() const { return HMSettings::sharedInstance()->browseDiskCacheLocation().path(); }
  QTemporaryDir root;
  QString cache;
};

TEST_F(BrowseCache, InsideIsRefusedSilentlyTheSiblingIsTaken) {
  for (const QString& inside : {cache, cache + "/sub", cache + "/sub/../sub"}) {
    EXPECT_TRUE(Move(inside).isEmpty()) << inside.toStdString();
    EXPECT_EQ(Stored(), cache);
  }
  const QString sibling = root.filePath("Cache/DovraBrowseCache2");
  ASSERT_TRUE(QDir().mkpath(sibling));
  EXPECT_TRUE(Move(sibling).isEmpty());
  EXPECT_EQ(Stored(), sibling + "/DovraBrowseCache");
  EXPECT_EQ(ReadFile(Stored() + "/a.db"), "alpha");
}

TEST_F(BrowseCache, NameAppendedOnceAndExistingTargetRefused) {
  const QString other = root.filePath("Other");
  ASSERT_TRUE(QDir().mkpath(other + "/DovraBrowseCache"));
  EXPECT_EQ(Move(other + "/DovraBrowseCache"), QStringList{"Preferences | The selected location already exists."});
  EXPECT_EQ(Stored(), cache);
  EXPECT_EQ(Move(other), QStringList{"Preferences | The selected location already exists."});
  ASSERT_TRUE(QDir(other + "/DovraBrowseCache").removeRecursively());
  EXPECT_TRUE(Move(other).isEmpty());
  EXPECT_EQ(Stored(), other + "/DovraBrowseCache");
}

// A move across file systems copies: every file arrives whole and the link stays a link.
TEST_F(BrowseCache, CopyKeepsEveryFile) {
  if (!QFileInfo("/dev/shm").isDir()) GTEST_SKIP() << "no second file system (/dev/shm) here";
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/zelk-cache-XXXXXX"));
  ASSERT_TRUE(elsewhere.isValid());
  const QString target = elsewhere.filePath("DovraBrowseCache");
  ASSERT_EQ(HMBrowseCacheMove(cache, target), 0);
  EXPECT_EQ(ReadFile(target + "/a.db"), "alpha");
  EXPECT_EQ(ReadFile(target + "/sub/b.db"), QByteArray(100000, 'b'));
  EXPECT_TRUE(QFileInfo(target + "/link.db").isSymLink());
  EXPECT_EQ(QFileInfo(target + "/link.db").symLinkTarget(), target + "/a.db");
  EXPECT_FALSE(QFileInfo::exists(cache));
  EXPECT_EQ(HMBrowseCacheMove(target, target), 2);  // an existing target is refused
}

// A link planted at the default cache path survives the reset, and so does its target; the
// cache stays where it was.
TEST_F(BrowseCache, ResetLeavesAPlantedLinkAlone) {
  const QString defaultPath = HMSettings::DefaultBrowseCachePath().path();
  const QString precious = root.filePath("precious");
  ASSERT_TRUE(QDir().mkpath(precious));
  WriteFile(precious + "/keep.txt", "keep");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(defaultPath).absolutePath()));
  QFile::remove(defaultPath);
  QDir(defaultPath).removeRecursively();
  ASSERT_EQ(symlink(QFile::encodeName(precious).constData(), QFile::encodeName(defaultPath).constData()), 0);
  Boxes boxes;
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
  }
  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(QFileInfo(defaultPath).isSymLink());
  EXPECT_EQ(ReadFile(precious + "/keep.txt"), "keep");
  EXPECT_EQ(Stored(), cache);
  EXPECT_EQ(ReadFile(cache + "/a.db"), "alpha");
  QFile::remove(defaultPath);
  // With nothing planted there, the cache moves to the default place.
  {
    HMPreferencesDialog dialog;
    dialog.ui()->mResetBrowseFastCacheLocButton->click();
  }
  EXPECT_EQ(Stored(), defaultPath);
  EXPECT_EQ(ReadFile(defaultPath + "/a.db"), "alpha");
}

}  // namespace
