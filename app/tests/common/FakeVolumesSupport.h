// The tests' fake mount list: a card and a network share below a temporary folder beside the
// system's own mounts that the volume rule leaves out, installed and taken out again.
#pragma once

#include <QDir>
#include <QList>
#include <QString>

#include "QVQtPathUtils.h"
#include "QVStorageVolumes.h"

namespace fakevolumes {

// Makes root/media/u/CARD (vfat, a removable card) and root/mnt/nas (nfs) and installs them, with
// "/", "/boot/efi", a squashfs snap and a tmpfs, as the mounted volumes; root/media/u and root/mnt
// are the mount roots. The card's folder.
inline QString Install(const QString& root) {
  const QString media = root + "/media/u";
  QDir(media).mkpath("CARD");
  QDir(root).mkpath("mnt/nas");
  QVStorageVolumes::setMountParentFoldersForTesting({media, root + "/mnt"});
  QVStorageVolumes::setSource([media, root] {
    return QList<QVStorageVolume>{{"root", "/", "ext4", "/dev/sda2", true},
                                  {"EFI", "/boot/efi", "vfat", "/dev/sda1", true},
                                  {"CARD", media + "/CARD", "vfat", "/dev/sdb1", true},
                                  {"x", "/snap/x", "squashfs", "/dev/loop3", true},
                                  {"run", "/run/user/1000", "tmpfs", "tmpfs", true},
                                  {"nas", root + "/mnt/nas", "nfs", "server:/photos", true}};
  });
  return media + "/CARD";
}

// The real mount list again.
inline void Remove() {
  QVStorageVolumes::setSource({});
  QVStorageVolumes::setMountParentFoldersForTesting({});
  QVQtPathUtils::setBlockFolderForTesting({});
}

}  // namespace fakevolumes
