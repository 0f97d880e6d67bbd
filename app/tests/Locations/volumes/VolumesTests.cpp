// The volume manager: the root folder of a path's volume over a fake mount list, the check-out
// that has nothing to open here, and the list stored under "Volumes" read back as it was written.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include "HMFileListPersister.h"
#include "HMVolMgr.h"
#include "QVStorageVolumes.h"

namespace {

class Volumes : public ::testing::Test {
 protected:
  void SetUp() override {
    QVStorageVolumes::setSource([] {
      return QList<QVStorageVolume>{{"root", "/", "ext4", "/dev/sda2"},
                                    {"CARD", "/media/u/CARD", "vfat", "/dev/sdb1"},
                                    {"CARD2", "/media/u/CARD2", "vfat", "/dev/sdc1"},
                                    {"inner", "/media/u/CARD/mnt", "ext4", "/dev/sdd1"},
                                    {"nas", "/mnt/nas/", "nfs", "server:/photos"}};
    });
  }
  void TearDown() override { QVStorageVolumes::setSource({}); }
};

TEST_F(Volumes, TheRootOfAPathsVolume) {
  struct Case {
    const char* path;
    const char* root;
  } cases[] = {
      {"/home/u/Pictures/a.jpg", "/"},
      {"/media/u/CARD", "/media/u/CARD"},
      {"/media/u/CARD/DCIM/100/x.jpg", "/media/u/CARD"},
      {"/media/u/CARD2/DCIM", "/media/u/CARD2"},  // whole components: not CARD's
      {"/media/u/CARDX", "/"},
      {"/media/u/CARD/mnt/deep", "/media/u/CARD/mnt"},  // the deepest mount wins
      {"/mnt/nas/2024/../2025", "/mnt/nas"},            // cleaned, trailing separator of the root ignored
      {"relative/path", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HMVolMgr::volPathFromPath(QString::fromUtf8(c.path), true), QString::fromUtf8(c.root)) << c.path;
}

TEST_F(Volumes, NoMountListNoRoot) {
  QVStorageVolumes::setSource([] { return QList<QVStorageVolume>{}; });
  EXPECT_EQ(HMVolMgr::volPathFromPath("/media/u/CARD/x", true), QString());
}

TEST_F(Volumes, NothingToCheckOutWithoutASandbox) {
  // Pictures, another volume, a volume without a bookmark: none asks and none opens.
  for (const QString& path : {HMVolMgr::sharedInstance()->picturesFolder() + "/x.jpg", QStringLiteral("/media/u/CARD/x"),
                              QStringLiteral("/nowhere/at/all")}) {
    bool opened = true;
    EXPECT_EQ(HMVolMgr::sharedInstance()->checkoutVolumeForPath(path, false, opened), 0) << path.toStdString();
    EXPECT_FALSE(opened) << path.toStdString();
  }
}

TEST_F(Volumes, TheStoredListReadsBack) {
  HMVolMgr* volumes = HMVolMgr::sharedInstance();
  volumes->clear();
  ASSERT_NE(volumes->addFile("/media/u/CARD"), nullptr);
  ASSERT_NE(volumes->addFile("/mnt/nas"), nullptr);
  QByteArray stored;
  volumes->save(stored);
  ASSERT_TRUE(stored.startsWith("<?xml")) << "an XML property list";
  volumes->clear();
  ASSERT_EQ(volumes->load(stored), 0);
  QList<QString> files;
  volumes->files(files);
  EXPECT_EQ(files, (QList<QString>{"/mnt/nas", "/media/u/CARD"})) << "most recent first, as stored";
  // Bytes that are no property list leave the list as it was.
  EXPECT_EQ(volumes->load("<!DOCTYPE x [<!ENTITY a 'b'>]><plist><array/></plist>"), -1);
  files.clear();
  volumes->files(files);
  EXPECT_EQ(files.size(), 2);
  volumes->clear();
}

}  // namespace
