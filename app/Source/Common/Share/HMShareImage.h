// The share jobs' scratch folder: "TempShareFolder" in the user's application data folder, the
// system's own. It is made 0700 without following links; a link or
// a non-folder in its place is refused with one log line.
#pragma once

#include <QString>

class HMShareImage {
 public:
  // The folder's path, made when it is missing; empty when it cannot be used.
  static QString createShareTempFolderPath();
  // Removes the regular files (and links, as links) an earlier run left directly in the folder;
  // nothing below a sub-folder is entered. The count removed.
  static int removeLeftoverFiles(const QString& folder);
};
