// The cloud-drive folders over a fake home: each candidate in order, a bookmark whose folder is
// gone passed over, Google Drive's answer kept for the process, and volumes through the
// replaceable volume list.
#include <gtest/gtest.h>

#include <QDir>

#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBookmark.h"
#include "QVStorageVolumes.h"

namespace {

class CloudDrives : public ::testing::Test {
 protected:
  void SetUp() override {
    // The system's home is the test's fresh ZELK_HOME, never the real one.
    home = QDir::cleanPath(qEnvironmentVariable("ZELK_HOME"));
    ASSERT_FALSE(home.isEmpty());
    ASSERT_NE(home, QDir::cleanPath(QDir::homePath()));
    HMUtils::forgetGooglePath();
    QVStorageVolumes::setSource([] { return QList<QVStorageVolume>{}; });
  }
  void TearDown() override {
    HMSettings* settings = HMSettings::sharedInstance();
    settings->setOneDrivePath(nullptr);
    settings->setGoogleDrivePath(nullptr);
    settings->setDropboxPath(nullptr);
    QVStorageVolumes::setSource({});
    HMUtils::forgetGooglePath();
  }
  QString Make(const QString& relative) {
    EXPECT_TRUE(QDir(home).mkpath(relative.mid(1)));
    return home + relative;
  }
  static void Bookmark(void (HMSettings::*set)(QVBookmark*), const QString& folder) {
    QVBookmarkHolder bookmark(QVBookmark::create(folder, true));
    ASSERT_NE(bookmark.get(), nullptr);
    (HMSettings::sharedInstance()->*set)(bookmark.get());
  }
  QString home;
};

TEST_F(CloudDrives, OneDriveCandidatesInOrder) {
  QString path = QStringLiteral("old");
  EXPECT_FALSE(HMUtils::getOneDrivePath(path));
  EXPECT_TRUE(path.isEmpty());
  // A bookmarked folder that is gone is passed over.
  const QString gone = Make("/chosen-onedrive");
  Bookmark(&HMSettings::setOneDrivePath, gone);
  QDir(gone).removeRecursively();
  const QString documents = Make("/Documents/SkyDrive");
  ASSERT_TRUE(HMUtils::getOneDrivePath(path));
  EXPECT_EQ(path, documents);
  const QString sky = Make("/SkyDrive");
  ASSERT_TRUE(HMUtils::getOneDrivePath(path));
  EXPECT_EQ(path, sky);
  const QString one = Make("/OneDrive");
  ASSERT_TRUE(HMUtils::getOneDrivePath(path));
  EXPECT_EQ(path, one);
  const QString chosen = Make("/chosen-onedrive");
  ASSERT_TRUE(HMUtils::getOneDrivePath(path));
  EXPECT_EQ(path, chosen);
}

TEST_F(CloudDrives, Dropbox) {
  QString path = QStringLiteral("old");
  EXPECT_FALSE(HMUtils::getDropboxPath(path));
  EXPECT_TRUE(path.isEmpty());
  const QString dropbox = Make("/Dropbox");
  ASSERT_TRUE(HMUtils::getDropboxPath(path));
  EXPECT_EQ(path, dropbox);
  const QString chosen = Make("/elsewhere/box");
  Bookmark(&HMSettings::setDropboxPath, chosen);
  ASSERT_TRUE(HMUtils::getDropboxPath(path));
  EXPECT_EQ(path, chosen);
}

// Not found once, not found for the rest of the process, even after it appears.
TEST_F(CloudDrives, GoogleDriveKeptForTheProcess) {
  QString path = QStringLiteral("old");
  EXPECT_FALSE(HMUtils::getGooglePath(path));
  EXPECT_TRUE(path.isEmpty());
  Make("/Google Drive");
  EXPECT_FALSE(HMUtils::getGooglePath(path));
  HMUtils::forgetGooglePath();
  ASSERT_TRUE(HMUtils::getGooglePath(path));
  EXPECT_EQ(path, home + "/Google Drive");
  QDir(home + "/Google Drive").removeRecursively();
  path = QStringLiteral("old");
  ASSERT_TRUE(HMUtils::getGooglePath(path));
  EXPECT_EQ(path, home + "/Google Drive");
  // A chosen folder comes first.
  HMUtils::forgetGooglePath();
  const QString chosen = Make("/chosen-google");
  Bookmark(&HMSettings::setGoogleDrivePath, chosen);
  ASSERT_TRUE(HMUtils::getGooglePath(path));
  EXPECT_EQ(path, chosen);
}

// A volume named exactly "Google Drive" gives its root as a folder path.
TEST_F(CloudDrives, GoogleDriveVolume) {
  const struct {
    QList<QVStorageVolume> volumes;
    const char* want;
  } cases[] = {
      {{{"google drive", "/mnt/lower"}}, ""},
      {{{"Disk", "/"}, {"Google Drive", "/mnt/gdrive"}, {"Google Drive", "/mnt/second"}}, "/mnt/gdrive/"},
      {{{"Google Drive ", "/mnt/space"}}, ""},
  };
  for (const auto& c : cases) {
    HMUtils::forgetGooglePath();
    const QList<QVStorageVolume> volumes = c.volumes;
    QVStorageVolumes::setSource([volumes] { return volumes; });
    QString path;
    EXPECT_EQ(HMUtils::getGooglePath(path), *c.want != 0) << c.want;
    EXPECT_EQ(path, QString::fromLatin1(c.want));
  }
}

}  // namespace
