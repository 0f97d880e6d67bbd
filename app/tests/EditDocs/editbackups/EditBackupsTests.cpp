// The crash backups of edited photos: their names and folder, a backup written and found again,
// one that does not read removed instead of offered, and the removal of one never found.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "HMHostConfig.h"
#include "PCBackupMgr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocBuilder.h"
#include "QVQtPathUtils.h"

namespace {

// Each test gets its own temporary folder of photos, but the backups go elsewhere, under the home
// that ZELK_HOME names. The fixture does not clear that place, so the tests that write or look for
// backups use different identifiers (G-A and G-B, G-T, G-N) to stay out of each other's way.
class EditBackups : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no backup path is asked for
    // without a working host configuration.
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ASSERT_TRUE(dir.isValid());
  }
  // A controller over a small JPEG at name (in a folder of the test's when given), its
  // identifier set.
  QVRef<PCStackDocCtrlr> Controller(const QString& name, const QString& guid) {
    const QString path = dir.path() + QLatin1Char('/') + name;
    // The name may carry a folder, as "a/IMG.jpg" does, and QImage::save creates none itself.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 40));
    EXPECT_TRUE(image.save(path, "JPEG"));
    QVCoreStackDocBuilder builder;
    EXPECT_EQ(builder.loadDoc(path), 0);
    PCStackDocCtrlr* made = nullptr;
    EXPECT_EQ(builder.createDocCtrlr(made), 0);
    QVRef<PCStackDocCtrlr> controller(made);
    // The expectations above do not end the helper, so a failed build arrives here as null and is
    // returned as such; callers assert on it. The identifier must equal the one later given to
    // loadBackup.
    if (controller) controller->setGlobalID(guid);
    return controller;
  }
  QTemporaryDir dir;
};

TEST_F(EditBackups, NamesLieInTheProcessBackupFolderOfTheHome) {
  QString name;
  ASSERT_EQ(PCBackupMgr::createBackupName(QVQtPath("/photos/IMG_1.JPG"), "G-1", name), 0);
  EXPECT_EQ(name, "IMG_1.JPG - G-1");
  QVQtPath settings, document;
  ASSERT_EQ(PCBackupMgr::createSettingsPath(name, settings), 0);
  ASSERT_EQ(PCBackupMgr::createSaveFilePath(name, document), 0);
  EXPECT_TRUE(settings.path().endsWith("/ProcessBackup/IMG_1.JPG - G-1.settings.backup")) << settings.path().toStdString();
  EXPECT_TRUE(document.path().endsWith("/ProcessBackup/IMG_1.JPG - G-1.backup.qvphoto")) << document.path().toStdString();
  EXPECT_TRUE(settings.path().startsWith(qEnvironmentVariable("ZELK_HOME")));
  // The inner path() drops the file name, leaving the backup folder, whose read bit for other
  // users must be clear.
  EXPECT_EQ(QFileInfo(QFileInfo(settings.path()).path()).permissions() & QFileDevice::ReadOther, 0);
}

TEST_F(EditBackups, NamesThatWouldLeaveTheFolderAreRefused) {
  const struct {
    const char* path;
    // An empty path gives no file name to build on. The last identifier is refused although it
    // holds no slash.
    const char* guid;
  } cases[] = {{"", "G"}, {"/p/x.jpg", "../G"}, {"/p/x.jpg", "a/b"}, {"/p/x.jpg", ".."}};
  for (const auto& c : cases) {
    QString name;
    EXPECT_EQ(PCBackupMgr::createBackupName(QVQtPath(QString(c.path)), c.guid, name), 1005) << c.path << " " << c.guid;
  }
}

TEST_F(EditBackups, ABackupWrittenIsFoundAndTwoPhotosOfOneNameKeepTheirOwn) {
  // Both photos are called IMG.jpg, so only the identifier keeps "IMG.jpg - G-A" apart from
  // "IMG.jpg - G-B".
  QVRef<PCStackDocCtrlr> first = Controller("a/IMG.jpg", "G-A");
  QVRef<PCStackDocCtrlr> second = Controller("b/IMG.jpg", "G-B");
  ASSERT_TRUE(first && second);
  QVRef<PCBackupMgr> writerA(new PCBackupMgr()), writerB(new PCBackupMgr());
  ASSERT_EQ(writerA->createBackup(nullptr, first.get(), false), 0);
  ASSERT_EQ(writerB->createBackup(nullptr, second.get(), false), 0);
  EXPECT_NE(writerA->settingsPath().path(), writerB->settingsPath().path());
  // Writing again replaces the first backup whole.
  ASSERT_EQ(writerA->createBackup(nullptr, first.get(), true), 0);
  EXPECT_TRUE(QFile::exists(writerA->backupFilePath().path()));
  QVRef<PCBackupMgr> reader(new PCBackupMgr());
  // The reader shares no state with the writer: it has to find the files from the photo's path and
  // identifier alone.
  ASSERT_EQ(reader->loadBackup(QVQtPath(dir.path() + "/a/IMG.jpg"), "G-A"), 0);
  ASSERT_TRUE(reader->hasBackup());
  CFDataRef archive = nullptr;
  ASSERT_EQ(first->createArchive(archive), 0);
  // The edit has not changed since the backup, so a fresh archive must match the stored one byte
  // for byte.
  EXPECT_TRUE(CFEqual(archive, reader->backupSettings()));
  CFRelease(archive);
  EXPECT_EQ(reader->removeBackup(), 0);
  EXPECT_FALSE(QFile::exists(writerA->settingsPath().path()));
  EXPECT_FALSE(QFile::exists(writerA->backupFilePath().path()));
  // Removing the first photo's backup must leave its namesake's alone.
  EXPECT_TRUE(QFile::exists(writerB->settingsPath().path()));
}

TEST_F(EditBackups, ABackupThatDoesNotReadIsRemovedNotOffered) {
  QVRef<PCStackDocCtrlr> controller = Controller("IMG.jpg", "G-T");
  ASSERT_TRUE(controller);
  QVRef<PCBackupMgr> writer(new PCBackupMgr());
  ASSERT_EQ(writer->createBackup(nullptr, controller.get(), true), 0);
  const struct {
    const char* what;
    bool settings;  // which file is damaged
  } cases[] = {{"truncated settings", true}, {"foreign layered document", false}};
  for (const auto& c : cases) {
    // Written anew each round, because the load in the round before removed both files.
    ASSERT_EQ(writer->createBackup(nullptr, controller.get(), true), 0) << c.what;
    const QString damaged = c.settings ? writer->settingsPath().path() : writer->backupFilePath().path();
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << c.what;
    const QByteArray bytes = file.readAll();
    file.resize(0);
    // Half of the real settings still begin correctly, so a check of the opening bytes alone would
    // accept them.
    file.write(c.settings ? bytes.left(bytes.size() / 2) : QByteArray("not a layered document"));
    file.close();
    QVRef<PCBackupMgr> reader(new PCBackupMgr());
    // An unreadable backup is no error to the caller: the load returns 0 and reports nothing to
    // offer. Damage to either file costs both, since the pair is only useful together.
    EXPECT_EQ(reader->loadBackup(QVQtPath(dir.path() + "/IMG.jpg"), "G-T"), 0) << c.what;
    EXPECT_FALSE(reader->hasBackup()) << c.what;
    EXPECT_FALSE(QFile::exists(writer->settingsPath().path())) << c.what;
    EXPECT_FALSE(QFile::exists(writer->backupFilePath().path())) << c.what;
  }
}

TEST_F(EditBackups, RemovingABackupThatWasNeverFoundSucceeds) {
  QVRef<PCBackupMgr> reader(new PCBackupMgr());
  ASSERT_EQ(reader->loadBackup(QVQtPath(dir.path() + "/none.jpg"), "G-N"), 0);
  EXPECT_FALSE(reader->hasBackup());
  // With nothing found there is nothing to delete, and that counts as success, so a caller can
  // remove without asking hasBackup first.
  EXPECT_EQ(reader->removeBackup(), 0);
}

}  // namespace
