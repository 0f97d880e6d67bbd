// The mounted volumes as the catalogue sees them: each path's mount root, with the volume's
// filesystem UUID where /dev/disk/by-uuid names one. The mount table is read again when older
// than two seconds.
#pragma once

#include <QString>

namespace QVCatalogVolumes {

struct Mount {
  QString root;  // "/" or a path without a trailing "/"
  QString uuid;  // the filesystem UUID, else "mount:" and the root
  QString name;
};

// The mount that holds path (an absolute, clean path; it need not exist).
Mount mountOf(const QString& path);
// Whether a volume of that mount root is mounted now.
bool isMounted(const QString& root);
// The part of path below root ("" for root itself).
QString relativePath(const QString& root, const QString& path);
// Tests: a mount the table holds beside the real ones (a volume without a device).
void addMountForTesting(const Mount& mount);
// root joined with a relative path.
QString join(const QString& root, const QString& relative);

}  // namespace QVCatalogVolumes
