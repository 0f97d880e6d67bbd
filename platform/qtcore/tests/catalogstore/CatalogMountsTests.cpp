// The mount table as the catalogue reads it itself against Qt's account of the mounted volumes,
// from which the catalogue named its volumes before (so stored volume rows keep their names);
// and the mount that holds a path, with the path's part below its root.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>

#include <algorithm>
#include <string>
#include <vector>

#include "QVCatalogMounts.h"

namespace {

// Each volume as "root|uuid|name", by QStorageInfo: the root cleaned, the UUID of the device's
// link in /dev/disk/by-uuid, else "mount:" and the root, the label, else the root's last name.
std::vector<std::string> MountsByQt() {
  QHash<QString, QString> uuids;
  for (const QFileInfo& link :
       QDir(QStringLiteral("/dev/disk/by-uuid")).entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    uuids.insert(link.canonicalFilePath(), link.fileName());
  std::vector<std::string> out;
  for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
    if (!info.isValid()) continue;
    const QString root = QDir::cleanPath(info.rootPath());
    QString uuid = uuids.value(QFileInfo(QString::fromLocal8Bit(info.device())).canonicalFilePath());
    if (uuid.isEmpty()) uuid = QStringLiteral("mount:") + root;
    const QString name = info.name().isEmpty() ? QFileInfo(root).fileName() : info.name();
    out.push_back((root + '|' + uuid + '|' + name).toStdString());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CatalogMounts, TheTableNamesTheVolumesAsQtDid) {
  std::vector<std::string> ours;
  for (const QVCatalogMounts::Mount& mount : QVCatalogMounts::read())
    ours.push_back(mount.root + '|' + mount.uuid + '|' + mount.name);
  std::sort(ours.begin(), ours.end());
  ASSERT_FALSE(ours.empty());
  EXPECT_EQ(ours, MountsByQt());
}

TEST(CatalogMounts, APathIsHeldByItsLongestRoot) {
  std::vector<QVCatalogMounts::Mount> mounts = {
      {"/", "mount:/", ""}, {"/media/card", "A1B2", "card"}, {"/media/card/sub", "C3", "sub"}, {"/home", "H", "home"}};
  QVCatalogMounts::order(&mounts);
  struct Case {
    const char* path;
    const char* root;
    const char* relative;
  };
  const Case cases[] = {
      {"/media/card/DCIM/a.jpg", "/media/card", "DCIM/a.jpg"},
      {"/media/card", "/media/card", ""},
      {"/media/cards/a.jpg", "/", "media/cards/a.jpg"},  // a name that only starts with the root's
      {"/media/card/sub/x", "/media/card/sub", "x"},
      {"/homework/x", "/", "homework/x"},
      {"/", "/", ""},
  };
  for (const Case& c : cases) {
    const QVCatalogMounts::Mount mount = QVCatalogMounts::holding(mounts, c.path);
    EXPECT_EQ(mount.root, c.root) << c.path;
    EXPECT_EQ(QVCatalogMounts::relativePath(mount.root, c.path), c.relative) << c.path;
  }
  EXPECT_EQ(QVCatalogMounts::holding({}, "/x").uuid, "mount:/");
}

}  // namespace
