// The remembered volumes with their access bookmarks (stored under "Volumes"), the root folder of
// any path's volume, and the check-out of a volume's access before a path on it is used.
#pragma once

#include <QString>

#include "HMFileListPersister.h"

// Every bookmark's path is the volume's root folder. The list is kept for a process that needs
// access granted per volume; this process reaches every mounted volume, so nothing is asked.
class HMVolMgr : public HMFileListPersister {
 public:
  static HMVolMgr* sharedInstance();

  // The root folder of the mounted volume path lies on (the deepest mount root above it, "/"
  // included), or an empty text for an empty or relative path or when no volume holds it.
  static QString volPathFromPath(const QString& path, bool isFolder);
  // 0 when nothing had to be done or access was opened, -1 when the user cancelled, otherwise
  // the check-out's code; opened tells whether this call opened access. Without a sandbox
  // nothing needs opening: 0 at once, opened false, no dialog.
  int checkoutVolumeForPath(const QString& path, bool isFolder, bool& opened);

  const QString& picturesFolder() const { return fPicturesFolder; }

 private:
  HMVolMgr();
  QString fPicturesFolder;
};
